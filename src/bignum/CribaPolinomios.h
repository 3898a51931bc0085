#pragma once
// Inside the library only: the quadratic sieve's polynomials. g(x) = ((Ax + B)^2 - kn) / A,
// with A a product of s primes of the factor base, for the 2^(s-1) values of B that go with
// each A, walked in Gray-code order, so that the roots of the next polynomial are the previous
// ones plus or minus one precomputed term.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "bignum/CribaBase.h"

// The roots of the primes desde ≤ k < hasta (all longer than the interval) moved by their
// steps (up by paso[k] when `sube`, else down, modulo p[k]), and their hits in [0, largo)
// written to `golpes` as PolinomioCriba::Golpes() gives them (room for two per prime and
// kHolguraGolpes more); the number of hits. Vector instructions where the machine has AVX2,
// unless `portable` asks for the plain loop.
constexpr size_t kHolguraGolpes = 16;
size_t MueveGrandes(const uint32_t* p, const uint32_t* paso, uint32_t* s1, uint32_t* s2, int desde,
                    int hasta, bool sube, uint32_t largo, uint32_t* golpes, bool portable = false);

class PolinomioCriba {
public:
    PolinomioCriba(const BaseCriba& b, uint64_t semilla);

    // Draws a new A; `nueva` tells whether no other thread has it already (and takes it).
    bool EligeA(const std::function<bool(uint64_t)>& nueva);
    // The B_l of this A, the first B and C, and every prime's roots and steps; false when A
    // does not suit kn.
    bool PreparaB();
    // Polynomial i (1 ≤ i < Polinomios()) of the walk: one B_l changes sign.
    void SiguienteB(int i);
    int Polinomios() const { return 1 << (b_.s - 1); }

    const Z& A() const { return A_; }
    const Z& B() const { return B_; }
    const Z& C() const { return C_; }
    // The indexes in the base of A's primes.
    const std::vector<int>& PrimosDeA() const { return q_; }
    // Where each prime's roots fall in the interval [0, 2M): the positions j with g(j - M) ≡ 0
    // (mod p). The primes not sieved (those of A and of k) have both at p - 1.
    const std::vector<uint32_t>& Raiz1() const { return sol1_; }
    const std::vector<uint32_t>& Raiz2() const { return sol2_; }
    // The primes tried by division alone.
    const std::vector<uint8_t>& Salta() const { return salta_; }

    // Where the large primes (from the base's primerGrande on, each longer than the interval)
    // hit it: one entry per hit, (index in the base) << kBitsPosicion | position.
    static constexpr int kBitsPosicion = 15;
    static constexpr uint32_t kMascaraPosicion = (1u << kBitsPosicion) - 1;
    const uint32_t* Golpes() const { return golpes_.data(); }
    size_t CuantosGolpes() const { return nGolpes_; }

private:
    void CalculaC();
    void AnotaGolpes();

    const BaseCriba& b_;
    std::mt19937_64 azar_;
    const int F_;
    Z A_, B_, C_;
    std::vector<Z> Bl_;
    std::vector<int> q_;
    std::vector<uint32_t> sol1_, sol2_;
    std::vector<std::vector<uint32_t>> bainv_;
    std::vector<uint8_t> salta_;
    std::vector<uint32_t> golpes_;
    size_t nGolpes_ = 0;
};
