#pragma once
#include <compare>
#include <cstdint>

#include <QString>

// Fixed-point number: a signed 64-bit integer counting ten-thousandths. Its largest whole
// value is 922,337,203,685,477. Every operation is checked: leaving the range throws
// ErrorDesbordamiento. Conversions from double round half to even to the nearest
// ten-thousandth.
class Moneda {
public:
    static constexpr int64_t Escala = 10000;

    constexpr Moneda() = default;
    constexpr Moneda(int entero) : bruto_(int64_t(entero) * Escala) {}  // always fits

    static Moneda DesdeEntero(int64_t entero);  // throws when |entero| > 922337203685477
    static Moneda DesdeDouble(double valor);    // half to even; NaN or out of range throws
    static constexpr Moneda DesdeBruto(int64_t bruto) { Moneda m; m.bruto_ = bruto; return m; }
    static Moneda Maximo();                     // 922337203685477.5807
    static Moneda Minimo();

    constexpr int64_t Bruto() const { return bruto_; }
    double ADouble() const;
    int64_t ParteEntera() const;   // towards zero
    int64_t Suelo() const;         // towards minus infinity
    bool EsEntero() const { return bruto_ % Escala == 0; }
    // Decimal text with '.' and no grouping: "12", "-3.5", "0.0001".
    QString ATexto() const;

    Moneda operator+(Moneda o) const;
    Moneda operator-(Moneda o) const;
    Moneda operator*(Moneda o) const;   // exact product rounded half to even
    Moneda operator/(Moneda o) const;   // quotient rounded half to even; by zero throws
    Moneda operator-() const;
    Moneda& operator+=(Moneda o) { return *this = *this + o; }
    Moneda& operator-=(Moneda o) { return *this = *this - o; }
    Moneda& operator*=(Moneda o) { return *this = *this * o; }
    Moneda& operator/=(Moneda o) { return *this = *this / o; }
    Moneda Abs() const;

    constexpr auto operator<=>(const Moneda&) const = default;
    constexpr bool operator==(const Moneda&) const = default;

private:
    int64_t bruto_ = 0;
};
