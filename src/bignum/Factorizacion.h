#pragma once
// Inside the library only: the factorization engine behind Factors, EulerFi and Fi().
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Factorizacion {
    // Distinct primes ascending, with exponents; when incompleta, the last entry is the
    // product of what is still open (composite or unproven) with exponent 1.
    std::vector<std::pair<std::string, uint64_t>> factores;
    bool completa = true;
};

// Factors |n| (decimal text of an integer, already validated) within `presupuesto` seconds,
// stopping early when *parar becomes true. Every prime found before the end is reported.
// n < 2 gives an empty, complete result.
Factorizacion FactorizaEntero(const std::string& n, double presupuesto,
                              const std::atomic<bool>* parar);

// Where the quadratic-sieve child program lives (quelda-num). Defaults: the environment
// variable QUELDA_NUM, then "quelda-num" beside the running executable.
void FijaProgramaCriba(const std::string& ruta);

// Pieces of at least this many digits go to FLINT's sieve in the child program, smaller ones
// to our own sieve in-process (0: the default, 100, or the variable QUELDA_CRIBA_HIJA_DESDE).
void FijaCifrasCribaHija(int cifras);
