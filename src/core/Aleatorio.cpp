#include "core/Aleatorio.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

#include "core/ErrorDesbordamiento.h"

namespace {

// The one generator of the process; worker threads draw too, hence the lock. A run that never
// calls Randomize repeats its sequence, as the classic generator did.
struct Generador {
    std::mutex cerrojo;
    std::mt19937 motor;
    bool semillaFija = false;
};

Generador& ElGenerador() {
    static Generador g;
    return g;
}

uint32_t SemillaDelReloj() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return uint32_t(uint64_t(ticks) ^ (uint64_t(ticks) >> 32));
}

}  // namespace

float Rnd() {
    Generador& g = ElGenerador();
    std::lock_guard bloqueo(g.cerrojo);
    // 24 bits: exactly representable as float, and never 1.0.
    return float(g.motor() >> 8) / 16777216.0f;
}

void Randomize() {
    Generador& g = ElGenerador();
    std::lock_guard bloqueo(g.cerrojo);
    if (!g.semillaFija) g.motor.seed(SemillaDelReloj());
}

void FijaSemillaAleatoria(uint32_t semilla) {
    Generador& g = ElGenerador();
    std::lock_guard bloqueo(g.cerrojo);
    g.semillaFija = true;
    g.motor.seed(semilla);
}

void LiberaSemillaAleatoria() {
    Generador& g = ElGenerador();
    std::lock_guard bloqueo(g.cerrojo);
    g.semillaFija = false;
    g.motor.seed(SemillaDelReloj());
}

int64_t EnteroAzar(int64_t rango, int64_t base) {
    const double valor = std::floor(double(Rnd()) * double(rango) + double(base));
    // 2^63 is exact in double; anything from it up does not fit.
    if (!(valor >= -9223372036854775808.0 && valor < 9223372036854775808.0))
        throw ErrorDesbordamiento("entero al azar fuera de rango");
    return int64_t(valor);
}
