#include "bignum/ConteoPrimos.h"

#include <cmath>

#include <primecount.h>

#include "bignum/BibliotecaDiferida.h"

namespace {

// Opened on the first count: its static objects build tables when it is loaded.
struct Primecount {
    BibliotecaDiferida biblioteca{QUELDA_PRIMECOUNT};
    decltype(&primecount_pi) pi = FUNCION_DIFERIDA(biblioteca, primecount_pi);
};

const Primecount& CargaPrimecount() {
    static const Primecount primecount;
    return primecount;
}

}  // namespace

std::string ErrorDePrimecount() {
    return CargaPrimecount().biblioteca.Error();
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
