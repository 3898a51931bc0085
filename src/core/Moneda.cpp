/*
 * Does checked fixed-point arithmetic on a 64-bit count of ten-thousandths. Sums and differences
 * use the compiler's overflow test, while products, quotients and conversions from double pass
 * through a 128-bit intermediate that Ajusta narrows at the end. A result that does not fit leaves
 * through Desborda as an exception instead of wrapping. Each operator builds a new value with
 * DesdeBruto and leaves its operands as they were.
 */
#include "core/Moneda.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/ErrorDesbordamiento.h"

namespace {

using Entero128 = __int128;

constexpr int64_t kMaxBruto = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinBruto = std::numeric_limits<int64_t>::min();
// Truncation leaves a fraction of .5807 unused at the top, so the negated bound fits as well and
// one symmetric test serves both signs.
constexpr int64_t kMaxEntero = kMaxBruto / Moneda::Escala;

[[noreturn]] void Desborda(const char* que) {
    throw ErrorDesbordamiento(std::string("desbordamiento de moneda: ") + que);
}

int64_t Ajusta(Entero128 valor, const char* que) {
    if (valor > kMaxBruto || valor < kMinBruto) Desborda(que);
    return int64_t(valor);
}

// Exact quotient rounded half to even; the sign of the result follows the operands.
Entero128 DivideAlPar(Entero128 n, Entero128 d) {
    // Division truncates towards zero and r takes the sign of n, so the half test compares
    // magnitudes. With d = 10000, n = 25000 stays at 2, while 35000 goes from 3 to 4.
    Entero128 q = n / d;
    const Entero128 r = n % d;
    if (r == 0) return q;
    const Entero128 dobleResto = r < 0 ? -2 * r : 2 * r;
    const Entero128 divisor = d < 0 ? -d : d;
    // The sign comes from the operands because q may be 0 and carry none: -7000 / 10000 has q = 0
    // and must become -1.
    const bool negativo = (n < 0) != (d < 0);
    if (dobleResto > divisor || (dobleResto == divisor && q % 2 != 0)) q += negativo ? -1 : 1;
    return q;
}

Entero128 Potencia10(int e) {
    Entero128 p = 1;
    while (e-- > 0) p *= 10;
    return p;
}

// The double as the shortest decimal that reads back as it (what the user typed or saw):
// mantisa × 10^exponente. Rounding that decimal, rather than the binary value, keeps
// 0.00005 a true half (to 0.0000) and 0.00015 a half too (to 0.0002).
struct Decimal {
    bool negativo = false;
    int64_t mantisa = 0;
    int exponente = 0;
};

Decimal DescomponeDouble(double valor) {
    char texto[64];
    const auto res =
        std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::scientific);
    Decimal d;
    const char* p = texto;
    if (*p == '-') {
        d.negativo = true;
        ++p;
    }
    int cifrasDecimales = 0;
    bool trasPunto = false;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            trasPunto = true;
            continue;
        }
        // The shortest form of a double has at most 17 significant digits, so the mantissa fits in
        // 64 bits.
        d.mantisa = d.mantisa * 10 + (*p - '0');
        if (trasPunto) ++cifrasDecimales;
    }
    int exponente = 0;
    // from_chars accepts a minus but not a plus, hence the skip. "1.5e-04" ends as mantissa 15 and
    // exponent -4 - 1 = -5.
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponente);
    d.exponente = exponente - cifrasDecimales;
    return d;
}

}  // namespace

Moneda Moneda::DesdeEntero(int64_t entero) {
    if (entero > kMaxEntero || entero < -kMaxEntero) Desborda("entero fuera de rango");
    return DesdeBruto(entero * Escala);
}

Moneda Moneda::DesdeDouble(double valor) {
    if (!std::isfinite(valor)) Desborda("valor no finito");
    if (std::fabs(valor) >= 1e15) Desborda("valor fuera de rango");
    const Decimal d = DescomponeDouble(valor);
    const int escala = d.exponente + 4;  // ten-thousandths
    Entero128 bruto;
    // 0.00015 arrives as 15 with escala -1; 15 / 10 is a tie above an odd 1 and gives 2. Below -18
    // the quotient is under one half, so it is 0 without computing a power that could overflow 128
    // bits.
    if (escala >= 0)
        bruto = Entero128(d.mantisa) * Potencia10(escala);
    else if (escala < -18)
        bruto = 0;
    else
        bruto = DivideAlPar(d.mantisa, Potencia10(-escala));
    return DesdeBruto(Ajusta(d.negativo ? -bruto : bruto, "valor fuera de rango"));
}

Moneda Moneda::Maximo() {
    return DesdeBruto(kMaxBruto);
}
Moneda Moneda::Minimo() {
    return DesdeBruto(kMinBruto);
}

double Moneda::ADouble() const {
    return double((long double)bruto_ / Escala);
}

int64_t Moneda::ParteEntera() const {
    return bruto_ / Escala;
}

int64_t Moneda::Suelo() const {
    const int64_t q = bruto_ / Escala;
    // -3.5 is stored as -35000: the quotient is -3 with a negative remainder, so the floor is -4.
    return (bruto_ % Escala < 0) ? q - 1 : q;
}

QString Moneda::ATexto() const {
    // The magnitude as unsigned, so that the minimum prints too.
    const uint64_t magnitud = bruto_ < 0 ? 0 - uint64_t(bruto_) : uint64_t(bruto_);
    QString texto = QString::number(magnitud / Escala);
    if (const uint64_t fraccion = magnitud % Escala; fraccion != 0) {
        // The padding keeps the leading zeros: a fraction of 50 becomes "0050" and then "005".
        QString cifras = QString::number(fraccion).rightJustified(4, u'0');
        while (cifras.endsWith(u'0')) cifras.chop(1);
        texto += u'.' + cifras;
    }
    return bruto_ < 0 ? u'-' + texto : texto;
}

Moneda Moneda::operator+(Moneda o) const {
    int64_t r;
    if (__builtin_add_overflow(bruto_, o.bruto_, &r)) Desborda("suma");
    return DesdeBruto(r);
}

Moneda Moneda::operator-(Moneda o) const {
    int64_t r;
    if (__builtin_sub_overflow(bruto_, o.bruto_, &r)) Desborda("resta");
    return DesdeBruto(r);
}

Moneda Moneda::operator*(Moneda o) const {
    // Both factors carry the scale, so one division by Escala removes the surplus: 15000 × 25000 /
    // 10000 = 37500, which is 3.75.
    const Entero128 producto = Entero128(bruto_) * o.bruto_;
    return DesdeBruto(Ajusta(DivideAlPar(producto, Escala), "producto"));
}

Moneda Moneda::operator/(Moneda o) const {
    if (o.bruto_ == 0) Desborda("división por cero");
    const Entero128 dividendo = Entero128(bruto_) * Escala;
    return DesdeBruto(Ajusta(DivideAlPar(dividendo, o.bruto_), "cociente"));
}

Moneda Moneda::operator-() const {
    // The minimum has no positive counterpart in 64 bits; Abs relies on this check too.
    if (bruto_ == kMinBruto) Desborda("cambio de signo");
    return DesdeBruto(-bruto_);
}

Moneda Moneda::Abs() const {
    return bruto_ < 0 ? -*this : *this;
}
