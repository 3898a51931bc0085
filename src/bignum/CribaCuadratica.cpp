// The self-initialising quadratic sieve (SIQS). For n and a small multiplier k, the
// polynomials g(x) = ((Ax + B)^2 - kn) / A, with A a product of s primes of the factor base,
// take values of about M·sqrt(kn/2) over the interval [-M, M); the sieve marks the x whose
// value splits over the factor base (up to one large prime), two relations with the same
// large prime make one, and a set of relations whose exponents add up to even numbers gives
// X^2 ≡ Y^2 (mod n), so gcd(X - Y, n) is a factor with probability 1/2.
//
// Each thread takes A's of its own and runs through the 2^(s-1) values of B that go with each
// (in Gray-code order, so that the roots of the next polynomial are the previous ones plus or
// minus one precomputed term); the relations go into one store, and the calling thread solves
// the linear system over GF(2) once there are enough.
#include "bignum/CribaCuadratica.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <flint/flint.h>
#include <flint/fmpz.h>

#include "bignum/CribaAlgebra.h"
#include "bignum/CribaBase.h"
#include "bignum/CribaPolinomios.h"
#include "bignum/CribaRaiz.h"
#include "bignum/CribaRelaciones.h"
#include "bignum/CribaTamiz.h"

namespace {

// Relations beyond the size of the base, so that the system has dependencies to spare.
constexpr int kSobrantes = 64;

// One thread's sieve: its polynomials, one after another, each sieved.
class Cribador {
public:
    Cribador(const BaseCriba& b, AlmacenRelaciones& almacen, uint64_t semilla)
        : almacen_(almacen), polinomio_(b, semilla), tamiz_(b, almacen) {}

    // On the calling thread, `seguir` is asked between polynomials; on a thread of the sieve's
    // own, only the store's flag.
    void Trabaja(const std::function<bool()>* seguir = nullptr) {
        const auto nueva = [this](uint64_t clave) { return almacen_.TomaA(clave); };
        while (!almacen_.parar.load(std::memory_order_relaxed)) {
            if (!polinomio_.EligeA(nueva)) continue;
            if (!polinomio_.PreparaB()) continue;
            const int polinomios = polinomio_.Polinomios();
            for (int i = 0; i < polinomios; ++i) {
                if (seguir && !(*seguir)()) almacen_.parar = true;
                if (almacen_.parar.load(std::memory_order_relaxed)) return;
                if (i > 0) polinomio_.SiguienteB(i);
                tamiz_.Criba(polinomio_);
            }
        }
    }

private:
    AlmacenRelaciones& almacen_;
    PolinomioCriba polinomio_;
    TamizCriba tamiz_;
};

// Collects relations on `hilos` threads until the store holds `objetivo`; false on a stop.
bool Recolecta(const BaseCriba& b, AlmacenRelaciones& almacen, int hilos, int objetivo,
               uint64_t ronda, const std::function<bool()>& seguir) {
    {
        std::lock_guard<std::mutex> cerrojo(almacen.mutex);
        almacen.objetivo = objetivo;
        if (int(almacen.completas.size()) >= objetivo) return true;
    }
    almacen.parar = false;
    const auto semilla = [&](int h) {
        return (ronda << 32) ^ (uint64_t(h) * 0x9E3779B97F4A7C15ULL) ^
               fmpz_fdiv_ui(b.n, 1000000007);
    };
    // One thread is the calling one: a small number is done before a thread would start.
    if (hilos <= 1) {
        Cribador(b, almacen, semilla(0)).Trabaja(&seguir);
        std::lock_guard<std::mutex> cerrojo(almacen.mutex);
        return int(almacen.completas.size()) >= objetivo;
    }
    std::vector<std::thread> hilosEnMarcha;
    for (int h = 0; h < hilos; ++h) {
        hilosEnMarcha.emplace_back([&b, &almacen, s = semilla(h)] {
            Cribador(b, almacen, s).Trabaja();
            // FLINT keeps a cache of integers per thread.
            flint_cleanup();
        });
    }
    bool completo = false;
    {
        std::unique_lock<std::mutex> cerrojo(almacen.mutex);
        while (true) {
            if (int(almacen.completas.size()) >= objetivo) {
                completo = true;
                break;
            }
            cerrojo.unlock();
            const bool sigue = seguir();
            cerrojo.lock();
            if (!sigue) break;
            almacen.aviso.wait_for(cerrojo, std::chrono::milliseconds(2));
        }
    }
    almacen.parar = true;
    for (std::thread& h : hilosEnMarcha) h.join();
    return completo;
}

// The relations' exponent parities as rows of the system, its dependencies, and their square
// roots until one splits n.
bool Resuelve(const BaseCriba& b, const std::vector<Relacion>& relaciones, Z& factor) {
    std::vector<std::vector<uint32_t>> filas(relaciones.size());
    std::vector<uint8_t> paridad(size_t(b.F()), 0);
    for (size_t r = 0; r < relaciones.size(); ++r) {
        for (const uint32_t f : relaciones[r].factores) paridad[f] ^= 1;
        for (const uint32_t f : relaciones[r].factores)
            if (paridad[f]) {
                filas[r].push_back(f);
                paridad[f] = 0;
            }
        std::sort(filas[r].begin(), filas[r].end());
    }
    for (const std::vector<uint32_t>& dependencia : Dependencias(filas, b.F()))
        if (FactorDeDependencia(b.n, b.p, relaciones, dependencia, factor)) return true;
    return false;
}

}  // namespace

bool CribaCuadratica(const Z& n, int hilos, const std::function<bool()>& seguir, Z& factor,
                     const std::function<void(const AvanceCriba&)>& avance) {
    const size_t digitos = fmpz_sizeinbase(n, 10);
    if (digitos < 20 || digitos > size_t(kCifrasMaximasCriba) || fmpz_is_even(n)) return false;
    BaseCriba b;
    if (!PreparaBase(n, b, factor)) return true;
    AlmacenRelaciones almacen;
    const int F = int(b.p.size());
    int objetivo = F + kSobrantes;
    // The caller hears of every new relation when it asks whether to go on.
    int contadas = -1;
    const auto seguirYAvisar = [&] {
        if (avance) {
            const int ahora = std::min(almacen.Cuantas(), objetivo);
            if (ahora != contadas) avance({false, contadas = ahora, objetivo});
        }
        return seguir();
    };
    for (uint64_t ronda = 0; ronda < 8; ++ronda) {
        if (!Recolecta(b, almacen, std::max(1, hilos), objetivo, ronda, seguirYAvisar))
            return false;
        if (avance) avance({true, int(almacen.completas.size()), objetivo});
        if (Resuelve(b, almacen.completas, factor)) return true;
        objetivo += F / 10 + kSobrantes;
    }
    return false;
}
