// Benchmarks of the big-number library: expressions, decimals, primality, modular powers,
// factorization and prime lists. The factorization engine starts quelda-num for its quadratic
// sieve: run with QUELDA_NUM=build/bin/quelda-num, or let the program fall back on the
// quelda-num of its own build folder (../bin beside this executable).
//
//   build/bench/bench_bignum [--benchmark_filter=REGEX]
//
// BM_ListPrimes reports the process's peak resident memory so far in the counter pico_MB;
// bench/compare.sh runs BM_ListPrimes/2147483647 alone to read the peak of that listing.
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bignum/BigNum.h"

namespace {

// Decimal digits from a fixed seed, so that every run works on the same numbers.
std::string Digitos(size_t cuantos, uint64_t semilla) {
    std::mt19937_64 azar(semilla);
    std::string digitos;
    for (size_t i = 0; i < cuantos; ++i) digitos += char('0' + azar() % 10);
    return digitos;
}

// A sum of `terminos` 30-digit numbers: a long expression of cheap operations.
std::string SumaLarga(int terminos) {
    std::string suma = Digitos(30, 1);
    for (int i = 1; i < terminos; ++i) suma += " + " + Digitos(30, 1 + i);
    return suma;
}

// 1/1 + 1/2 + ... + 1/n: every step changes the denominator, so each sum reduces a fraction.
std::string Armonica(int n) {
    std::string suma = "1";
    for (int i = 2; i <= n; ++i) suma += "+1/" + std::to_string(i);
    return suma;
}

// 2^(bits-1) plus a fixed number of about bits - 20 bits: exactly `bits` bits, with the last
// digit chosen (odd for a modulus, say).
std::string NumeroDeBits(int bits, uint64_t semilla, char ultimo) {
    std::string cola = Digitos(size_t(bits * 3 / 10 - 6), semilla);
    cola.back() = ultimo;
    std::string n;
    ZEval("2^" + std::to_string(bits - 1) + " + " + cola, n);
    return n;
}

void BM_ZEval(benchmark::State& state, const std::string& expresion) {
    std::string resultado;
    for (auto _ : state) {
        if (!ZEval(expresion, resultado)) state.SkipWithError("ZEval failed");
    }
}
BENCHMARK_CAPTURE(BM_ZEval, suma_larga, SumaLarga(10000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZEval, potencia, std::string("3^100000"))->Unit(benchmark::kMillisecond);

void BM_QEval(benchmark::State& state, const std::string& expresion) {
    std::string resultado;
    for (auto _ : state) {
        if (!QEval(expresion, resultado)) state.SkipWithError("QEval failed");
    }
}
BENCHMARK_CAPTURE(BM_QEval, suma_larga, SumaLarga(10000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QEval, potencia, std::string("3^100000"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QEval, armonica, Armonica(1000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QEval, racional, std::string("(2/3)^500 * (5/7)^300 - (11/13)^200 / 17"))
    ->Unit(benchmark::kMillisecond);

// The precision is the argument; a harmonic number has a long non-terminating expansion.
void BM_ToDecimal(benchmark::State& state) {
    std::string x, resultado;
    QEval(Armonica(300), x);
    InitBigNum(int32_t(state.range(0)));
    for (auto _ : state) {
        if (!ToDecimal(x, resultado)) state.SkipWithError("ToDecimal failed");
    }
    InitBigNum(100);
}
BENCHMARK(BM_ToDecimal)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_IsPrime(benchmark::State& state) {
    std::string p;
    NextPrime(NumeroDeBits(1000, 7, '0'), p);
    if (NumBits(p) != 1000) state.SkipWithError("no 1000-bit prime to test");
    for (auto _ : state) {
        if (!IsPrime(p)) state.SkipWithError("IsPrime rejected a prime");
    }
}
BENCHMARK(BM_IsPrime)->Unit(benchmark::kMicrosecond);

void BM_PowMod(benchmark::State& state) {
    const std::string a = NumeroDeBits(2048, 11, '3'), e = NumeroDeBits(2048, 12, '5');
    const std::string m = NumeroDeBits(2048, 13, '7');
    std::string resultado;
    for (auto _ : state) {
        if (!PowMod(a, e, m, resultado)) state.SkipWithError("PowMod failed");
    }
}
BENCHMARK(BM_PowMod)->Unit(benchmark::kMillisecond);

// Semiprimes of two equal-size primes (from gp's randomprime with fixed seeds).
void BM_Factors(benchmark::State& state, const std::string& n) {
    std::vector<std::string> primos, exponentes;
    for (auto _ : state) {
        if (Factors(n, primos, exponentes) != 1 || primos.size() != 2)
            state.SkipWithError("Factors did not split the semiprime");
    }
}
BENCHMARK_CAPTURE(BM_Factors, digitos30, std::string("576406117025780281266459986347"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Factors, digitos40, std::string("4535863838851272053676544939675666283389"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double PicoMemoriaMB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;  // Linux gives kilobytes
}

// The listing into memory alone: each iteration starts from a fresh vector (released outside
// the timing), so the page faults of filling it count and its release does not.
void BM_ListPrimes(benchmark::State& state) {
    static const std::map<int64_t, int32_t> kCuentas = {{100000000, 5761455},
                                                        {2147483647, 105097565}};
    const auto limite = int32_t(state.range(0));
    std::vector<uint32_t> primos;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uint32_t>().swap(primos);
        state.ResumeTiming();
        const int32_t cuenta = ListPrimes(limite, &primos);
        if (cuenta != kCuentas.at(limite) || primos.size() != size_t(cuenta))
            state.SkipWithError("ListPrimes gave a wrong count");
    }
    state.counters["primos"] = double(primos.size());
    state.counters["pico_MB"] = PicoMemoriaMB();
}
BENCHMARK(BM_ListPrimes)->Arg(100000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListPrimes)
    ->Arg(2147483647)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The factorization engine starts its child in a folder of its own, so a relative QUELDA_NUM
// would not be found there: it is made absolute. Without QUELDA_NUM, the quelda-num of this
// build folder is used when there is one.
void ApuntaQueldaNum() {
    std::error_code error;
    if (const char* dado = std::getenv("QUELDA_NUM"); dado && *dado) {
        setenv("QUELDA_NUM", std::filesystem::absolute(dado, error).c_str(), 1);
        return;
    }
    const auto propio = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto hermano = propio.parent_path().parent_path() / "bin" / "quelda-num";
    if (!error && std::filesystem::exists(hermano, error)) {
        setenv("QUELDA_NUM", hermano.c_str(), 1);
        return;
    }
    std::fputs("bench_bignum: QUELDA_NUM is not set and no ../bin/quelda-num was found\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    ApuntaQueldaNum();
    InitBigNum(100);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndBigNum();
    return 0;
}
