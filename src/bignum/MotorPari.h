#pragma once
// Inside the library only: PARI's factorint as a second engine for numbers of up to about 50
// digits, where its quadratic sieve beats FLINT's and a child process would cost more than
// the whole factorization.
#include <future>
#include <vector>

#include "bignum/Enteros.h"

// Queues n for PARI's own thread and returns at once. The future delivers the factors PARI
// found (primes to PARI, proven by the caller), or nothing when PARI failed. A caller that
// stops waiting may drop the future: PARI cannot be interrupted and finishes in the
// background, so only numbers that take it well under a second belong here.
std::future<std::vector<Z>> FactoresConPari(const Z& n);

// Starts PARI's thread if it is not running yet (its start-up takes a few milliseconds), so
// that a factorization that will need it finds it ready.
void PreparaPari();
