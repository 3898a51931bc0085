#pragma once
// Inside the library only: the factorization engine behind Factors, EulerFi and Fi().
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bignum/BigNum.h"

struct Factorizacion {
    // Distinct primes ascending, with exponents; when incompleta, the last entry is the
    // product of what is still open (composite or unproven) with exponent 1.
    std::vector<std::pair<std::string, uint64_t>> factores;
    bool completa = true;
    FinFactorizacion fin;
};

// Factors |n| (decimal text of an integer, already validated) within `presupuesto` seconds,
// stopping early when *parar becomes true. Every prime found before the end is reported.
// n < 2 gives an empty, complete result. The stages are told to the thread's notice
// (FijaAvisoDelHilo), and how it ended is kept for UltimaFactorizacion.
Factorizacion FactorizaEntero(const std::string& n, double presupuesto,
                              const std::atomic<bool>* parar);

// The next stage for a composite piece too large for the sieve alone, decided again after
// each stage: with `restante` seconds of the budget left (infinity: no deadline), a sieve
// expected to take `tiempoCriba` seconds and `ecmHecho` seconds of ECM already spent on the
// piece. The sieve counts as possible while a quarter of its expected time fits (the estimate
// may be that pessimistic); ECM then gets its share of the sieve's time, but never so much
// that the sieve stops fitting. When the sieve cannot fit, ECM gets all that is left.
struct PlanEcmCriba {
    double segundosEcm = 0;
    bool criba = false;

    static PlanEcmCriba Para(double restante, double tiempoCriba, double ecmHecho);
};

// Every piece's expected sieve time in seconds, in place of the model (0 restores it): lets
// the tests set up a budget against an estimate without running for as long.
void FijaTiempoCribaEsperado(double segundos);

// Where the quadratic-sieve child program lives (quelda-num). Defaults: the environment
// variable QUELDA_NUM, then "quelda-num" beside the running executable.
void FijaProgramaCriba(const std::string& ruta);

// Pieces of at least this many digits go to FLINT's sieve in the child program, smaller ones
// to our own sieve in-process (0: the default, 100, or the variable QUELDA_CRIBA_HIJA_DESDE).
void FijaCifrasCribaHija(int cifras);
