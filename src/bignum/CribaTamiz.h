#pragma once
// Inside the library only: the quadratic sieve's sieving. For one polynomial, every prime of
// the base adds its logarithm at its roots across the interval; the positions whose total
// comes near the value's size are split over the base, and those that split (up to one large
// prime) become relations in the store.
#include <cstdint>
#include <vector>

#include "bignum/CribaBase.h"
#include "bignum/CribaPolinomios.h"
#include "bignum/CribaRelaciones.h"

class TamizCriba {
public:
    TamizCriba(const BaseCriba& b, AlmacenRelaciones& almacen);

    // Sieves the interval of the polynomial and hands its relations to the store.
    void Criba(const PolinomioCriba& pol);

private:
    void Divide(int i, Z& valor);
    void Candidato(const PolinomioCriba& pol, uint32_t j);

    const BaseCriba& b_;
    AlmacenRelaciones& almacen_;
    const int F_;
    Z y_, valor_;
    std::vector<uint8_t> criba_;
    std::vector<uint32_t> factores_, posiciones_;
    // Primes that hit each root at most this many times are sieved without a loop's test.
    static constexpr int kVecesFijas = 8;
    int desdeVeces_[kVecesFijas + 1] = {};
};
