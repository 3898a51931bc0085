#pragma once
#include <array>

#include <QString>

#include "core/Moneda.h"

// The change-giving problem: every solution of a·x + b·y = c in non-negative integers, from the
// Bézout coefficients of clsExtMCD. With g = mcd(a, b) the solutions are
//   x = (c/g)·x0 + (b/g)·k,   y = (c/g)·y0 − (a/g)·k,   k entero en [kmin, kmax].
// Everything is exact: the fixed-point values are taken as integers of ten-thousandths (the
// same equation scaled by 10,000) and worked in 128 bits, so neither large numbers nor a k
// range beyond 32 bits lose a digit.
class SolucionDiofantica {
public:
    __extension__ typedef __int128 Entero;

    enum class Veredicto { SinDatos, SinSoluciones, Unica, Varias };

    // At most this many solutions are listed whole; beyond it, the first and the last half.
    static constexpr int kMaximoListado = 1000;
    static const QString kPuntos;

    SolucionDiofantica(Moneda a, Moneda b, Moneda c);

    Veredicto veredicto() const { return veredicto_; }
    Entero Numero() const { return n_; }
    Entero KMin() const { return kmin_; }
    Entero KMax() const { return kmax_; }
    Entero X(Entero k) const { return cx0_ + bg_ * k; }
    Entero Y(Entero k) const { return cy0_ - ag_ * k; }

    // "Soluciones", "Sin soluciones positivas", "Solución única" or "3 soluciones".
    QString TextoVeredicto() const;
    // The general solution, lines separated by CR LF; empty without solutions.
    QString TextoSolucion() const;
    // The rows of the solutions grid (1 to FilasListado()): number, x and y, or the dot row.
    int FilasListado() const;
    std::array<QString, 3> FilaListado(int fila) const;

    // "#,###,###,##0" for any 128-bit integer, with the locale's group separator.
    static QString Formatea(Entero valor);

private:
    void Resuelve(Moneda a, Moneda b, Moneda c);
    QString LineaX() const;
    QString LineaY() const;

    Veredicto veredicto_ = Veredicto::SinDatos;
    Entero a_ = 0, b_ = 0, g_ = 0;
    Entero cx0_ = 0, cy0_ = 0;  // (c/g)·x0 and (c/g)·y0
    Entero bg_ = 0, ag_ = 0;    // b/g and a/g
    Entero kmin_ = 0, kmax_ = 0, n_ = 0;
};
