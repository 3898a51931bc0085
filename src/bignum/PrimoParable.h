#pragma once
// Inside the library only: the probable-prime test and the next prime of large numbers in
// small steps, so that a stop flag is seen within a fraction of a second however long the
// number is.
#include <atomic>

#include "bignum/Enteros.h"

enum class Veredicto { Compuesto, Primo, Parado };

// BPSW (a strong test to base 2 and a Lucas test with Selfridge's parameters), the same
// verdicts as FLINT's fmpz_is_probabprime; n > 2 odd and not a square of a small number.
Veredicto EsPrimoProbableParable(const Z& n, const std::atomic<bool>* parar);

// The smallest probable prime above n (n ≥ 2^64); false when stopped.
bool SiguientePrimoParable(const Z& n, Z& siguiente, const std::atomic<bool>* parar);
