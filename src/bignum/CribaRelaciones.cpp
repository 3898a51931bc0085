// The quadratic sieve's store of relations, and the graph of its large primes.
#include "bignum/CribaRelaciones.h"

#include <algorithm>

void AlmacenRelaciones::Cuenta() {
    if (int(completas.size()) < objetivo) return;
    parar = true;
    aviso.notify_all();
}

void AlmacenRelaciones::Completa(Relacion r) {
    std::lock_guard<std::mutex> cerrojo(mutex);
    completas.push_back(std::move(r));
    Cuenta();
}

int AlmacenRelaciones::Vertice(uint64_t q) {
    auto [it, nuevo] = vertice_.try_emplace(q, int(primo_.size()));
    if (nuevo) {
        primo_.push_back(q);
        conjunto_.push_back(it->second);
        tamano_.push_back(1);
        padre_.push_back(-1);
        aristaPadre_.push_back(-1);
        profundidad_.push_back(0);
        vecinos_.emplace_back();
    }
    return it->second;
}

int AlmacenRelaciones::Raiz(int v) {
    while (conjunto_[size_t(v)] != v) {
        conjunto_[size_t(v)] = conjunto_[size_t(conjunto_[size_t(v)])];
        v = conjunto_[size_t(v)];
    }
    return v;
}

void AlmacenRelaciones::Cuelga(int v, int padre, int arista) {
    // Depth first over the tree of v, each vertex's parent the one it was reached from.
    std::vector<std::pair<int, int>> pila = {{v, padre}};
    padre_[size_t(v)] = padre;
    aristaPadre_[size_t(v)] = arista;
    profundidad_[size_t(v)] = padre < 0 ? 0 : profundidad_[size_t(padre)] + 1;
    while (!pila.empty()) {
        const auto [x, desde] = pila.back();
        pila.pop_back();
        for (const auto& [y, e] : vecinos_[size_t(x)]) {
            if (y == desde) continue;
            padre_[size_t(y)] = x;
            aristaPadre_[size_t(y)] = e;
            profundidad_[size_t(y)] = profundidad_[size_t(x)] + 1;
            pila.push_back({y, x});
        }
    }
}

void AlmacenRelaciones::Parcial(Relacion r, uint64_t q1, uint64_t q2, const Z& n) {
    std::lock_guard<std::mutex> cerrojo(mutex);
    // The same relation found twice would close a cycle that is a square of itself.
    if (!vistas_.insert(fmpz_fdiv_ui(r.y, UINT64_MAX)).second) return;
    if (q1 == q2) {
        // The square of a large prime: a full relation already.
        r.grandes = {q1};
        completas.push_back(std::move(r));
        Cuenta();
        return;
    }
    if (primo_.empty()) Vertice(1);
    const int a = Vertice(q1), b = Vertice(q2);
    const int e = int(aristas_.size());
    aristas_.push_back({std::move(r), a, b});
    int ra = Raiz(a), rb = Raiz(b);
    if (ra != rb) {
        // Two trees become one: the smaller is hung from the new edge.
        int hijo = a, padre = b;
        if (tamano_[size_t(ra)] > tamano_[size_t(rb)]) {
            std::swap(hijo, padre);
            std::swap(ra, rb);
        }
        conjunto_[size_t(ra)] = rb;
        tamano_[size_t(rb)] += tamano_[size_t(ra)];
        vecinos_[size_t(a)].push_back({b, e});
        vecinos_[size_t(b)].push_back({a, e});
        Cuelga(hijo, padre, e);
        return;
    }
    // A cycle: the new edge and the tree's path between its ends.
    std::vector<int> camino = {e};
    for (int x = a, y = b; x != y;) {
        int& hondo = profundidad_[size_t(x)] >= profundidad_[size_t(y)] ? x : y;
        camino.push_back(aristaPadre_[size_t(hondo)]);
        hondo = padre_[size_t(hondo)];
    }
    Relacion unida;
    fmpz_one(unida.y);
    std::vector<int> extremos;
    for (const int k : camino) {
        const Arista& arista = aristas_[size_t(k)];
        fmpz_mul(unida.y, unida.y, arista.rel.y);
        fmpz_mod(unida.y, unida.y, n);
        unida.factores.insert(unida.factores.end(), arista.rel.factores.begin(),
                              arista.rel.factores.end());
        extremos.push_back(arista.a);
        extremos.push_back(arista.b);
    }
    // Every vertex of the cycle is the end of two of its edges: its prime is squared.
    std::sort(extremos.begin(), extremos.end());
    for (size_t i = 0; i < extremos.size(); i += 2)
        if (primo_[size_t(extremos[i])] != 1) unida.grandes.push_back(primo_[size_t(extremos[i])]);
    completas.push_back(std::move(unida));
    Cuenta();
}

bool AlmacenRelaciones::TomaA(uint64_t clave) {
    std::lock_guard<std::mutex> cerrojo(mutex);
    return usadas.insert(clave).second;
}

int AlmacenRelaciones::Cuantas() {
    std::lock_guard<std::mutex> cerrojo(mutex);
    return int(completas.size());
}

size_t AlmacenRelaciones::Parciales() {
    std::lock_guard<std::mutex> cerrojo(mutex);
    return aristas_.size();
}
