// PARI keeps its state in thread-local globals (the Debian build is the thread-safe one), so
// one thread of its own, started on first use, owns the whole library and serves requests
// one at a time. It is never ended: a request still running when the program exits is simply
// abandoned with the process.
#include "bignum/MotorPari.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <pari/pari.h>

namespace {

// PARI's stack starts small and grows on demand up to this much (reserved, not used).
constexpr size_t kPilaInicial = size_t(8) << 20;
constexpr size_t kPilaMaxima = size_t(1) << 30;
// Primes PARI keeps for its own trial division.
constexpr ulong kPrimosPari = 1 << 16;

struct Peticion {
    Z n;
    std::promise<std::vector<Z>> promesa;
};

class HiloPari {
public:
    std::future<std::vector<Z>> Pide(const Z& n) {
        Peticion p{n, {}};
        std::future<std::vector<Z>> futuro = p.promesa.get_future();
        {
            std::lock_guard<std::mutex> cerrojo(mutex_);
            cola_.push_back(std::move(p));
        }
        aviso_.notify_one();
        return futuro;
    }

    HiloPari() {
        std::thread([this] { Sirve(); }).detach();
    }

private:
    void Sirve() {
        // No signal handlers, no top-level error jump, and GMP's allocator left alone: FLINT
        // shares GMP with us and must keep its memory functions.
        pari_init_opts(kPilaInicial, kPrimosPari, INIT_DFTm | INIT_noINTGMPm);
        paristack_setsize(kPilaInicial, kPilaMaxima);
        // Growing the stack is normal work here, not something to warn about.
        DEBUGMEM = 0;
        for (;;) {
            Peticion p;
            {
                std::unique_lock<std::mutex> cerrojo(mutex_);
                aviso_.wait(cerrojo, [this] { return !cola_.empty(); });
                p = std::move(cola_.front());
                cola_.pop_front();
            }
            p.promesa.set_value(Factoriza(p.n));
        }
    }

    static std::vector<Z> Factoriza(const Z& n) {
        std::vector<Z> factores;
        const pari_sp marca = avma;
        pari_CATCH(CATCH_ALL) {
            factores.clear();
        }
        pari_TRY {
            const std::string texto = n.str();
            const GEN f = Z_factor(strtoi(texto.c_str()));
            const GEN primos = gel(f, 1);
            for (long i = 1; i < lg(primos); ++i) {
                char* p = GENtostr(gel(primos, i));
                if (Z z; LeeEntero(p, z)) factores.push_back(std::move(z));
                pari_free(p);
            }
        }
        pari_ENDCATCH;
        set_avma(marca);
        return factores;
    }

    std::mutex mutex_;
    std::condition_variable aviso_;
    std::deque<Peticion> cola_;
};

HiloPari& Hilo() {
    // Built on first use and never destroyed: its thread outlives every caller.
    static HiloPari* const hilo = new HiloPari;
    return *hilo;
}

}  // namespace

std::future<std::vector<Z>> FactoresConPari(const Z& n) {
    return Hilo().Pide(n);
}

void PreparaPari() {
    Hilo();
}
