/*
 * Checks a segmented prime sieve and a trial factorizer against known answers. The sieve's output
 * is compared with that of a plain sieve kept here as a reference, and with known counts. Both
 * engines can be stopped from outside, the sieve by its callback's return value and the factorizer
 * by an atomic flag, and each has a test for what it has found by then.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <vector>

#include "lessons/primes/CribaSeisK.h"
#include "lessons/primes/FactorizaIngenuo.h"

namespace {

std::vector<int64_t> PrimosHasta(int64_t n) {
    // At least two slots, so n = -3 asks for 2 and never turns a negative size into a huge
    // unsigned one.
    std::vector<bool> compuesto(size_t(std::max<int64_t>(n + 1, 2)));
    std::vector<int64_t> primos;
    for (int64_t i = 2; i <= n; ++i) {
        if (compuesto[size_t(i)]) continue;
        primos.push_back(i);
        // Multiples below i * i have a smaller prime factor and are already marked.
        for (int64_t j = i * i; j <= n; j += i) compuesto[size_t(j)] = true;
    }
    return primos;
}

std::vector<int64_t> Criba(int64_t n) {
    CribaSeisK criba;
    criba.Criba(
        n, [] {}, [](int) { return true; });
    return criba.Elementos();
}

}  // namespace

// The batch edges (2000 candidates, about 6000 numbers) are where a segmented sieve slips:
// maxima around them and well past several batches.
TEST(CribaSeisK, CoincideConLaCribaClasica) {
    for (int64_t n :
         {-3, 0, 1, 2, 3, 4, 5, 6, 25, 49, 5999, 6000, 6001, 6005, 12007, 65000, 250000})
        EXPECT_EQ(Criba(n), PrimosHasta(n)) << "n = " << n;
}

TEST(CribaSeisK, SesentaYCincoMil) {
    const auto primos = Criba(65000);
    ASSERT_EQ(primos.size(), 6493u);
    EXPECT_EQ(primos.back(), 64997);
}

TEST(CribaSeisK, SeDetieneCuandoSeLePide) {
    CribaSeisK criba;
    int llamadas = 0;
    criba.Criba(
        1000000, [] {},
        [&](int porcentaje) {
            EXPECT_GE(porcentaje, 0);
            EXPECT_LE(porcentaje, 100);
            // The tenth call returns false, so a count of exactly 10 proves that no call follows
            // the refusal.
            return ++llamadas < 10;
        });
    EXPECT_EQ(llamadas, 10);
    // Stopped inside the first batch: nothing beyond 6000-odd was offered.
    EXPECT_LT(criba.Elementos().back(), 6010);
}

namespace {

struct Caso {
    int64_t n;
    std::vector<std::pair<int64_t, int>> factores;
};

std::vector<std::pair<int64_t, int>> Ingenuo(int64_t n) {
    const std::atomic<bool> parar{false};
    std::vector<std::pair<int64_t, int>> r;
    const auto lista = FactorizaIngenuo(Moneda::DesdeEntero(n), parar);
    for (const auto& f : *lista) r.emplace_back(f->Primo.ParteEntera(), f->exponente);
    return r;
}

}  // namespace

TEST(FactorizaIngenuo, Casos) {
    const std::vector<Caso> casos = {
        {360, {{2, 3}, {3, 2}, {5, 1}}}, {49, {{7, 2}}}, {1, {}}, {0, {}}, {-12, {}}, {2, {{2, 1}}},
        {1000000007, {{1000000007, 1}}},
    };
    for (const Caso& c : casos) EXPECT_EQ(Ingenuo(c.n), c.factores) << "n = " << c.n;
}

TEST(FactorizaIngenuo, ParadaDevuelveLoHallado) {
    // Raised before the start, so even 360 yields an empty list and not a null one.
    const std::atomic<bool> parar{true};
    EXPECT_EQ(FactorizaIngenuo(Moneda(360), parar)->Count(), 0);
}
