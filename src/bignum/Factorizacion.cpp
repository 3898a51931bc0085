// The factorization engine: trial division, then for every composite piece perfect powers,
// Pollard rho, a size-bounded amount of ECM and finally the quadratic sieve, which runs in a
// child process (FLINT's sieve writes files into the current folder, reseeds rand() and
// cannot be interrupted; a child can be killed and its folder removed).
#include "bignum/Factorizacion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <flint/ulong_extras.h>

#include "bignum/Enteros.h"

extern char** environ;

namespace {

using Reloj = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Trial division covers the primes below 2^16 (there are 6542); four of them multiply into
// one word, so a single remainder of the big number serves four primes.
constexpr ulong kPrimosTentativa = 6542;
constexpr int kPrimosPorPalabra = 4;
// Primes up to this many digits are proven; larger ones are accepted on BPSW.
constexpr size_t kDigitosProbados = 300;
// Below this size the sieve is quick enough that ECM would only delay it.
constexpr int kDigitosSinEcm = 45;
// Share of the expected sieve time that ECM may spend looking for a small factor first.
constexpr double kParteEcm = 0.1;
// The child's output is a handful of factors; anything much larger is not our child.
constexpr size_t kSalidaMaxima = 1 << 20;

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
};

// Invariant: |n| = product of primos[i]^e * product of (pendientes and sinResolver)^veces, and
// no piece is divisible by a prime already found.
struct Trabajo {
    std::vector<std::pair<Z, uint64_t>> primos;
    std::vector<Pieza> pendientes;
    std::vector<Pieza> sinResolver;
    Limite limite;
    flint_rand_t azar;
};

Z DesdePalabra(ulong x) {
    Z z;
    fmpz_set_ui(z, x);
    return z;
}

int Digitos(const Z& z) {
    return int(fmpz_sizeinbase(z, 10));
}

void QuitaDePiezas(std::vector<Pieza>& piezas, const Z& p, uint64_t& exponente) {
    for (Pieza& pieza : piezas)
        if (const slong v = fmpz_remove(pieza.valor, pieza.valor, p); v > 0)
            exponente += uint64_t(v) * pieza.veces;
}

// Records a prime and divides it out of every piece still waiting.
void AnotaPrimo(Trabajo& t, const Z& p, uint64_t exponente) {
    QuitaDePiezas(t.pendientes, p, exponente);
    QuitaDePiezas(t.sinResolver, p, exponente);
    t.primos.emplace_back(p, exponente);
}

void DivisionTentativa(Trabajo& t, Z& n) {
    const ulong* primos = n_primes_arr_readonly(kPrimosTentativa);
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

// A piece that fits in a word: FLINT factors and proves it completely at once.
void FactorizaPalabra(Trabajo& t, ulong x, uint64_t veces) {
    n_factor_t f;
    n_factor_init(&f);
    n_factor(&f, x, 1);
    for (int i = 0; i < f.num; ++i) AnotaPrimo(t, DesdePalabra(f.p[i]), uint64_t(f.exp[i]) * veces);
}

// Splits `valor` into the given divisors and what is left, all as new pieces.
void Reparte(Trabajo& t, const Pieza& pieza, const std::vector<Z>& divisores) {
    Z resto = pieza.valor, g;
    for (const Z& d : divisores) {
        fmpz_gcd(g, d, resto);
        if (fmpz_is_one(g) || fmpz_equal(g, resto)) continue;
        fmpz_divexact(resto, resto, g);
        t.pendientes.push_back({g, pieza.veces, pieza.curvasEcm});
    }
    t.pendientes.push_back({resto, pieza.veces, pieza.curvasEcm});
}

// A few milliseconds of Brent's rho: it catches the factors just above trial division.
bool Rho(Trabajo& t, const Z& c, Z& factor) {
    if (!t.limite.cabe(0.25 * SegundosMr(Digitos(c)))) return false;
    const slong limbs = std::max<slong>(1, fmpz_size(c));
    const mp_limb_t iteraciones =
        mp_limb_t(std::clamp<slong>((1 << 18) / (limbs * limbs), 256, 1 << 14));
    Z copia = c;
    return fmpz_factor_pollard_brent(factor, t.azar, copia, 2, iteraciones) &&
           fmpz_cmp_ui(factor, 1) > 0 && fmpz_cmp(factor, c) < 0;
}

// Seconds the sieve needs for a number of this many digits on this machine's class of
// hardware: about 1 s at 60 digits and seven times more every ten digits.
double TiempoCriba(int digitos) {
    return std::pow(10.0, (digitos - 60) / 11.8);
}

// Whether the sieve might finish in the budget left, even if the estimate is four times too
// pessimistic; otherwise starting it would only keep the cores busy until the deadline.
bool CribaPosible(const Limite& limite, int digitos) {
    return limite.cabe(TiempoCriba(digitos) / 4);
}

struct NivelEcm {
    ulong b1;
    int curvas;
};

// The usual ECM levels: enough curves at each B1 to find most factors of 15, 20, 25, ... digits.
constexpr NivelEcm kNivelesEcm[] = {{2000, 25},       {11000, 90},     {50000, 300},
                                    {250000, 700},    {1000000, 1800}, {3000000, 5100},
                                    {11000000, 10600}};

bool Ecm(Trabajo& t, Pieza& pieza, Z& factor) {
    const Z& c = pieza.valor;
    const int digitos = Digitos(c);
    if (digitos < kDigitosSinEcm) return false;
    // When the sieve has no chance within the budget, ECM is all there is: it gets everything.
    const auto tope = CribaPosible(t.limite, digitos) ? Dentro(kParteEcm * TiempoCriba(digitos))
                                                      : Reloj::time_point::max();
    int indice = 0;
    for (const NivelEcm& nivel : kNivelesEcm)
        for (int curva = 0; curva < nivel.curvas; ++curva, ++indice) {
            if (indice < pieza.curvasEcm) continue;
            if (!t.limite.cabe(4 * SegundosMr(digitos)) || Reloj::now() >= tope) return false;
            pieza.curvasEcm = indice + 1;
            if (fmpz_factor_ecm(factor, 1, nivel.b1, 50 * nivel.b1, t.azar, c) &&
                fmpz_cmp_ui(factor, 1) > 0 && fmpz_cmp(factor, c) < 0)
                return true;
        }
    return false;
}

// Threads for the sieve, as measured with FLINT 2.9 on 15 cores: below 45 digits more threads
// only slow it down, from there the best count grows slowly, and its relation collection
// stops scaling at about eight threads until some 68 digits.
int HilosCriba(int digitos) {
    const int nucleos = int(std::max(1u, std::thread::hardware_concurrency()));
    if (digitos < 45) return 1;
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

void Recoge(pid_t pid) {
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
}

// Reads the child's output until it exits; false when it failed, flooded the pipe or had to
// be killed because the budget ran out or the caller stopped.
bool EsperaHija(pid_t pid, int tubo, const Limite& limite, std::string& salida) {
    bool abierto = true;
    for (;;) {
        if (limite.agotado() || salida.size() > kSalidaMaxima) {
            kill(pid, SIGKILL);
            Recoge(pid);
            return false;
        }
        if (abierto) {
            pollfd p{tubo, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            char bloque[4096];
            const ssize_t leidos = read(tubo, bloque, sizeof bloque);
            if (leidos > 0)
                salida.append(bloque, size_t(leidos));
            else if (leidos == 0 || (errno != EINTR && errno != EAGAIN))
                abierto = false;
            continue;
        }
        int estado = 0;
        const pid_t hecho = waitpid(pid, &estado, WNOHANG);
        if (hecho == pid) return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
        // With SIGCHLD ignored the child reaps itself and its status is lost: trust the output.
        if (hecho < 0 && errno == ECHILD) return !salida.empty();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

pid_t LanzaHija(const std::string& programa, const std::string& carpeta, int tubo,
                std::vector<std::string> argumentos) {
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&acciones, tubo, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    sigset_t senales;
    sigemptyset(&senales);
    posix_spawnattr_setsigmask(&atributos, &senales);
    sigaddset(&senales, SIGPIPE);
    posix_spawnattr_setsigdefault(&atributos, &senales);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (std::string& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool conRuta = programa.find('/') != std::string::npos;
    const int error =
        conRuta ? posix_spawn(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ)
                : posix_spawnp(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ);
    posix_spawnattr_destroy(&atributos);
    posix_spawn_file_actions_destroy(&acciones);
    return error == 0 ? pid : -1;
}

std::vector<Z> LeeFactores(const std::string& salida) {
    std::vector<Z> factores;
    size_t inicio = 0;
    while (inicio < salida.size()) {
        size_t fin = salida.find('\n', inicio);
        if (fin == std::string::npos) fin = salida.size();
        if (Z f; LeeEntero(std::string_view(salida).substr(inicio, fin - inicio), f))
            factores.push_back(std::move(f));
        inicio = fin + 1;
    }
    return factores;
}

// Runs the sieve on c in a child process inside a private temporary folder, which is removed
// afterwards whatever happened. Empty when the child could not run, failed or was stopped.
std::vector<Z> CribaEnHija(const Z& c, const Limite& limite) {
    const std::string programa = ProgramaCriba();
    if (programa.empty()) return {};
    std::error_code error;
    std::string plantilla = (fs::temp_directory_path(error) / "quelda-criba-XXXXXX").string();
    if (error || !mkdtemp(plantilla.data())) return {};
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0) {
        fs::remove_all(plantilla, error);
        return {};
    }
    const pid_t pid =
        LanzaHija(programa, plantilla, tubo[1],
                  {programa, "__criba", c.str(), std::to_string(HilosCriba(Digitos(c)))});
    close(tubo[1]);
    std::string salida;
    const bool bien = pid > 0 && EsperaHija(pid, tubo[0], limite, salida);
    close(tubo[0]);
    fs::remove_all(plantilla, error);
    return bien ? LeeFactores(salida) : std::vector<Z>{};
}

// A composite piece that is not a perfect power: the cheap methods first, then the sieve.
void Parte(Trabajo& t, Pieza pieza) {
    Z factor;
    if (Rho(t, pieza.valor, factor) || (!t.limite.agotado() && Ecm(t, pieza, factor))) {
        Reparte(t, pieza, {factor});
        return;
    }
    if (CribaPosible(t.limite, Digitos(pieza.valor)))
        if (const std::vector<Z> factores = CribaEnHija(pieza.valor, t.limite); !factores.empty()) {
            const size_t antes = t.pendientes.size();
            Reparte(t, pieza, factores);
            // Only the piece itself came back: the sieve found nothing useful.
            if (t.pendientes.size() > antes + 1) return;
            t.pendientes.pop_back();
        }
    t.sinResolver.push_back(std::move(pieza));
}

// 1: proven (or too large to prove and BPSW says prime), 0: composite, -1: undecided.
int Primalidad(const Z& c) {
    if (!fmpz_is_probabprime(c)) return 0;
    if (fmpz_sizeinbase(c, 10) > kDigitosProbados) return 1;
    const int r = fmpz_is_prime(c);
    return r == 1 ? 1 : (r == 0 ? 0 : -1);
}

void Procesa(Trabajo& t, Pieza pieza) {
    if (fmpz_is_one(pieza.valor)) return;
    if (fmpz_abs_fits_ui(pieza.valor)) {
        FactorizaPalabra(t, fmpz_get_ui(pieza.valor), pieza.veces);
        return;
    }
    if (!t.limite.cabe(SegundosPotencia(Digitos(pieza.valor)))) {
        t.sinResolver.push_back(std::move(pieza));
        return;
    }
    Z raiz;
    if (const int k = fmpz_is_perfect_power(raiz, pieza.valor); k > 1) {
        t.pendientes.push_back({raiz, pieza.veces * uint64_t(k), pieza.curvasEcm});
        return;
    }
    if (!t.limite.cabe(SegundosMr(Digitos(pieza.valor)))) {
        t.sinResolver.push_back(std::move(pieza));
        return;
    }
    switch (Primalidad(pieza.valor)) {
        case 1:
            AnotaPrimo(t, pieza.valor, pieza.veces);
            return;
        case -1:
            t.sinResolver.push_back(std::move(pieza));
            return;
        default:
            Parte(t, std::move(pieza));
    }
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

Factorizacion Resultado(Trabajo& t) {
    OrdenaPrimos(t.primos);
    Factorizacion r;
    for (const auto& [p, e] : t.primos) r.factores.emplace_back(p.str(), e);
    Z resto(1), potencia;
    for (const auto* piezas : {&t.pendientes, &t.sinResolver})
        for (const Pieza& pieza : *piezas) {
            fmpz_pow_ui(potencia, pieza.valor, pieza.veces);
            fmpz_mul(resto, resto, potencia);
        }
    if (!fmpz_is_one(resto)) {
        r.factores.emplace_back(resto.str(), 1);
        r.completa = false;
    }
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
    if (!LeeEntero(n, z)) return Factorizacion{{}, false};
    fmpz_abs(z, z);
    if (fmpz_cmp_ui(z, 2) < 0) return {};
    Trabajo t;
    t.limite = CreaLimite(presupuesto, parar);
    flint_randinit(t.azar);
    SiembraAzar(t.azar);
    DivisionTentativa(t, z);
    if (!fmpz_is_one(z)) t.pendientes.push_back({z, 1});
    while (!t.pendientes.empty() && !t.limite.agotado()) {
        Pieza pieza = std::move(t.pendientes.back());
        t.pendientes.pop_back();
        Procesa(t, std::move(pieza));
    }
    flint_randclear(t.azar);
    return Resultado(t);
}

void FijaProgramaCriba(const std::string& ruta) {
    std::lock_guard<std::mutex> cerrojo(gMutexPrograma);
    gPrograma = ruta;
}
