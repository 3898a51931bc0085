#pragma once
// Inside the library only: the quadratic sieve's relations and their store, shared by the
// sieve's threads. Partial relations (one or two large primes left) are the edges of a graph
// whose vertices are the large primes and 1; a cycle in it multiplies into a relation whose
// large primes are all squared, so every new edge that closes a cycle makes one.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "bignum/Enteros.h"

// A relation: y^2 ≡ (-1)^e0 · product of the base's primes (one entry per power, by their index
// in the base) · (product of `grandes`)^2 (mod n).
struct Relacion {
    Z y;
    std::vector<uint32_t> factores;
    std::vector<uint64_t> grandes;
};

struct AlmacenRelaciones {
    std::mutex mutex;
    std::condition_variable aviso;
    std::vector<Relacion> completas;
    std::unordered_set<uint64_t> usadas;  // the A's taken so far (their low word)
    int objetivo = 0;
    std::atomic<bool> parar{false};

    // A relation that splits over the base.
    void Completa(Relacion r);
    // One whose value is the base's part times q1·q2 (q2 = 1 when one large prime is left):
    // an edge from q1 to q2, and a full relation when it closes a cycle.
    void Parcial(Relacion r, uint64_t q1, uint64_t q2, const Z& n);
    // Whether an A (its low word) is new; it is then taken.
    bool TomaA(uint64_t clave);
    int Cuantas();
    // Partial relations kept (edges of the graph).
    size_t Parciales();

private:
    struct Arista {
        Relacion rel;
        int a, b;  // vertices
    };
    // Called with the mutex held: once there are enough, every thread stops.
    void Cuenta();
    int Vertice(uint64_t q);
    int Raiz(int v);
    // Hangs the tree of v from v itself (its parents pointing to v), from `padre` by `arista`.
    void Cuelga(int v, int padre, int arista);

    std::vector<Arista> aristas_;
    std::unordered_map<uint64_t, int> vertice_;
    std::vector<uint64_t> primo_;         // by vertex (1 for vertex 0)
    std::vector<int> conjunto_, tamano_;  // union-find of the trees
    std::vector<int> padre_, aristaPadre_, profundidad_;
    std::vector<std::vector<std::pair<int, int>>> vecinos_;  // tree edges: (vertex, edge)
    std::unordered_set<uint64_t> vistas_;  // the partial relations' y (low word), for repeats
};
