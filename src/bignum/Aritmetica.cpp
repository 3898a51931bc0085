// The library's arithmetic entry points. On failure every text result is left empty.
#include <algorithm>
#include <atomic>
#include <climits>

#include "bignum/BigNum.h"
#include "bignum/Enteros.h"
#include "bignum/Expresion.h"

namespace {

constexpr int kPrecisionInicial = 100;
constexpr int kPrecisionMaxima = 1000000;

// Holds whatever InitBigNum was given; the range is applied on reading, in PrecisionBigNum.
std::atomic<int> gPrecision{kPrecisionInicial};

int Falla(std::string& resultado) {
    resultado.clear();
    return 0;
}

int Escribe(const fmpz* z, std::string& resultado) {
    EscribeEntero(z, resultado);
    return 1;
}

// Adds 1 to the truncated quotient n when the remainder is above half the divisor, or exactly
// half with n odd.
void RedondeaAlPar(fmpz* n, fmpz* resto, const fmpz* divisor) {
    // Doubling the remainder avoids halving an odd divisor. With remainder 1 and divisor 2 there
    // is a tie: n = 2 stays 2, n = 3 becomes 4.
    fmpz_mul_2exp(resto, resto, 1);
    const int c = fmpz_cmp(resto, divisor);
    if (c > 0 || (c == 0 && fmpz_is_odd(n))) fmpz_add_ui(n, n, 1);
}

// n / 10^precision, trailing zeros of the fraction dropped.
void EscribeDecimal(const fmpz* n, size_t precision, bool negativo, std::string& resultado) {
    // A tiny negative value that rounds to zero leaves here, so it prints 0 and not -0.
    if (fmpz_is_zero(n)) {
        resultado.assign(1, '0');
        return;
    }
    std::string digitos;
    EscribeEntero(n, digitos);
    // Guarantees a digit before the point: 5 at precision 3 becomes 0005 and prints 0.005.
    if (digitos.size() <= precision) digitos.insert(0, precision + 1 - digitos.size(), '0');
    const size_t punto = digitos.size() - precision;
    // At precision 3, 1500 has punto 1 and fin drops to 2, giving 1.5; with 2000 fin reaches punto
    // and the point is left out.
    size_t fin = digitos.size();
    while (fin > punto && digitos[fin - 1] == '0') --fin;
    resultado.clear();
    if (negativo) resultado += '-';
    resultado.append(digitos, 0, punto);
    if (fin == punto) return;
    resultado += '.';
    resultado.append(digitos, punto, fin - punto);
}

bool Imprimible1252(unsigned char c) {
    if (c == '\t' || c == '\r' || c == '\n') return true;
    if (c < 0x20 || c == 0x7F) return false;
    // These five codes have no character assigned in Windows-1252.
    return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

// Folds x ≡ a (mod m) into the solution x modulo producto found so far.
bool CombinaResto(Z& x, Z& producto, const std::string& a, const std::string& m) {
    Z resto, modulo, inverso;
    if (!LeeEntero(a, resto) || !LeeEntero(m, modulo) || fmpz_sgn(modulo) <= 0) return false;
    // The product has at least this many bits: refuse before building it.
    if (fmpz_bits(producto) + fmpz_bits(modulo) - 1 > kBitsLimite) return false;
    fmpz_mod(inverso, producto, modulo);
    if (!fmpz_invmod(inverso, inverso, modulo)) return false;  // not coprime with the others
    // x moves by a multiple of producto, so the earlier congruences still hold, and it stays below
    // the new product. From x = 2 modulo 3, adding remainder 3 modulo 5: (3 - 2) * 2 = 2, so x = 2
    // + 2 * 3 = 8 modulo 15.
    fmpz_sub(resto, resto, x);
    fmpz_mul(resto, resto, inverso);
    fmpz_mod(resto, resto, modulo);
    fmpz_addmul(x, resto, producto);
    fmpz_mul(producto, producto, modulo);
    // The earlier test used a lower bound, which can be one bit short: 5 * 7 = 35 has 6 bits and
    // the bound gives 5. The finished product is therefore tested again.
    return CabeEnLimite(producto.get());
}

}  // namespace

int PrecisionBigNum() {
    return std::clamp(gPrecision.load(), 1, kPrecisionMaxima);
}

void InitBigNum(int32_t precision) {
    gPrecision = precision;
}

void EndBigNum() {
    gPrecision = kPrecisionInicial;
}

// FLINT keeps caches per thread, so this must run in the very thread that is ending, after its
// last use of the library.
void FinHiloBigNum() { flint_cleanup(); }

// Gives 2 when b is greater and 1 when a is; 0 covers both equal values and a text that cannot be
// read.
int16_t BMax(const std::string& a, const std::string& b) {
    Q x, y;
    if (!LeeRacional(a, x) || !LeeRacional(b, y)) return 0;
    const int c = fmpq_cmp(y, x);
    return c > 0 ? 2 : c < 0 ? 1 : 0;
}

int ToDecimal(const std::string& x, std::string& resultado) {
    Q q;
    if (!LeeRacional(x, q)) return Falla(resultado);
    // Integers are written exactly, whatever the precision.
    if (fmpz_is_one(q.den())) return Escribe(q.num(), resultado);
    const size_t precision = size_t(PrecisionBigNum());
    Z n, resto;
    PotenciaDeDiez(n, precision);
    fmpz_mul(n, n, q.num());
    // Rounding works on the absolute value and the sign returns at the end, so x and -x round
    // alike. At precision 2, -2/3 gives 200/3 = 66 remainder 2, rounds to 67 and prints -0.67.
    fmpz_abs(n, n);
    fmpz_fdiv_qr(n, resto, n, q.den());
    RedondeaAlPar(n, resto, q.den());
    EscribeDecimal(n, precision, fmpz_sgn(q.num()) < 0, resultado);
    return 1;
}

int32_t NumBits(const std::string& n) {
    Z z;
    if (!LeeEntero(n, z)) return 0;
    // The sign does not count: 8 and -8 both have 4 bits. Zero has none, the same answer as for
    // unreadable text.
    return int32_t(std::min<flint_bitcnt_t>(fmpz_bits(z), INT32_MAX));
}

int InvMod(const std::string& a, const std::string& m, std::string& resultado) {
    Z x, modulo;
    if (!LeeEntero(a, x) || !LeeEntero(m, modulo) || fmpz_sgn(modulo) <= 0) return Falla(resultado);
    // Brings a negative a into range first: -3 modulo 7 becomes 4, whose inverse is 2.
    fmpz_mod(x, x, modulo);
    if (!fmpz_invmod(x, x, modulo)) return Falla(resultado);
    return Escribe(x, resultado);
}

int ToBasis(int32_t base, const std::string& n, std::string& resultado) {
    Z z;
    if (base < 2 || base > 36 || !LeeEntero(n, z)) return Falla(resultado);
    EscribeEntero(z, resultado, base);
    // Digits above 9 come out as capitals: 255 in base 16 is FF.
    for (char& c : resultado)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return 1;
}

int BMcd(const std::string& a, const std::string& b, std::string& resultado) {
    Z x, y;
    if (!LeeEntero(a, x) || !LeeEntero(b, y)) return Falla(resultado);
    fmpz_gcd(x, x, y);
    return Escribe(x, resultado);
}

int PowMod(const std::string& a, const std::string& e, const std::string& m,
           std::string& resultado) {
    Z base, exponente, modulo;
    if (!LeeEntero(a, base) || !LeeEntero(e, exponente) || !LeeEntero(m, modulo) ||
        fmpz_sgn(modulo) <= 0)
        return Falla(resultado);
    // Modulo 1 the answer is 0 whatever the exponent, so it is settled before any inverse is
    // sought.
    if (fmpz_is_one(modulo)) return Escribe(Z(slong(0)), resultado);
    fmpz_mod(base, base, modulo);
    if (fmpz_sgn(exponente) < 0) {
        // A negative exponent raises the inverse instead: 3^-2 modulo 7 is 5^2 = 25, that is 4. It
        // fails when the base has no inverse.
        if (!fmpz_invmod(base, base, modulo)) return Falla(resultado);
        fmpz_neg(exponente, exponente);
    }
    fmpz_powm(base, base, exponente, modulo);
    return Escribe(base, resultado);
}

int BExMcd(const std::string& a, const std::string& b, std::string& x, std::string& y,
           std::string& g) {
    Z p, q, d, s, t;
    if (!LeeEntero(a, p) || !LeeEntero(b, q)) {
        x.clear();
        y.clear();
        return Falla(g);
    }
    // The coefficients satisfy a*x + b*y = g.
    fmpz_xgcd(d, s, t, p, q);
    EscribeEntero(s, x);
    EscribeEntero(t, y);
    return Escribe(d, g);
}

int BMod(const std::string& a, const std::string& m, std::string& resultado) {
    Z x, modulo;
    if (!LeeEntero(a, x) || !LeeEntero(m, modulo) || fmpz_is_zero(modulo)) return Falla(resultado);
    // Unlike InvMod and PowMod, a negative modulus is accepted and its sign dropped: -7 modulo -3
    // gives 2.
    fmpz_abs(modulo, modulo);
    fmpz_mod(x, x, modulo);
    return Escribe(x, resultado);
}

int CRT(const std::vector<std::string>& residuos, const std::vector<std::string>& modulos,
        std::string& resultado) {
    if (residuos.empty() || residuos.size() != modulos.size()) return Falla(resultado);
    // A starting modulus of 1 constrains nothing, so the first pair folds in through the same step
    // as the others.
    Z x, producto(1);
    for (size_t i = 0; i < residuos.size(); ++i)
        if (!CombinaResto(x, producto, residuos[i], modulos[i])) return Falla(resultado);
    return Escribe(x, resultado);
}

// Success is -1 here, not 1, and an empty text passes.
int IsText(const std::string& texto) {
    for (const char c : texto)
        if (!Imprimible1252(static_cast<unsigned char>(c))) return 0;
    return -1;
}
