#pragma once
// Inside the library only: the quadratic sieve's relations and their store, shared by the
// sieve's threads, where two relations with the same large prime are merged into one.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bignum/Enteros.h"

// A relation: y^2 ≡ (-1)^e0 · product of the base's primes (one entry per power, by their index
// in the base) · grande^2 (mod n).
struct Relacion {
    Z y;
    std::vector<uint32_t> factores;
    uint64_t grande = 1;
};

struct AlmacenRelaciones {
    std::mutex mutex;
    std::condition_variable aviso;
    std::vector<Relacion> completas;
    // The partial relations (one large prime left), by that prime.
    std::unordered_map<uint64_t, Relacion> parciales;
    std::unordered_set<uint64_t> usadas;  // the A's taken so far (their low word)
    int objetivo = 0;
    std::atomic<bool> parar{false};

    // A relation that splits over the base.
    void Completa(Relacion r);
    // One with a large prime: kept until another with the same prime comes, and then the two
    // make one whose large prime is squared (y is the product of both, modulo n).
    void Parcial(Relacion r, const Z& n);
    // Whether an A (its low word) is new; it is then taken.
    bool TomaA(uint64_t clave);
    int Cuantas();

private:
    // Called with the mutex held: once there are enough, every thread stops.
    void Cuenta();
};
