#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "core/Moneda.h"

// The largest n whose F(n) stays below 2^31: the bound of both Fibonacci windows.
inline constexpr int kMaxFibonacci = 46;

// F(0) = 0 (unused), F(1) = F(2) = 1, F(i) = F(i−1) + F(i−2) up to F(n), in fixed point.
std::vector<Moneda> CalculaFibonacci(int n);

// round(a · e^(b·t)) half away from zero; 0 when the exponential or its rounding leaves the
// 32-bit range (the entry then has no value).
int32_t ValorExponencial(double a, double b, double t);

// A result of the evaluator as a floating-point number: the rational written in decimals and
// read back; nullopt for "Error" or anything else that is not a number.
std::optional<double> DecimalDeResultado(const QString& resultado);
