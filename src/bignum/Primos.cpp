// Primes: tests, the next prime, random primes, lists of primes, and the factorization
// entry points over the engine in Factorizacion.cpp.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <numeric>
#include <random>
#include <stdexcept>
#include <thread>

#include <gmp.h>
#include <primesieve.h>

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/ulong_extras.h>

#include "bignum/BibliotecaDiferida.h"
#include "bignum/BigNum.h"
#include "bignum/Enteros.h"
#include "bignum/Factorizacion.h"
#include "bignum/PrimoParable.h"

namespace {

std::atomic<double> gPresupuesto{60.0};
thread_local const std::atomic<bool>* gParadaDelHilo = nullptr;

// From this size FLINT's test takes long enough (tenths of a second and more) that the test
// goes in steps that watch the stop flag.
constexpr ulong kBitsParables = 3000;

// Odd primes below 2^16 sieve the candidates of RndPrimo; index 0 of FLINT's table is 2.
constexpr ulong kPrimosCriba = 6542;
// Below this size a random prime is found by plain trial and error.
constexpr int kBitsPequenos = 20;
// The largest limit ListPrimes takes.
constexpr int64_t kLimiteMaximo = 2147483647;
// Pieces of the range for the listing: small enough to balance the threads, large enough
// that each one sieves efficiently on one thread.
constexpr uint64_t kTramoLista = uint64_t(1) << 23;
// Pieces of the range for a count alone: the stop flag is seen between them.
constexpr int kTramosCuenta = 8;

// GMP's Mersenne twister seeded from the system's entropy source and the clock.
struct Azar {
    gmp_randstate_t estado;
    Azar() {
        gmp_randinit_mt(estado);
        std::random_device dispositivo;
        mpz_t semilla;
        mpz_init_set_ui(semilla,
                        ulong(std::chrono::system_clock::now().time_since_epoch().count()));
        for (int i = 0; i < 8; ++i) {
            mpz_mul_2exp(semilla, semilla, 32);
            mpz_add_ui(semilla, semilla, dispositivo());
        }
        gmp_randseed(estado, semilla);
        mpz_clear(semilla);
    }
    ~Azar() { gmp_randclear(estado); }
    Azar(const Azar&) = delete;
    Azar& operator=(const Azar&) = delete;
};

// A random number of exactly `bits` bits; odd when asked.
void Candidato(Z& c, int bits, bool impar, Azar& azar) {
    mpz_t m;
    mpz_init(m);
    mpz_urandomb(m, azar.estado, mp_bitcnt_t(bits));
    mpz_setbit(m, mp_bitcnt_t(bits - 1));
    if (impar) mpz_setbit(m, 0);
    fmpz_set_mpz(c, m);
    mpz_clear(m);
}

std::string PrimoPequeno(int bits, Azar& azar) {
    Z c;
    do Candidato(c, bits, false, azar);
    while (!n_is_prime(fmpz_get_ui(c)));
    return c.str();
}

// Marks the k in [0, ventana) for which c + 2k has an odd prime factor below 2^16.
void CribaVentana(const Z& c, std::vector<uint8_t>& compuesto) {
    const ulong* primos = n_primes_arr_readonly(kPrimosCriba);
    const ulong ventana = compuesto.size();
    std::fill(compuesto.begin(), compuesto.end(), uint8_t(0));
    for (ulong i = 1; i < kPrimosCriba; i += 4) {
        const ulong grupo = std::min<ulong>(4, kPrimosCriba - i);
        ulong producto = 1;
        for (ulong j = 0; j < grupo; ++j) producto *= primos[i + j];
        const ulong resto = fmpz_fdiv_ui(c, producto);
        for (ulong j = 0; j < grupo; ++j) {
            const ulong p = primos[i + j], r = resto % p;
            // c + 2k ≡ 0 (mod p)  ⇔  k ≡ −r · 2⁻¹, and 2⁻¹ = (p + 1) / 2.
            const ulong k0 = (p - r) % p * ((p + 1) / 2) % p;
            for (ulong k = k0; k < ventana; k += p) compuesto[k] = 1;
        }
    }
}

// A random odd start with the top bit set, then the next candidates c, c + 2, ... that
// survive the sieve get the BPSW test; a window running past `bits` bits starts over.
std::string PrimoGrande(int bits, Azar& azar) {
    std::vector<uint8_t> compuesto(size_t(4 * bits + 64));
    Z c, candidato;
    for (;;) {
        Candidato(c, bits, true, azar);
        CribaVentana(c, compuesto);
        for (size_t k = 0; k < compuesto.size(); ++k) {
            if (compuesto[k]) continue;
            fmpz_add_ui(candidato, c, 2 * k);
            if (fmpz_bits(candidato) > ulong(bits)) break;
            if (fmpz_is_probabprime_BPSW(candidato)) return candidato.str();
        }
    }
}

struct Tramo {
    uint64_t desde, hasta;  // both included
};

std::vector<Tramo> Tramos(uint64_t limite, uint64_t largo) {
    std::vector<Tramo> tramos;
    for (uint64_t desde = 0; desde <= limite; desde += largo)
        tramos.push_back({desde, std::min(limite, desde + largo - 1)});
    return tramos;
}

bool Parado(const std::atomic<bool>* parar) {
    return parar && parar->load(std::memory_order_relaxed);
}

int Hilos() {
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs trabajo(i) for every i in [0, cuantos) on all cores; each thread takes the next
// index, so the indices are started in ascending order.
// A failure in any thread (primesieve throws on lack of memory) is raised again here.
template <typename Funcion>
void EnParalelo(size_t cuantos, Funcion trabajo) {
    std::atomic<size_t> siguiente{0};
    std::atomic<bool> fallo{false};
    auto obrero = [&] {
        try {
            for (size_t i; !fallo && (i = siguiente.fetch_add(1)) < cuantos;) trabajo(i);
        } catch (...) {
            fallo = true;
        }
    };
    std::vector<std::thread> hilos;
    for (int h = 1; h < std::min<int>(Hilos(), int(cuantos)); ++h) hilos.emplace_back(obrero);
    obrero();
    for (std::thread& h : hilos) h.join();
    if (fallo) throw std::runtime_error("ListPrimes");
}

// primesieve's C interface, opened on the first listing or count: its static objects read
// the processor's cache sizes from the system when it is loaded.
struct FuncionesPrimesieve {
    BibliotecaDiferida biblioteca{QUELDA_PRIMESIEVE};
    decltype(&primesieve_count_primes) cuenta = FUNCION_DIFERIDA(biblioteca, primesieve_count_primes);
    decltype(&primesieve_init) inicia = FUNCION_DIFERIDA(biblioteca, primesieve_init);
    decltype(&primesieve_jump_to) salta = FUNCION_DIFERIDA(biblioteca, primesieve_jump_to);
    decltype(&primesieve_generate_next_primes) siguientes =
        FUNCION_DIFERIDA(biblioteca, primesieve_generate_next_primes);
    decltype(&primesieve_free_iterator) libera = FUNCION_DIFERIDA(biblioteca, primesieve_free_iterator);
};

const FuncionesPrimesieve& Primesieve() {
    static const FuncionesPrimesieve primesieve;
    return primesieve;
}

// primesieve, or an exception when it cannot be loaded (ListPrimes then fails).
const FuncionesPrimesieve& CargaPrimesieve() {
    const FuncionesPrimesieve& primesieve = Primesieve();
    if (!primesieve.biblioteca.Error().empty()) throw std::runtime_error(primesieve.biblioteca.Error());
    return primesieve;
}

// Fails like primesieve's C++ interface, which throws, where the C one answers an error.
uint64_t CuentaEntre(uint64_t desde, uint64_t hasta) {
    const uint64_t n = CargaPrimesieve().cuenta(desde, hasta);
    if (n == PRIMESIEVE_ERROR) throw std::runtime_error("primesieve_count_primes");
    return n;
}

// The primes ≥ desde, a block at a time.
class Iterador {
public:
    Iterador(uint64_t desde, uint64_t hasta) : p_(CargaPrimesieve()) {
        p_.inicia(&it_);
        p_.salta(&it_, desde, hasta);
    }
    ~Iterador() { p_.libera(&it_); }
    Iterador(const Iterador&) = delete;
    Iterador& operator=(const Iterador&) = delete;

    // The next block, in primes()[0, size()).
    void Siguientes() {
        p_.siguientes(&it_);
        if (it_.is_error) throw std::runtime_error("primesieve_generate_next_primes");
    }
    const uint64_t* primos() const { return it_.primes; }
    size_t size() const { return it_.size; }

private:
    const FuncionesPrimesieve& p_;
    primesieve_iterator it_;
};

int32_t CuentaPrimos(uint64_t limite, const std::atomic<bool>* parar) {
    uint64_t total = 0;
    const uint64_t largo = std::max<uint64_t>(kTramoLista, limite / kTramosCuenta + 1);
    for (const Tramo& t : Tramos(limite, largo)) {
        if (Parado(parar)) break;
        total += CuentaEntre(t.desde, t.hasta);
    }
    return int32_t(total);
}

// Writes the primes of [t.desde, t.hasta] from `destino` on.
void GeneraTramo(const Tramo& t, uint32_t* destino) {
    Iterador it(t.desde, t.hasta);
    for (it.Siguientes(); it.primos()[0] <= t.hasta; it.Siguientes()) {
        size_t n = it.size();
        while (it.primos()[n - 1] > t.hasta) --n;
        destino = std::copy(it.primos(), it.primos() + n, destino);
        if (n < it.size()) break;
    }
}

// Counts every piece, sizes the vector exactly once, then fills the pieces in parallel.
// A stop keeps the pieces finished without a gap from the start.
int32_t ListaPrimos(uint64_t limite, std::vector<uint32_t>& primos,
                    const std::atomic<bool>* parar) {
    const std::vector<Tramo> tramos = Tramos(limite, kTramoLista);
    std::vector<uint64_t> inicio(tramos.size() + 1, 0);
    std::vector<uint8_t> hecho(tramos.size(), 0);
    EnParalelo(tramos.size(), [&](size_t i) {
        if (!Parado(parar))
            inicio[i + 1] = CuentaEntre(tramos[i].desde, tramos[i].hasta);
    });
    if (Parado(parar)) return 0;
    std::partial_sum(inicio.begin(), inicio.end(), inicio.begin());
    primos.reserve(inicio.back());
    primos.resize(inicio.back());
    EnParalelo(tramos.size(), [&](size_t i) {
        if (Parado(parar)) return;
        GeneraTramo(tramos[i], primos.data() + inicio[i]);
        hecho[i] = 1;
    });
    const size_t completos = size_t(std::find(hecho.begin(), hecho.end(), 0) - hecho.begin());
    primos.resize(inicio[completos]);
    return int32_t(inicio[completos]);
}

}  // namespace

int IsPrime(const std::string& n) {
    Z z;
    if (!LeeEntero(n, z) || fmpz_cmp_ui(z, 2) < 0) return 0;
    const std::atomic<bool>* parar = ParadaDelHilo();
    if (parar == nullptr || fmpz_bits(z) < kBitsParables) return fmpz_is_probabprime(z) ? -1 : 0;
    if (fmpz_is_even(z) || fmpz_is_square(z)) return 0;
    return EsPrimoProbableParable(z, parar) == Veredicto::Primo ? -1 : 0;
}

int NextPrime(const std::string& n, std::string& resultado) {
    resultado.clear();
    Z z;
    if (!LeeEntero(n, z)) return 0;
    if (fmpz_cmp_ui(z, 2) < 0) {
        resultado.assign(1, '2');
        return 1;
    }
    Z siguiente;
    const std::atomic<bool>* parar = ParadaDelHilo();
    if (parar == nullptr || fmpz_bits(z) < kBitsParables)
        fmpz_nextprime(siguiente, z, 0);
    else if (!SiguientePrimoParable(z, siguiente, parar))
        return 0;
    resultado = siguiente.str();
    return 1;
}

void FijaParadaDelHilo(const std::atomic<bool>* parar) { gParadaDelHilo = parar; }

const std::atomic<bool>* ParadaDelHilo() { return gParadaDelHilo; }

int RndPrimo(int16_t bits, std::string& resultado) {
    resultado.clear();
    if (bits < 2 || bits > 4000) return 0;
    Azar azar;
    resultado = bits <= kBitsPequenos ? PrimoPequeno(bits, azar) : PrimoGrande(bits, azar);
    return 1;
}

std::string ErrorDePrimesieve() {
    return Primesieve().biblioteca.Error();
}

int32_t ListPrimes(int32_t limite, std::vector<uint32_t>* primos, const std::atomic<bool>* parar) {
    if (primos) primos->clear();
    if (limite < 0 || limite > kLimiteMaximo) return -1;
    if (limite < 2) return 0;
    try {
        return primos ? ListaPrimos(uint64_t(limite), *primos, parar)
                      : CuentaPrimos(uint64_t(limite), parar);
    } catch (const std::exception&) {
        if (primos) primos->clear();
        return -1;
    }
}

int16_t Factors(const std::string& n, std::vector<std::string>& primos,
                std::vector<std::string>& exponentes, const std::atomic<bool>* parar) {
    primos.clear();
    exponentes.clear();
    Z z;
    if (!LeeEntero(n, z)) return 0;
    const Factorizacion f =
        FactorizaEntero(n, PresupuestoFactorizacion(), parar ? parar : ParadaDelHilo());
    for (const auto& [p, e] : f.factores) {
        primos.push_back(p);
        exponentes.push_back(std::to_string(e));
    }
    return f.completa ? 1 : 0;
}

int EulerFi(const std::string& n, std::string& resultado, const std::atomic<bool>* parar) {
    resultado.clear();
    Z z;
    if (!LeeEntero(n, z) || fmpz_sgn(z) <= 0) return 0;
    const Factorizacion f =
        FactorizaEntero(n, PresupuestoFactorizacion(), parar ? parar : ParadaDelHilo());
    if (!f.completa) return 0;
    Z fi(1), p, t;
    for (const auto& [texto, e] : f.factores) {
        fmpz_set_str(p, texto.c_str(), 10);
        fmpz_sub_ui(t, p, 1);
        fmpz_mul(fi, fi, t);
        fmpz_pow_ui(t, p, e - 1);
        fmpz_mul(fi, fi, t);
    }
    resultado = fi.str();
    return 1;
}

void FijaPresupuestoFactorizacion(double segundos) {
    if (std::isnan(segundos)) return;
    gPresupuesto.store(std::max(0.0, segundos));
}

double PresupuestoFactorizacion() {
    return gPresupuesto.load();
}
