#include "bignum/MotorEcm.h"

#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <ecm.h>
#include <gmp.h>

// gcc says it builds with AddressSanitizer by __SANITIZE_ADDRESS__, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define QUELDA_CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELDA_CON_ASAN 1
#endif
#endif
#if defined(QUELDA_CON_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

struct NivelEcm {
    double b1;
    int curvas;
};

// Enough curves at each B1 to find most factors of 15, 20, 25, ... 45 digits.
constexpr NivelEcm kNiveles[] = {{2000, 25},      {11000, 90},     {50000, 300},     {250000, 700},
                                 {1000000, 1800}, {3000000, 5100}, {11000000, 10600}};

double B1DeCurva(int indice) {
    for (const NivelEcm& nivel : kNiveles) {
        if (indice < nivel.curvas) return nivel.b1;
        indice -= nivel.curvas;
    }
    return 0;
}

// GMP-ECM asks a plain function whether to give up the curve under way; each thread points
// it at the flag of its own run.
thread_local const std::atomic<bool>* tAbandona = nullptr;
int DebeAbandonar() {
    return tAbandona && tAbandona->load(std::memory_order_relaxed) ? 1 : 0;
}

// GMP-ECM 7.0.5 loses the coefficients of the curve of every run (ell_curve_init inside ecm(),
// never cleared): a few integers per curve that nobody can free. The sanitized build is told
// to overlook what is allocated inside ecm_factor, and only that.
class SinVigilarFugas {
public:
#if defined(QUELDA_CON_ASAN)
    SinVigilarFugas() {
        __lsan_disable();
    }
    ~SinVigilarFugas() {
        __lsan_enable();
    }
#else
    SinVigilarFugas() = default;
#endif
    SinVigilarFugas(const SinVigilarFugas&) = delete;
    SinVigilarFugas& operator=(const SinVigilarFugas&) = delete;
};

struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
};

}  // namespace

PuestoEcm PuestoDeCurvas(int hechas) {
    for (const NivelEcm& nivel : kNiveles) {
        if (hechas < nivel.curvas) return {nivel.b1, hechas, nivel.curvas};
        hechas -= nivel.curvas;
    }
    const NivelEcm& ultimo = std::end(kNiveles)[-1];
    return {ultimo.b1, ultimo.curvas, ultimo.curvas};
}

bool EcmEnHilos(const Z& n, int& curvas, int hilos, const std::function<bool()>& seguir, Z& factor,
                const std::function<void(int)>& avance) {
    Mpz numero;
    fmpz_get_mpz(numero.v, n);
    std::atomic<int> siguiente{curvas}, hechas{curvas};
    std::atomic<bool> abandona{false}, hallado{false};
    // The factor stays a GMP integer until the calling thread takes it: FLINT keeps caches
    // per thread, and the workers must leave none behind.
    Mpz hallazgo;
    std::mutex mutexFactor;
    std::random_device azar;
    std::vector<unsigned long> semillas;
    for (int h = 0; h < hilos; ++h) semillas.push_back((unsigned long)azar() << 32 | azar());
    auto trabaja = [&](unsigned long semilla) {
        tAbandona = &abandona;
        Mpz f;
        while (!abandona.load()) {
            const int indice = siguiente.fetch_add(1);
            const double b1 = B1DeCurva(indice);
            if (b1 == 0) break;
            ecm_params p;
            ecm_init(p);
            // Each curve its own seed (ecm_init made the state, ecm_clear frees it).
            gmp_randseed_ui(p->rng, semilla + (unsigned long)indice);
            p->stop_asap = DebeAbandonar;
            const int r = [&] {
                [[maybe_unused]] const SinVigilarFugas sinVigilar;
                return ecm_factor(f.v, numero.v, b1, p);
            }();
            ecm_clear(p);
            if (abandona.load()) break;
            hechas.fetch_add(1);
            if (r > 0 && mpz_cmp_ui(f.v, 1) > 0 && mpz_cmp(f.v, numero.v) < 0) {
                std::lock_guard<std::mutex> cerrojo(mutexFactor);
                if (!hallado.exchange(true)) mpz_set(hallazgo.v, f.v);
                abandona = true;
            }
        }
        tAbandona = nullptr;
    };
    std::atomic<int> vivos{hilos};
    std::vector<std::thread> obreros;
    for (int h = 0; h < hilos; ++h)
        obreros.emplace_back([&, h] {
            trabaja(semillas[size_t(h)]);
            vivos.fetch_sub(1);
        });
    int contadas = -1;
    while (vivos.load() > 0) {
        if (avance && hechas.load() != contadas) avance(contadas = hechas.load());
        if (!seguir()) abandona = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : obreros) t.join();
    curvas = hechas.load();
    if (!hallado.load()) return false;
    fmpz_set_mpz(factor, hallazgo.v);
    return true;
}
