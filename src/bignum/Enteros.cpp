/*
 * Reads decimal text into FLINT integers and rationals and writes them back as text. Both readers
 * trim blanks first and check the characters themselves, so fmpz_set_str receives nothing but
 * plain digits; a sign is taken off beforehand and applied afterwards. The rational reader looks
 * for a slash first, then for a decimal point or comma, and otherwise reads an integer.
 */
#include "bignum/Enteros.h"

#include <flint/flint.h>

namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Recorta(std::string_view t) {
    while (!t.empty() && EsBlanco(t.front())) t.remove_prefix(1);
    while (!t.empty() && EsBlanco(t.back())) t.remove_suffix(1);
    return t;
}

bool SoloDigitos(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Sign and digits, already trimmed.
bool LeeEnteroExacto(std::string_view t, fmpz_t z) {
    bool negativo = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negativo = t.front() == '-';
        t.remove_prefix(1);
    }
    if (!SoloDigitos(t)) return false;
    // fmpz_set_str needs a terminated string, while the view may end inside a longer text, as the
    // 3 of "3/4" does.
    std::string digitos(t);
    fmpz_set_str(z, digitos.c_str(), 10);
    if (negativo) fmpz_neg(z, z);
    return true;
}

}  // namespace

std::string Z::str(int base) const {
    // Given nullptr, FLINT allocates the buffer itself, so flint_free must release it.
    char* s = fmpz_get_str(nullptr, base, v_);
    std::string r(s);
    flint_free(s);
    return r;
}

std::string Q::str() const {
    if (fmpz_is_one(den())) return Z(num()).str();
    return Z(num()).str() + "/" + Z(den()).str();
}

void PotenciaDeDiez(fmpz_t z, ulong e) {
    fmpz_set_ui(z, 10);
    fmpz_pow_ui(z, z, e);
}

bool LeeEntero(std::string_view texto, Z& z) {
    Z tmp;
    if (!LeeEnteroExacto(Recorta(texto), tmp)) return false;
    z = std::move(tmp);
    return true;
}

bool LeeRacional(std::string_view texto, Q& q) {
    std::string_view t = Recorta(texto);
    Z p, d(1);
    if (const size_t barra = t.find('/'); barra != std::string_view::npos) {
        if (!LeeEnteroExacto(Recorta(t.substr(0, barra)), p) ||
            !LeeEnteroExacto(Recorta(t.substr(barra + 1)), d) || fmpz_is_zero(d))
            return false;
    } else if (const size_t punto = t.find_first_of(".,"); punto != std::string_view::npos) {
        std::string_view entera = t.substr(0, punto), fraccion = t.substr(punto + 1);
        bool negativo = false;
        // The sign is kept apart because the integer part of "-0,5" is 0 and could not carry it.
        if (!entera.empty() && (entera.front() == '+' || entera.front() == '-')) {
            negativo = entera.front() == '-';
            entera.remove_prefix(1);
        }
        if (entera.empty() && fraccion.empty()) return false;
        if ((!entera.empty() && !SoloDigitos(entera)) || (!fraccion.empty() && !SoloDigitos(fraccion)))
            return false;
        const std::string digitos = std::string(entera) + std::string(fraccion);
        fmpz_set_str(p, digitos.c_str(), 10);
        if (negativo) fmpz_neg(p, p);
        // "-1.25" arrives here as p = -125 and gets d = 10^2.
        PotenciaDeDiez(d, fraccion.size());
    } else if (!LeeEnteroExacto(t, p)) {
        return false;
    }
    // Reduces the fraction and moves the sign to the numerator: "6/-4" becomes -3/2.
    fmpq_set_fmpz_frac(q, p, d);
    return true;
}
