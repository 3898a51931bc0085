// The tuning program of our quadratic sieve: it times the sieve alone on random semiprimes of
// a fixed seed (CPU time of one thread, and wall time), and derives the parameters of a size
// from measurements, one parameter at a time around the table's row.
//
//   build/bench/ajuste_criba tiempos D... [--numeros K] [--hilos H] [--dobles X]
//   build/bench/ajuste_criba ajusta D... [--numeros K]
//
// `tiempos` prints, per size, the median CPU and wall seconds of K semiprimes (5) with H
// threads (1); --dobles sets the table's share of two large primes for every size (0: none).
// `ajusta` starts from the table's row for D digits and tries each parameter a
// step up and down, keeping what lowers the total CPU time of the K semiprimes, until no step
// helps; it prints the row to enter in the table (CribaBase.cpp).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "bignum/BigNum.h"
#include "bignum/CribaBase.h"
#include "bignum/CribaCuadratica.h"

namespace {

// Two primes of d/2 digits each (of about equal size), from the seed.
std::vector<Z> Semiprimos(int digitos, int cuantos) {
    std::mt19937_64 azar(uint64_t(digitos) * 7919 + 1);
    const auto primoDe = [&](int cifras) {
        std::string t(1, char('1' + azar() % 9)), p;
        while (int(t.size()) < cifras) t += char('0' + azar() % 10);
        NextPrime(t, p);
        Z z;
        LeeEntero(p, z);
        return z;
    };
    std::vector<Z> numeros;
    while (int(numeros.size()) < cuantos) {
        Z n;
        fmpz_mul(n, primoDe(digitos / 2), primoDe(digitos - digitos / 2));
        if (int(fmpz_sizeinbase(n, 10)) == digitos) numeros.push_back(n);
    }
    return numeros;
}

// The CPU seconds of the whole process, all its threads (glibc's clock() counts them all).
double CpuProceso() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

struct Medida {
    double cpu = 0, pared = 0;
};

// One sieve: its CPU seconds (all its threads) and wall seconds; exits on a failure.
Medida Mide(const Z& n, int hilos) {
    const double c0 = CpuProceso();
    const auto p0 = std::chrono::steady_clock::now();
    Z factor;
    if (!CribaCuadratica(
            n, hilos, [] { return true; }, factor) ||
        !fmpz_divisible(n, factor)) {
        std::fprintf(stderr, "ajuste_criba: the sieve failed on %s\n", n.str().c_str());
        std::exit(1);
    }
    return {CpuProceso() - c0,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - p0).count()};
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

ParametrosCriba gProbados;
double gBitsProbados = 0;
ParametrosCriba Probados(double bits) {
    // The row under trial for its own size; the table elsewhere.
    if (std::fabs(bits - gBitsProbados) < 12) return gProbados;
    FijaParametrosCriba(nullptr);
    const ParametrosCriba p = ParametrosPara(bits);
    FijaParametrosCriba(Probados);
    return p;
}

// --dobles X: every size with the table's row, two large primes allowed as X says.
double gDobles = -1;
ParametrosCriba ConDobles(double bits) {
    FijaParametrosCriba(nullptr);
    ParametrosCriba p = ParametrosPara(bits);
    FijaParametrosCriba(ConDobles);
    p.dobles = gDobles;
    return p;
}

double TotalCpu(const std::vector<Z>& numeros) {
    double total = 0;
    for (const Z& n : numeros) total += Mide(n, 1).cpu;
    return total;
}

void Ajusta(int digitos, int cuantos) {
    const std::vector<Z> numeros = Semiprimos(digitos, cuantos);
    Z kn;
    fmpz_mul_ui(kn, numeros[0], Multiplicador(numeros[0]));
    gBitsProbados = double(fmpz_bits(kn));
    ParametrosCriba mejor = ParametrosPara(gBitsProbados);
    FijaParametrosCriba(Probados);
    gProbados = mejor;
    double mejorCpu = TotalCpu(numeros);
    std::printf("%d digits (%.0f bits): start %.3f s\n", digitos, gBitsProbados, mejorCpu);
    struct Paso {
        double ParametrosCriba::*campo;
        double factor, suma;
        const char* nombre;
    };
    const Paso pasos[] = {
        {&ParametrosCriba::primos, 1.15, 0, "primos"},
        {&ParametrosCriba::primos, 1 / 1.15, 0, "primos"},
        {&ParametrosCriba::grande, 1.5, 0, "grande"},
        {&ParametrosCriba::grande, 1 / 1.5, 0, "grande"},
        {&ParametrosCriba::holgura, 1, 0.5, "holgura"},
        {&ParametrosCriba::holgura, 1, -0.5, "holgura"},
    };
    for (bool mejora = true; mejora;) {
        mejora = false;
        for (const Paso& paso : pasos) {
            gProbados = mejor;
            gProbados.*paso.campo = gProbados.*paso.campo * paso.factor + paso.suma;
            const double cpu = TotalCpu(numeros);
            std::printf("  %s %.2f: %.3f s\n", paso.nombre, gProbados.*paso.campo, cpu);
            if (cpu < 0.97 * mejorCpu) {
                mejor = gProbados;
                mejorCpu = cpu;
                mejora = true;
            }
        }
    }
    FijaParametrosCriba(nullptr);
    std::printf("row: {%.0f, %.0f, %.2f, %.0f, %.1f}  (%.3f s)\n", gBitsProbados, mejor.primos,
                mejor.parteBloque, mejor.grande, mejor.holgura, mejorCpu);
}

void Tiempos(int digitos, int cuantos, int hilos) {
    std::vector<double> cpu, pared;
    for (const Z& n : Semiprimos(digitos, cuantos)) {
        const Medida m = Mide(n, hilos);
        cpu.push_back(m.cpu);
        pared.push_back(m.pared);
    }
    std::printf("%d digits, %d threads: CPU %.3f s, wall %.3f s (median of %d)\n", digitos, hilos,
                Mediana(cpu), Mediana(pared), cuantos);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "tiempos") != 0 && std::strcmp(argv[1], "ajusta") != 0)) {
        std::fprintf(stderr, "uso: ajuste_criba tiempos|ajusta D... [--numeros K] [--hilos H]\n");
        return 2;
    }
    InitBigNum(100);
    int cuantos = 5, hilos = 1;
    std::vector<int> tamanos;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--numeros") == 0 && i + 1 < argc)
            cuantos = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--hilos") == 0 && i + 1 < argc)
            hilos = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--dobles") == 0 && i + 1 < argc)
            gDobles = std::atof(argv[++i]);
        else
            tamanos.push_back(std::atoi(argv[i]));
    }
    if (gDobles >= 0) FijaParametrosCriba(ConDobles);
    for (const int d : tamanos) {
        if (d < 20 || d > kCifrasMaximasCriba) continue;
        if (std::strcmp(argv[1], "ajusta") == 0)
            Ajusta(d, cuantos);
        else
            Tiempos(d, cuantos, hilos);
    }
    EndBigNum();
    return 0;
}
