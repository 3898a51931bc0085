#pragma once
// Inside the library only: the quadratic sieve's square root. A dependency's relations
// multiply into X^2 ≡ Y^2 (mod n), with X the product of their y's and Y the product of the
// large primes and of each base prime to half its exponent; gcd(X - Y, n) is then a factor of
// n with probability 1/2.
#include <cstdint>
#include <vector>

#include "bignum/CribaRelaciones.h"

// The relations of `dependencia` (indexes into `relaciones`), whose factors are indexes into
// `primos` (index 0 the sign): true with a proper factor of n in `factor`; false when their
// exponents are not all even or the gcd is trivial.
bool FactorDeDependencia(const Z& n, const std::vector<uint32_t>& primos,
                         const std::vector<Relacion>& relaciones,
                         const std::vector<uint32_t>& dependencia, Z& factor);
