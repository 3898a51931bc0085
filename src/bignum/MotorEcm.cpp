#include "bignum/MotorEcm.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <ecm.h>
#include <gmp.h>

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

struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
};

}  // namespace

bool EcmEnHilos(const Z& n, int& curvas, int hilos, const std::function<bool()>& seguir,
                Z& factor) {
    Mpz numero;
    fmpz_get_mpz(numero.v, n);
    std::atomic<int> siguiente{curvas}, hechas{curvas};
    std::atomic<bool> abandona{false}, hallado{false};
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
            gmp_randseed_ui(p->rng, semilla + (unsigned long)indice);
            p->stop_asap = DebeAbandonar;
            const int r = ecm_factor(f.v, numero.v, b1, p);
            ecm_clear(p);
            if (abandona.load()) break;
            hechas.fetch_add(1);
            if (r > 0 && mpz_cmp_ui(f.v, 1) > 0 && mpz_cmp(f.v, numero.v) < 0) {
                std::lock_guard<std::mutex> cerrojo(mutexFactor);
                if (!hallado.exchange(true)) fmpz_set_mpz(factor, f.v);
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
    while (vivos.load() > 0) {
        if (!seguir()) abandona = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : obreros) t.join();
    curvas = hechas.load();
    return hallado.load();
}
