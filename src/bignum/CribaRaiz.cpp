// The quadratic sieve's square root of a dependency.
#include "bignum/CribaRaiz.h"

// Builds X and Y modulo n as it goes, so no large root is ever taken: exponents are summed across
// the dependency, then halved.
bool FactorDeDependencia(const Z& n, const std::vector<uint32_t>& primos,
                         const std::vector<Relacion>& relaciones,
                         const std::vector<uint32_t>& dependencia, Z& factor) {
    const size_t F = primos.size();
    std::vector<uint64_t> cuenta(F, 0);
    Z X(1), Y(1), t, d;
    for (const uint32_t u : dependencia) {
        const Relacion& rel = relaciones[u];
        fmpz_mul(X, X, rel.y);
        fmpz_mod(X, X, n);
        for (const uint64_t g : rel.grandes) {
            fmpz_mul_ui(Y, Y, g);
            fmpz_mod(Y, Y, n);
        }
        // A prime listed twice in a relation counts twice, so repetition carries the exponent.
        for (const uint32_t f : rel.factores) ++cuenta[f];
    }
    for (size_t f = 0; f < F; ++f)
        if (cuenta[f] % 2 != 0) return false;
    // Starts past the sign, whose even count contributes only 1.
    for (size_t f = 1; f < F; ++f) {
        if (!cuenta[f]) continue;
        fmpz_set_ui(t, primos[f]);
        // A count of 6 puts the prime's cube into Y.
        fmpz_powm_ui(t, t, cuenta[f] / 2, n);
        fmpz_mul(Y, Y, t);
        fmpz_mod(Y, Y, n);
    }
    fmpz_sub(d, X, Y);
    fmpz_gcd(factor, d, n);
    // X equal to Y gives d = 0 and gcd n, rejected here though `factor` is already overwritten.
    return fmpz_cmp_ui(factor, 1) > 0 && fmpz_cmp(factor, n) < 0;
}
