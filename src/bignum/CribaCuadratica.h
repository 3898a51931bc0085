#pragma once
// Inside the library only: the self-initialising quadratic sieve, in-process and on several
// threads. It watches its caller between polynomials, so a stop or the end of the budget
// ends it within milliseconds, and it leaves nothing behind.
#include <functional>

#include "bignum/Enteros.h"

// The largest number the sieve takes, in digits.
constexpr int kCifrasMaximasCriba = 110;

// Where the sieve stands, told on the calling thread: relations found of those needed, or
// the linear algebra on them under way.
struct AvanceCriba {
    bool algebra = false;
    int relaciones = 0, necesarias = 0;
};

// Looks for a proper factor of n, an odd composite that is no perfect power and has no prime
// factor below 2^16, with `hilos` threads. True with the factor in `factor`; false when
// `seguir` (asked only on the calling thread, every few milliseconds) answered false, or when
// n is outside the sieve's range (fewer than 20 or more than 110 digits).
bool CribaCuadratica(const Z& n, int hilos, const std::function<bool()>& seguir, Z& factor,
                     const std::function<void(const AvanceCriba&)>& avance = {});
