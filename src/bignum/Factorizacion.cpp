// The factorization engine. Trial division, then the open pieces one at a time, smallest
// first: perfect powers, primality, and by size either our own quadratic sieve at once (up to
// 45 digits) or Pollard rho, GMP-ECM on every core and then the quadratic sieve, ours
// in-process below 100 digits, FLINT's in a child process from there on. Every prime found is
// divided out of every piece at once, and pieces that share a factor are split by their gcd,
// so a piece set aside comes back as soon as anything about it changes, and what is left when
// the time runs out is exactly what nobody could split.
#include "bignum/Factorizacion.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <flint/ulong_extras.h>

#include "bignum/CribaCuadratica.h"
#include "bignum/CribaHija.h"
#include "bignum/Enteros.h"
#include "bignum/MotorEcm.h"
#include "bignum/PrimosPequenos.h"

namespace {

using Reloj = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Trial division covers the primes below 2^16 (there are 6542); four of them multiply into
// one word, so a single remainder of the big number serves four primes.
constexpr ulong kPrimosTentativa = kCuantosPrimosPequenos;
constexpr int kPrimosPorPalabra = 4;
// Primes up to this many digits are proven; larger ones are accepted on BPSW.
constexpr size_t kDigitosProbados = 300;
// Up to this size our sieve runs at once: it takes less than rho and ECM would spend looking
// for a small factor first.
constexpr int kDigitosSoloCriba = 45;
// From this size on FLINT's sieve runs in a child process (about as fast as ours there, where
// our dense linear algebra, which grows with the cube of the factor base, starts to tell);
// below it ours runs in-process. The variable QUELDA_CRIBA_HIJA_DESDE or
// FijaCifrasCribaHija moves the boundary (the tests of the child use it).
constexpr int kCifrasCribaHija = 100;
std::atomic<int> gCifrasCribaHija{[] {
    const char* v = std::getenv("QUELDA_CRIBA_HIJA_DESDE");
    const int c = v ? std::atoi(v) : 0;
    return c > 0 ? c : kCifrasCribaHija;
}()};

bool CribaPropia(int digitos) {
    return digitos < gCifrasCribaHija.load(std::memory_order_relaxed);
}
// Share of the expected sieve time that ECM may spend looking for a small factor first: a
// factor of up to some 20 digits, which it finds in a fraction of the sieve's time. Our sieve
// is fast enough that a larger share would mostly delay it on numbers without one.
constexpr double kParteEcm = 0.05;

// Now plus some seconds; beyond 30 years is as good as never and would overflow the clock.
Reloj::time_point Dentro(double segundos) {
    const std::chrono::duration<double> d(std::clamp(segundos, 0.0, 1e9));
    return Reloj::now() + std::chrono::duration_cast<Reloj::duration>(d);
}

// The caller's stop flag and the end of the budget, checked between the steps.
struct Limite {
    Reloj::time_point fin{};
    bool sinFin = false;
    const std::atomic<bool>* parar = nullptr;

    bool agotado() const {
        if (parar && parar->load(std::memory_order_relaxed)) return true;
        return !sinFin && Reloj::now() >= fin;
    }
    // Whether a step that cannot be interrupted and takes about `segundos` still fits.
    bool cabe(double segundos) const { return !agotado() && (sinFin || Dentro(segundos) <= fin); }
    // Seconds left (infinity without a deadline).
    double restante() const {
        if (sinFin) return std::numeric_limits<double>::infinity();
        return std::max(0.0, std::chrono::duration<double>(fin - Reloj::now()).count());
    }
};

// One Miller-Rabin round on a number of this many digits takes about 0.7 s at 5000 digits,
// growing with the power 2.5; it measures the steps that cannot be interrupted, so that a
// huge piece is left as it is instead of overrunning the budget by minutes.
double SegundosMr(int digitos) {
    return 0.7 * std::pow(digitos / 5000.0, 2.5);
}

// The perfect-power test cannot be interrupted either. It is quick on a number that is no
// power, but on a power with a large prime exponent it tries every prime exponent below that
// one: about 1.7 s at 68,000 digits, growing with the power 2.5 (a 900,000-digit power would
// take minutes).
double SegundosPotencia(int digitos) {
    return 2.5 * std::pow(digitos / 68000.0, 2.5);
}

Limite CreaLimite(double presupuesto, const std::atomic<bool>* parar) {
    Limite limite;
    limite.parar = parar;
    // NaN, infinity and absurdly long budgets mean no deadline at all.
    if (!(presupuesto < 1e9)) {
        limite.sinFin = true;
        return limite;
    }
    limite.fin = Dentro(presupuesto);
    return limite;
}

// A factor of |n| not yet split: the value and how many times it divides what is left.
struct Pieza {
    Z valor;
    uint64_t veces = 1;
    // ECM curves of the schedule already run on this piece or the one it came from: a part
    // of a number carries on where the curves on the whole left off.
    int curvasEcm = 0;
    // Nothing more to try on it as it is; it is looked at again once it changes.
    bool apartada = false;
};

// Invariant: |n| = product of primos[i]^e * product of abiertas^veces; the open pieces are
// pairwise coprime and none is divisible by a prime already found.
struct Trabajo {
    std::vector<std::pair<Z, uint64_t>> primos;
    std::vector<Pieza> abiertas;
    Limite limite;
    flint_rand_t azar;
    const AvisoFactorizacion* aviso = nullptr;
    // What failed on the way, for the user.
    std::string fallo;

    void Anuncia(const EtapaFactorizacion& etapa) const {
        if (aviso && *aviso) (*aviso)(etapa);
    }
    void Anuncia(EtapaFactorizacion::Fase fase, int cifras) const {
        EtapaFactorizacion etapa;
        etapa.fase = fase;
        etapa.cifras = cifras;
        Anuncia(etapa);
    }
};

thread_local const AvisoFactorizacion* tAviso = nullptr;
thread_local FinFactorizacion tUltima;

Z DesdePalabra(ulong x) {
    Z z;
    fmpz_set_ui(z, x);
    return z;
}

int Digitos(const Z& z) {
    return int(fmpz_sizeinbase(z, 10));
}

// The cores this process may run on (taskset and containers restrict them).
int Nucleos() {
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void DivisionTentativa(Trabajo& t, Z& n) {
    const auto& primos = kPrimosPequenos;
    for (ulong i = 0; i < kPrimosTentativa; i += kPrimosPorPalabra) {
        if (fmpz_abs_fits_ui(n) && fmpz_get_ui(n) / primos[i] < primos[i]) break;
        // A huge number takes a while, so the budget applies; a small one always gets through.
        if (i > 0 && i % 1024 == 0 && t.limite.agotado()) break;
        const ulong grupo = std::min<ulong>(kPrimosPorPalabra, kPrimosTentativa - i);
        ulong producto = 1;
        for (ulong k = 0; k < grupo; ++k) producto *= primos[i + k];
        const ulong resto = fmpz_fdiv_ui(n, producto);
        for (ulong k = 0; k < grupo; ++k) {
            if (resto % primos[i + k] != 0) continue;
            const Z p = DesdePalabra(primos[i + k]);
            t.primos.emplace_back(p, uint64_t(fmpz_remove(n, n, p)));
        }
    }
}

// Records a prime and divides it out of every open piece; a piece it divided is new work.
void AnotaPrimo(Trabajo& t, const Z& p, uint64_t exponente) {
    for (size_t i = 0; i < t.abiertas.size();) {
        Pieza& pieza = t.abiertas[i];
        if (const slong v = fmpz_remove(pieza.valor, pieza.valor, p); v > 0) {
            exponente += uint64_t(v) * pieza.veces;
            pieza.apartada = false;
        }
        if (fmpz_is_one(pieza.valor))
            t.abiertas.erase(t.abiertas.begin() + ptrdiff_t(i));
        else
            ++i;
    }
    t.primos.emplace_back(p, exponente);
}

// Adds a piece to the open ones: the primes already found are divided out of it, and where
// it shares a factor g with an open piece both are replaced by g and their parts prime to it.
// Each split lowers the product of the values, so this ends; the pieces stay pairwise coprime.
void Agrega(Trabajo& t, Pieza nueva) {
    std::vector<Pieza> cola;
    cola.push_back(std::move(nueva));
    Z g;
    while (!cola.empty()) {
        Pieza a = std::move(cola.back());
        cola.pop_back();
        for (auto& [p, e] : t.primos)
            if (const slong v = fmpz_remove(a.valor, a.valor, p); v > 0) e += uint64_t(v) * a.veces;
        if (fmpz_is_one(a.valor)) continue;
        bool partida = false;
        for (size_t i = 0; i < t.abiertas.size() && !partida; ++i) {
            Pieza& b = t.abiertas[i];
            fmpz_gcd(g, a.valor, b.valor);
            if (fmpz_is_one(g)) continue;
            partida = true;
            if (fmpz_equal(g, a.valor) && fmpz_equal(g, b.valor)) {
                b.veces += a.veces;
                break;
            }
            Pieza otra = std::move(b);
            t.abiertas.erase(t.abiertas.begin() + ptrdiff_t(i));
            const int curvas = std::min(a.curvasEcm, otra.curvasEcm);
            fmpz_divexact(a.valor, a.valor, g);
            fmpz_divexact(otra.valor, otra.valor, g);
            cola.push_back({g, a.veces + otra.veces, curvas});
            for (Pieza* resto : {&a, &otra})
                if (!fmpz_is_one(resto->valor))
                    cola.push_back({resto->valor, resto->veces, curvas});
        }
        if (!partida) t.abiertas.push_back(std::move(a));
    }
}

// Splits a piece by the given divisors into new pieces; false when none of them splits it.
bool Reparte(Trabajo& t, const Pieza& pieza, const std::vector<Z>& divisores) {
    Z resto = pieza.valor, g;
    std::vector<Z> partes;
    for (const Z& d : divisores) {
        fmpz_gcd(g, d, resto);
        if (fmpz_is_one(g) || fmpz_equal(g, resto)) continue;
        fmpz_divexact(resto, resto, g);
        partes.push_back(g);
    }
    if (partes.empty()) return false;
    partes.push_back(std::move(resto));
    for (Z& parte : partes) Agrega(t, {std::move(parte), pieza.veces, pieza.curvasEcm});
    return true;
}

// A piece that fits in a word: FLINT factors and proves it completely at once.
void FactorizaPalabra(Trabajo& t, ulong x, uint64_t veces) {
    n_factor_t f;
    n_factor_init(&f);
    n_factor(&f, x, 1);
    for (int i = 0; i < f.num; ++i) AnotaPrimo(t, DesdePalabra(f.p[i]), uint64_t(f.exp[i]) * veces);
}

// A few milliseconds of Brent's rho: it catches the factors just above trial division.
bool Rho(Trabajo& t, const Z& c, Z& factor) {
    if (!t.limite.cabe(0.25 * SegundosMr(Digitos(c)))) return false;
    t.Anuncia(EtapaFactorizacion::Fase::Rho, Digitos(c));
    const slong limbs = std::max<slong>(1, fmpz_size(c));
    const mp_limb_t iteraciones =
        mp_limb_t(std::clamp<slong>((1 << 18) / (limbs * limbs), 256, 1 << 14));
    Z copia = c;
    return fmpz_factor_pollard_brent(factor, t.azar, copia, 2, iteraciones) &&
           fmpz_cmp_ui(factor, 1) > 0 && fmpz_cmp(factor, c) < 0;
}

// The tests' own expected sieve time for every piece (0: the model below).
std::atomic<double> gTiempoCribaFijo{0};

// Seconds the sieve needs for a number of this many digits on this machine's class of
// hardware. Ours: about 1.5 s of CPU at 60 digits and nine times more every ten digits (11 s
// at 70, 100 s at 80), spread over the cores; its threads share the caches, so they scale as
// the cores to the power 0.8 (2 cores take 1.8 times less, 15 cores 8.8 times). FLINT's above
// its range: about 1 s at 60 digits and seven times more every ten digits.
double TiempoCriba(int digitos) {
    if (const double fijo = gTiempoCribaFijo.load(); fijo > 0) return fijo;
    if (CribaPropia(digitos))
        return 1.5 * std::pow(10.0, (digitos - 60) / 10.5) / std::pow(Nucleos(), 0.8);
    return std::pow(10.0, (digitos - 60) / 11.8);
}

// Threads for our sieve: on small numbers a thread's start costs about what it brings (below
// 33 digits the calling thread sieves alone).
int HilosCribaPropia(int digitos) {
    const int nucleos = Nucleos();
    if (digitos < 33) return 1;
    if (digitos < 38) return std::min(nucleos, 2);
    if (digitos < 45) return std::min(nucleos, 4);
    return nucleos;
}

// Threads for FLINT's sieve, as measured with FLINT 2.9 on 15 cores: from 50 digits the best
// count grows slowly, and its relation collection stops scaling at about eight threads until
// some 68 digits.
int HilosCriba(int digitos) {
    const int nucleos = Nucleos();
    if (digitos < 50) return std::min(nucleos, 2);
    if (digitos < 56) return std::min(nucleos, 4);
    if (digitos < 60) return std::min(nucleos, 6);
    if (digitos < 68) return std::min(nucleos, 8);
    return nucleos;
}

std::mutex gMutexPrograma;
std::string gPrograma;

// The child starts in a folder of its own, so a relative path is made absolute here; a bare
// name is looked up in PATH.
std::string Absoluta(const std::string& ruta) {
    if (ruta.find('/') == std::string::npos) return ruta;
    std::error_code error;
    const fs::path absoluta = fs::absolute(ruta, error);
    return error ? ruta : absoluta.string();
}

std::string ProgramaCriba() {
    {
        std::lock_guard<std::mutex> cerrojo(gMutexPrograma);
        if (!gPrograma.empty()) return Absoluta(gPrograma);
    }
    if (const char* entorno = std::getenv("QUELDA_NUM"); entorno && *entorno)
        return Absoluta(entorno);
    std::error_code error;
    const fs::path propio = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (propio.parent_path() / "quelda-num").string();
}

// Our sieve, in-process, with its progress told.
bool CribaNuestra(Trabajo& t, const Pieza& pieza, std::vector<Z>& divisores) {
    const int digitos = Digitos(pieza.valor);
    Z factor;
    const bool hallado = CribaCuadratica(
        pieza.valor, HilosCribaPropia(digitos), [&] { return !t.limite.agotado(); }, factor,
        [&](const AvanceCriba& a) {
            EtapaFactorizacion etapa;
            etapa.fase =
                a.algebra ? EtapaFactorizacion::Fase::Algebra : EtapaFactorizacion::Fase::Criba;
            etapa.cifras = digitos;
            etapa.relaciones = a.relaciones;
            etapa.necesarias = a.necesarias;
            t.Anuncia(etapa);
        });
    if (hallado) divisores = {factor};
    return hallado;
}

// The quadratic sieve that suits the piece's size, until it ends or the budget does. When
// FLINT's sieve cannot run in its child, ours takes the piece if it is within its range.
bool Criba(Trabajo& t, const Pieza& pieza, std::vector<Z>& divisores) {
    const int digitos = Digitos(pieza.valor);
    if (CribaPropia(digitos)) return CribaNuestra(t, pieza, divisores);
    t.Anuncia(EtapaFactorizacion::Fase::Criba, digitos);
    ResultadoCribaHija r = CribaEnHija(ProgramaCriba(), pieza.valor, HilosCriba(digitos),
                                       [&] { return !t.limite.agotado(); });
    if (!r.factores.empty()) {
        divisores = std::move(r.factores);
        return true;
    }
    if (r.fallo.empty()) return false;
    if (t.fallo.empty()) t.fallo = "la criba de FLINT no pudo hacerse: " + r.fallo;
    return digitos <= kCifrasMaximasCriba && CribaNuestra(t, pieza, divisores);
}

// Above that: ECM, then the sieve, decided again after each stage with the budget that is
// left (PlanEcmCriba), so that ECM never eats the time the sieve was counted on to have.
bool EcmYCriba(Trabajo& t, Pieza& pieza, std::vector<Z>& divisores) {
    const int digitos = Digitos(pieza.valor);
    const double tiempoCriba = TiempoCriba(digitos);
    double ecmHecho = 0;
    bool ecmAcabado = false;
    while (!t.limite.agotado()) {
        const PlanEcmCriba plan = PlanEcmCriba::Para(t.limite.restante(), tiempoCriba, ecmHecho);
        if (plan.segundosEcm > 0 && !ecmAcabado) {
            const auto inicio = Reloj::now();
            const auto tope = plan.criba ? Dentro(plan.segundosEcm) : Reloj::time_point::max();
            Z factor;
            bool parado = false;
            const bool hallado = EcmEnHilos(
                pieza.valor, pieza.curvasEcm, Nucleos(),
                [&] {
                    parado = !t.limite.cabe(4 * SegundosMr(digitos)) || Reloj::now() >= tope;
                    return !parado;
                },
                factor,
                [&](int hechas) {
                    const PuestoEcm puesto = PuestoDeCurvas(hechas);
                    EtapaFactorizacion etapa;
                    etapa.fase = EtapaFactorizacion::Fase::Ecm;
                    etapa.cifras = digitos;
                    etapa.curva = puesto.curva;
                    etapa.curvas = puesto.curvas;
                    etapa.b1 = puesto.b1;
                    t.Anuncia(etapa);
                });
            if (hallado) {
                divisores = {factor};
                return true;
            }
            ecmHecho += std::chrono::duration<double>(Reloj::now() - inicio).count();
            if (t.limite.agotado()) return false;
            // ECM ended its share with the sieve planned after it: the sieve follows, even
            // if the last curve took a few milliseconds to let go.
            if (parado && plan.criba) return Criba(t, pieza, divisores);
            // Otherwise the schedule ran out (nothing more to expect from ECM), and what is
            // left decides whether the sieve may still run.
            ecmAcabado = !parado;
            continue;
        }
        if (plan.criba) return Criba(t, pieza, divisores);
        if (ecmAcabado) return false;
    }
    return false;
}

// A composite piece that is not a perfect power. Small ones go to the sieve at once; above,
// rho catches the factors just above trial division before ECM starts.
void Parte(Trabajo& t, Pieza pieza) {
    std::vector<Z> divisores;
    bool hallado = false;
    if (Digitos(pieza.valor) <= kDigitosSoloCriba) {
        hallado = Criba(t, pieza, divisores);
    } else if (Z factor; Rho(t, pieza.valor, factor)) {
        divisores = {factor};
        hallado = true;
    } else if (!t.limite.agotado()) {
        hallado = EcmYCriba(t, pieza, divisores);
    }
    if (hallado && Reparte(t, pieza, divisores)) return;
    pieza.apartada = true;
    t.abiertas.push_back(std::move(pieza));
}

// 1: proven (or too large to prove and BPSW says prime), 0: composite, -1: undecided.
int Primalidad(const Z& c) {
    if (!fmpz_is_probabprime(c)) return 0;
    if (fmpz_sizeinbase(c, 10) > kDigitosProbados) return 1;
    const int r = fmpz_is_prime(c);
    return r == 1 ? 1 : (r == 0 ? 0 : -1);
}

void Aparta(Trabajo& t, Pieza pieza) {
    pieza.apartada = true;
    t.abiertas.push_back(std::move(pieza));
}

void Procesa(Trabajo& t, Pieza pieza) {
    if (fmpz_abs_fits_ui(pieza.valor)) {
        FactorizaPalabra(t, fmpz_get_ui(pieza.valor), pieza.veces);
        return;
    }
    if (!t.limite.cabe(SegundosPotencia(Digitos(pieza.valor)))) return Aparta(t, std::move(pieza));
    Z raiz;
    if (const int k = fmpz_is_perfect_power(raiz, pieza.valor); k > 1) {
        Agrega(t, {raiz, pieza.veces * uint64_t(k), pieza.curvasEcm});
        return;
    }
    if (!t.limite.cabe(SegundosMr(Digitos(pieza.valor)))) return Aparta(t, std::move(pieza));
    switch (Primalidad(pieza.valor)) {
        case 1:
            AnotaPrimo(t, pieza.valor, pieza.veces);
            return;
        case -1:
            return Aparta(t, std::move(pieza));
        default:
            Parte(t, std::move(pieza));
    }
}

// The smallest piece not set aside, or none.
std::optional<size_t> Siguiente(const Trabajo& t) {
    std::optional<size_t> menor;
    for (size_t i = 0; i < t.abiertas.size(); ++i)
        if (!t.abiertas[i].apartada &&
            (!menor || fmpz_cmp(t.abiertas[i].valor, t.abiertas[*menor].valor) < 0))
            menor = i;
    return menor;
}

void OrdenaPrimos(std::vector<std::pair<Z, uint64_t>>& primos) {
    std::sort(primos.begin(), primos.end(),
              [](const auto& a, const auto& b) { return fmpz_cmp(a.first, b.first) < 0; });
    std::vector<std::pair<Z, uint64_t>> unidos;
    for (auto& p : primos) {
        if (!unidos.empty() && fmpz_equal(unidos.back().first, p.first))
            unidos.back().second += p.second;
        else
            unidos.push_back(std::move(p));
    }
    primos = std::move(unidos);
}

FinFactorizacion Fin(const Trabajo& t, bool completa) {
    using Causa = FinFactorizacion::Causa;
    if (completa) return {Causa::Completa, t.fallo};
    if (t.limite.parar && t.limite.parar->load()) return {Causa::Parada, t.fallo};
    if (!t.fallo.empty()) return {Causa::Fallo, t.fallo};
    return {Causa::Presupuesto, {}};
}

Factorizacion Resultado(Trabajo& t) {
    OrdenaPrimos(t.primos);
    Factorizacion r;
    for (const auto& [p, e] : t.primos) r.factores.emplace_back(p.str(), e);
    Z resto(1), potencia;
    for (const Pieza& pieza : t.abiertas) {
        fmpz_pow_ui(potencia, pieza.valor, pieza.veces);
        fmpz_mul(resto, resto, potencia);
    }
    if (!fmpz_is_one(resto)) {
        r.factores.emplace_back(resto.str(), 1);
        r.completa = false;
    }
    r.fin = Fin(t, r.completa);
    return r;
}

void SiembraAzar(flint_rand_t azar) {
    std::random_device dispositivo;
    const auto ahora = uint64_t(Reloj::now().time_since_epoch().count());
    flint_randseed(azar, (uint64_t(dispositivo()) << 32 | dispositivo()) ^ ahora,
                   uint64_t(dispositivo()) << 32 | dispositivo());
}

}  // namespace

Factorizacion FactorizaEntero(const std::string& n, double presupuesto,
                              const std::atomic<bool>* parar) {
    Z z;
    if (!LeeEntero(n, z)) {
        tUltima = {FinFactorizacion::Causa::Fallo, "no es un número entero"};
        return Factorizacion{{}, false, tUltima};
    }
    fmpz_abs(z, z);
    Trabajo t;
    t.aviso = tAviso;
    t.limite = CreaLimite(presupuesto, parar);
    const int cifras = Digitos(z);
    t.Anuncia(EtapaFactorizacion::Fase::Division, cifras);
    flint_randinit(t.azar);
    SiembraAzar(t.azar);
    if (fmpz_cmp_ui(z, 2) >= 0) DivisionTentativa(t, z);
    if (fmpz_cmp_ui(z, 1) > 0) t.abiertas.push_back({z, 1});
    while (!t.limite.agotado()) {
        const std::optional<size_t> i = Siguiente(t);
        if (!i) break;
        Pieza pieza = std::move(t.abiertas[*i]);
        t.abiertas.erase(t.abiertas.begin() + ptrdiff_t(*i));
        Procesa(t, std::move(pieza));
    }
    flint_randclear(t.azar);
    Factorizacion r = Resultado(t);
    tUltima = r.fin;
    EtapaFactorizacion etapa;
    etapa.fase = EtapaFactorizacion::Fase::Resultado;
    etapa.cifras = cifras;
    etapa.completa = r.completa;
    t.Anuncia(etapa);
    return r;
}

void FijaAvisoDelHilo(const AvisoFactorizacion* aviso) {
    tAviso = aviso;
}

FinFactorizacion UltimaFactorizacion() {
    return tUltima;
}

PlanEcmCriba PlanEcmCriba::Para(double restante, double tiempoCriba, double ecmHecho) {
    constexpr double kFraccionPosible = 0.25;
    const double minimo = kFraccionPosible * tiempoCriba;
    if (!(restante >= minimo)) return {std::max(0.0, restante), false};
    const double ecm = std::min(kParteEcm * tiempoCriba - ecmHecho, restante - minimo);
    return {std::max(0.0, ecm), true};
}

void FijaTiempoCribaEsperado(double segundos) {
    gTiempoCribaFijo = segundos > 0 ? segundos : 0;
}

void FijaCifrasCribaHija(int cifras) {
    gCifrasCribaHija = cifras > 0 ? cifras : kCifrasCribaHija;
}

void FijaProgramaCriba(const std::string& ruta) {
    std::lock_guard<std::mutex> cerrojo(gMutexPrograma);
    gPrograma = ruta;
}
