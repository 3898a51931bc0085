#pragma once
// The big-number library. Numbers cross as decimal text in single-byte (Windows-1252)
// characters, optionally signed; rational values are written "p/q" in lowest terms with the
// sign in front ("-3/4"), integers without "/". A "flag" is non-zero on success. Results are
// never truncated. No input crashes the library, overflows its stack or exhausts memory:
// nesting is bounded and a result of more than 1,000,000 decimal digits fails.
//
// The library may be called from several threads at once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Must precede every other call. The precision is the number of digits after the point that
// ToDecimal writes (a value below 1 means 1).
void InitBigNum(int32_t precision);
void EndBigNum();
// Frees what the library keeps for the calling thread; a worker thread that called it ends
// with this.
void FinHiloBigNum();

// Expression evaluators (grammar in README.md). ZEval works on integers ('/' rounds towards
// minus infinity); QEval on exact rationals (decimal fractions with ',' or '.' allowed).
int ZEval(const std::string& expresion, std::string& resultado);
int32_t QEval(const std::string& expresion, std::string& resultado);

// Compares two numbers (integers, "p/q" or decimal fractions): 2 when b > a, 1 when a > b,
// 0 when they are equal or either is not a number.
int16_t BMax(const std::string& a, const std::string& b);

// The decimal expansion of x (a QEval result) with '.' and at most `precision` digits after
// the point, rounded half to even; exact decimals without trailing zeros; "0.25", "-0.25".
int ToDecimal(const std::string& x, std::string& resultado);

// The stop flag of the calling thread (nullptr: none). Long calls made on this thread without
// a flag of their own see it: IsPrime and NextPrime of large numbers, Factors, EulerFi and
// Fi() inside an expression end early once it is set (a stopped call fails).
void FijaParadaDelHilo(const std::atomic<bool>* parar);
const std::atomic<bool>* ParadaDelHilo();

// -1 (all bits set) when n is a (BPSW probable) prime, 0 otherwise (also for a non-integer).
int IsPrime(const std::string& n);
// Size of |n| in bits; 0 for 0 and for a non-number.
int32_t NumBits(const std::string& n);
// The smallest prime above n (2 for n < 2); empty text and 0 for a non-number.
int NextPrime(const std::string& n, std::string& resultado);
// A random prime of exactly `bits` bits (top bit set) for 2 ≤ bits ≤ 4000; fails otherwise.
int RndPrimo(int16_t bits, std::string& resultado);
// The number of primes up to limit (0 ≤ limit ≤ 2^31 − 1; −1 outside, and −1 when primesieve
// fails or cannot be loaded) and, when `primos` is given, the primes themselves in ascending
// order. A set stop flag ends the listing early (the count is then that of what was listed).
int32_t ListPrimes(int32_t limite, std::vector<uint32_t>* primos = nullptr,
                   const std::atomic<bool>* parar = nullptr);
// primesieve is loaded on the first listing: why it cannot be (the loader's message), or the
// empty text when it is there.
std::string ErrorDePrimesieve();

// Factorization: the distinct primes of |n| ascending with their exponents (decimal texts).
// Result 1: complete (every prime proven up to 300 digits; larger ones pass BPSW). Result 0:
// the effort budget ran out or `parar` was set, and the last entry is the composite or
// unproven cofactor with exponent 1. n < 2: empty lists, result 1. A non-integer: empty lists,
// result 0.
int16_t Factors(const std::string& n, std::vector<std::string>& primos,
                std::vector<std::string>& exponentes, const std::atomic<bool>* parar = nullptr);
// Euler's φ(n) for n ≥ 1; needs a complete factorization within the budget; fails otherwise.
int EulerFi(const std::string& n, std::string& resultado, const std::atomic<bool>* parar = nullptr);
// What the factorization engine is doing (Factors, EulerFi, Fi()), told while it works to
// the notice given for the calling thread. `cifras` is the size of the piece at hand (of n
// for trial division and for the result).
struct EtapaFactorizacion {
    enum class Fase { Division, Rho, Ecm, Criba, Algebra, Resultado };
    Fase fase = Fase::Division;
    int cifras = 0;
    // ECM: `curva` curves of the `curvas` of the level with bound `b1` are done.
    int curva = 0, curvas = 0;
    double b1 = 0;
    // The sieve: relations found of those needed (0 of 0 for FLINT's sieve, which tells
    // nothing until it ends).
    int relaciones = 0, necesarias = 0;
    // The result: whether the factorization is complete.
    bool completa = false;
};
using AvisoFactorizacion = std::function<void(const EtapaFactorizacion&)>;
// The notice of the calling thread (nullptr: none). It is called on that thread, at every
// change of stage and whenever a count changes (up to a few hundred times a second, so it
// must be cheap and throttle what it shows); the last call of a factorization is its result.
void FijaAvisoDelHilo(const AvisoFactorizacion* aviso);

// How the last factorization on the calling thread ended. `motivo` says, for the user, what
// failed (empty when nothing did): with Fallo it is why the run is incomplete; a complete run
// may carry it too when another way made up for what failed.
struct FinFactorizacion {
    enum class Causa { Completa, Presupuesto, Parada, Fallo };
    Causa causa = Causa::Completa;
    std::string motivo;
};
FinFactorizacion UltimaFactorizacion();

// The effort budget in seconds shared by Factors, EulerFi and Fi() in expressions (default 60).
void FijaPresupuestoFactorizacion(double segundos);
double PresupuestoFactorizacion();
// For a program that may be ended by SIGTERM, SIGHUP or SIGINT while the factorization's
// sieve child runs: the child's process group is killed, its temporary folder removed, and
// the program then ends by that signal as it would have without the handler (at once when no
// child runs).
void TerminaConLaCribaAnteSenales();

// The inverse of a modulo m in [0, m), or the empty text when none exists.
int InvMod(const std::string& a, const std::string& m, std::string& resultado);
// n in base 2..36 (digits 0-9 then A-Z); fails outside.
int ToBasis(int32_t base, const std::string& n, std::string& resultado);
// gcd(a, b) ≥ 0.
int BMcd(const std::string& a, const std::string& b, std::string& resultado);
// a^e mod m in [0, m); fails for m ≤ 0; a negative e uses the inverse when it exists.
int PowMod(const std::string& a, const std::string& e, const std::string& m,
           std::string& resultado);
// x, y and g ≥ 0 with x·a + y·b = g.
int BExMcd(const std::string& a, const std::string& b, std::string& x, std::string& y,
           std::string& g);
// The least non-negative remainder of a modulo m; fails for m = 0.
int BMod(const std::string& a, const std::string& m, std::string& resultado);
// The solution in [0, M) of x ≡ residuos[i] (mod modulos[i]); the moduli must be positive and
// pairwise coprime, the arrays of equal length ≥ 1; fails otherwise.
int CRT(const std::vector<std::string>& residuos, const std::vector<std::string>& modulos,
        std::string& resultado);
// -1 when every character is a printable Windows-1252 character, a tab, a CR or a LF; else 0.
int IsText(const std::string& texto);
