#include "bignum/ConteoPrimos.h"

#include <dlfcn.h>

#include <cmath>

#include <primecount.h>

namespace {

// primecount, opened on the first count rather than linked: its static objects build tables
// at load, which would cost every start of the programs, and most of them never count.
struct Primecount {
    decltype(&primecount_pi) pi = nullptr;
    std::string error;
};

const Primecount& CargaPrimecount() {
    static const Primecount cargada = [] {
        Primecount p;
        if (void* biblioteca = dlopen(QUELDA_PRIMECOUNT, RTLD_NOW | RTLD_LOCAL))
            p.pi = reinterpret_cast<decltype(&primecount_pi)>(dlsym(biblioteca, "primecount_pi"));
        if (!p.pi) {
            const char* error = dlerror();
            p.error = error ? error : QUELDA_PRIMECOUNT ": primecount_pi";
        }
        return p;
    }();
    return cargada;
}

}  // namespace

std::string ErrorDePrimecount() {
    return CargaPrimecount().error;
}

int64_t PiDe(int64_t x) {
    if (x < 0 || x > kMayorConteo) return -1;
    // The C interface answers −1 for any failure of its own (memory, threads).
    const auto pi = CargaPrimecount().pi;
    return pi ? pi(x) : -1;
}

double LiDe(double x) {
    if (!(x >= 2)) return 0;
    // Ramanujan's series for li(x); its terms shrink fast enough for every x up to 10^18
    // (about 100 terms in long double), then li(2) is taken off.
    constexpr long double kGamma = 0.57721566490153286060651209L;
    constexpr long double kLi2 = 1.04516378011749278484458888L;
    const long double l = std::log((long double)x);
    long double suma = 0, termino = 1, interior = 0;
    for (int n = 1; n < 400; ++n) {
        termino *= l / n;
        if ((n - 1) % 2 == 0) interior += 1.0L / (2 * ((n - 1) / 2) + 1);
        const long double signo = (n - 1) % 2 == 0 ? 1 : -1;
        const long double paso = signo * termino / std::pow(2.0L, n - 1) * interior;
        suma += paso;
        if (std::fabs(paso) < 1e-22L * std::fabs(suma)) break;
    }
    return double(kGamma + std::log(l) + std::sqrt((long double)x) * suma - kLi2);
}
