#pragma once
// Counts of primes far beyond the sieve's range, for the terminal tool and the primes lesson.
#include <cstdint>
#include <string>

// The largest x that PiDe accepts: 10^18 takes a few seconds on a few cores.
constexpr int64_t kMayorConteo = 1'000'000'000'000'000'000;

// π(x), the number of primes ≤ x, for 0 ≤ x ≤ kMayorConteo (primecount's combinatorial
// method on every core, no sieve in memory); −1 outside, and −1 when primecount fails or
// cannot be loaded.
int64_t PiDe(int64_t x);
// primecount is loaded on the first count: why it cannot be (the loader's message), or the
// empty text when it is there.
std::string ErrorDePrimecount();

// The offset logarithmic integral Li(x) = ∫ dt / ln t from 2 to x, for x ≥ 2 (0 below).
double LiDe(double x);
