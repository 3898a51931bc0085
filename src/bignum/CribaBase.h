#pragma once
// Inside the library only: the quadratic sieve's first phase. Its parameters by size, the
// multiplier k and the factor base of kn, with everything about each prime that the other
// phases read (roots, logarithms, inverses).
#include <cstdint>
#include <vector>

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/ulong_extras.h>

#include "bignum/Enteros.h"

// Bytes of the sieve that one pass covers: it stays in the first-level cache.
constexpr int kBloque = 32768;

// By the size of kn in bits: primes in the factor base, the share of a 32 KB block that the
// interval takes (one block at most: a longer interval only costs more), the large-prime bound
// as a multiple of the largest prime of the base, how many bits below the expected size of a
// value (less the large prime) a sieve total may fall and still be tried, and whether two large
// primes are allowed (from 0.5 on; the threshold then falls by that share of a large prime).
struct ParametrosCriba {
    double bits, primos, parteBloque, grande, holgura, dobles = 0;
};
ParametrosCriba ParametrosPara(double bits);
// For the tuning program (bench/ajuste_criba): the parameters of every size from this function
// in place of the table (nullptr: the table again).
void FijaParametrosCriba(ParametrosCriba (*ajuste)(double bits));

// Knuth and Schroeppel's choice of k: the one that makes the most small primes split in kn's
// favour, less the cost of the larger values.
ulong Multiplicador(const Z& n);

// What every thread reads: the number, the factor base and the sieve's settings. Index 0 of
// the base stands for the sign, index 1 for 2.
struct BaseCriba {
    Z n, kn;
    ulong k = 1;
    std::vector<uint32_t> p, raiz;
    std::vector<uint8_t> logp;
    int primerCribado = 0;  // the first prime sieved; smaller ones are tried by division
    int M = 0;
    uint32_t longitud = 0;  // of the interval, 2M
    uint64_t grande = 0;
    bool dosGrandes = false;  // a value may leave two large primes, their product below grande2
    uint64_t grande2 = 0;
    uint8_t inicio = 0;  // the sieve starts at this value; a byte reaching 128 is a candidate
    int s = 0;           // primes in A
    int desdeA = 0, hastaA = 0;  // where A's first s - 1 primes are drawn from
    double log2T = 0;            // A should be about 2^log2T = sqrt(2kn)/M
    std::vector<double> log2p;
    // For an odd p: its inverse modulo 2^32 and (2^32 - 1) / p; p divides d exactly when
    // d·inverse (mod 2^32) is at most that quotient, a multiplication instead of a division.
    std::vector<uint32_t> inverso, cociente;
    std::vector<ulong> preinv;       // FLINT's precomputed inverse of each p, for remainders
    std::vector<uint32_t> mModP;     // M mod p: the roots are counted from the interval's start
    std::vector<uint8_t> sinRaices;  // the primes of k, tried by division only
    int primerGrande = 0;            // the first prime not below the interval's length

    int F() const { return int(p.size()); }
};

// Builds the factor base of n; false with a factor of n in `factor` when a prime of the base
// divides n.
bool PreparaBase(const Z& n, BaseCriba& b, Z& factor);

inline uint32_t MulMod(uint64_t a, uint64_t b, uint32_t p) {
    return uint32_t(a * b % p);
}

// x mod p in [0, p), x of either sign, with p's precomputed inverse: a few multiplications per
// word of x where fmpz_fdiv_ui would first compute that inverse again.
inline uint32_t ModP(const fmpz_t x, uint32_t p, ulong pinv) {
    if (!COEFF_IS_MPZ(*x)) {
        const slong v = *x;
        const ulong r = (v < 0 ? ulong(-v) : ulong(v)) % p;
        return uint32_t(v < 0 && r ? p - r : r);
    }
    const __mpz_struct* m = COEFF_TO_PTR(*x);
    const slong tam = m->_mp_size < 0 ? -m->_mp_size : m->_mp_size;
    ulong r = 0;
    for (slong i = tam - 1; i >= 0; --i) r = n_ll_mod_preinv(r, m->_mp_d[i], p, pinv);
    return uint32_t(m->_mp_size < 0 && r ? p - r : r);
}
