/*
 * Covers primality over decimal text: testing, the next prime, random primes of a given size and
 * lists up to a limit. The fixture starts and ends the library around each test. The second half
 * works on FLINT integers and compares the interruptible versions with FLINT's own answers. A stop
 * reaches the code in two ways: as a pointer passed to the call, or as one registered with
 * FijaParadaDelHilo, which IsPrime and NextPrime then obey. Stopped work returns a partial list or
 * the same 0 as a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bignum/BigNum.h"

namespace {

// nextprime(10^299): the smallest prime of 300 digits; the same text + 2 is composite.
std::string Primo300(int ultimo = 669) {
    // The length is 1 + 296 + 3 = 300, so ultimo must have three digits.
    return "1" + std::string(296, '0') + std::to_string(ultimo);
}

class Primos : public testing::Test {
protected:
    void SetUp() override { InitBigNum(100); }
    void TearDown() override { EndBigNum(); }
};

TEST_F(Primos, IsPrimeDistingueProbablesPrimosDeCompuestosYDeTextosQueNoSonEnteros) {
    struct Caso {
        std::string n;
        int esperado;
    };
    // A probable prime gives -1. Composites and unreadable text both give 0, so the result alone
    // does not tell them apart.
    const Caso casos[] = {
        {"2", -1},
        {"3", -1},
        {"4", 0},
        {"1", 0},
        {"0", 0},
        {"-7", 0},
        // Carmichael number; strong pseudoprime to base 2 (2047 = 23 · 89).
        {"561", 0},
        {"2047", 0},
        {"18446744073709551557", -1},  // largest prime below 2^64
        {"18446744073709551617", 0},   // 2^64 + 1
        {Primo300(), -1},
        {Primo300(671), 0},
        {"12a", 0},
        {"", 0},
        {"-", 0},
        {"1 7", 0},
        // The strict reader ignores blanks around the number, so this is 17.
        {" 17 ", -1},
    };
    for (const Caso& c : casos) EXPECT_EQ(IsPrime(c.n), c.esperado) << '"' << c.n << '"';
}

TEST_F(Primos, NextPrimeEsElPrimoSiguienteEstricto) {
    struct Caso {
        std::string n;
        std::optional<std::string> esperado;
    };
    const Caso casos[] = {
        {"-5", "2"},
        {"1", "2"},
        {"2", "3"},
        {"13", "17"},
        {"100000000000000000000", "100000000000000000039"},
        {"100000000000000000039", "100000000000000000129"},
        {"garbage", std::nullopt},
        {"", std::nullopt},
        {"3/2", std::nullopt},
    };
    for (const Caso& c : casos) {
        // The marker proves that a failed call empties the output instead of leaving it alone.
        std::string r = "sin tocar";
        const int ok = NextPrime(c.n, r);
        EXPECT_EQ(ok != 0, c.esperado.has_value()) << c.n;
        EXPECT_EQ(r, c.esperado.value_or("")) << c.n;
    }
}

TEST_F(Primos, RndPrimoDaPrimosDeExactamenteLosBitsPedidos) {
    // The sizes include both sides of a 64-bit word. NumBits confirms that the top bit is set, so
    // a 64-bit prime would not pass for one of 65.
    for (const int16_t bits : {2, 3, 17, 21, 64, 65, 512, 2000}) {
        std::string p;
        ASSERT_EQ(RndPrimo(bits, p), 1) << bits;
        EXPECT_EQ(IsPrime(p), -1) << bits << ": " << p;
        EXPECT_EQ(NumBits(p), bits) << p;
    }
    std::set<std::string> dosBits, tresBits;
    // Two primes exist for each size; with even odds, forty draws miss one of them with a chance
    // of about 2^-39.
    for (int i = 0; i < 40; ++i) {
        std::string p;
        RndPrimo(2, p);
        dosBits.insert(p);
        RndPrimo(3, p);
        tresBits.insert(p);
    }
    EXPECT_EQ(dosBits, (std::set<std::string>{"2", "3"}));
    EXPECT_EQ(tresBits, (std::set<std::string>{"5", "7"}));
}

TEST_F(Primos, RndPrimoNoRepiteSemilla) {
    std::string a, b;
    ASSERT_EQ(RndPrimo(128, a), 1);
    ASSERT_EQ(RndPrimo(128, b), 1);
    EXPECT_NE(a, b);
}

TEST_F(Primos, RndPrimoRechazaTamanosFueraDeRango) {
    for (const int16_t bits : {-5, 0, 1, 4001, 32767}) {
        std::string r = "sin tocar";
        EXPECT_EQ(RndPrimo(bits, r), 0) << bits;
        EXPECT_EQ(r, "") << bits;
    }
}

TEST_F(Primos, ListPrimesCuentaYListaLosPrimosHastaElLimite) {
    struct Caso {
        int32_t limite;
        std::vector<uint32_t> esperado;
    };
    const Caso casos[] = {
        {0, {}}, {1, {}}, {2, {2}}, {3, {2, 3}}, {10, {2, 3, 5, 7}}, {11, {2, 3, 5, 7, 11}},
    };
    for (const Caso& c : casos) {
        // The old 99 must disappear: the list is replaced, not appended to.
        std::vector<uint32_t> primos{99};
        EXPECT_EQ(ListPrimes(c.limite, &primos), int32_t(c.esperado.size())) << c.limite;
        EXPECT_EQ(primos, c.esperado) << c.limite;
        EXPECT_EQ(ListPrimes(c.limite), int32_t(c.esperado.size())) << c.limite;
    }
}

// Large enough to cross several of the pieces the range is split into.
TEST_F(Primos, ListPrimesGrandeOrdenadoYSinHuecos) {
    std::vector<uint32_t> primos;
    ASSERT_EQ(ListPrimes(20000000, &primos), 1270607);
    ASSERT_EQ(primos.size(), 1270607u);
    EXPECT_EQ(primos.capacity(), primos.size());
    EXPECT_EQ(primos.back(), 19999999u);
    for (size_t i = 1; i < primos.size(); ++i) ASSERT_LT(primos[i - 1], primos[i]) << i;
    // Around the border of the first piece (2^23).
    const auto limite = std::lower_bound(primos.begin(), primos.end(), 8388608u);
    // The index equals the number of primes below 2^23. With both neighbours checked too, a prime
    // lost or doubled where the two pieces meet would show.
    EXPECT_EQ(limite - primos.begin(), 564163);
    EXPECT_EQ(*(limite - 1), 8388593u);
    EXPECT_EQ(*limite, 8388617u);

    // The vector still holds the longer list, so the shorter result must drop the old tail.
    EXPECT_EQ(ListPrimes(1000000, &primos), 78498);
    EXPECT_EQ(primos.back(), 999983u);
    EXPECT_EQ(ListPrimes(20000000), 1270607);
}

TEST_F(Primos, ListPrimesCuentaHastaElMayorLimite) {
    // INT32_MAX, 2^31 - 1, is itself prime and belongs to the count; a signed 32-bit counter
    // stepping past it would overflow.
    EXPECT_EQ(ListPrimes(INT32_MAX), 105097565);
}

TEST_F(Primos, ListPrimesRechazaLimitesNegativos) {
    // -1 keeps a rejected limit apart from limit 0, whose count is a valid 0.
    for (const int32_t limite : {-1, INT32_MIN}) {
        std::vector<uint32_t> primos{2, 3};
        EXPECT_EQ(ListPrimes(limite, &primos), -1) << limite;
        EXPECT_TRUE(primos.empty());
        EXPECT_EQ(ListPrimes(limite), -1) << limite;
    }
}

TEST_F(Primos, ListPrimesConLaParadaPuestaDevuelveLoListado) {
    // The flag is up before the call. How much gets listed anyway is not fixed, so the test asks
    // for fewer than the 5761455 primes below 10^8 and for a count that matches the list.
    const std::atomic<bool> parar{true};
    std::vector<uint32_t> primos;
    const int32_t n = ListPrimes(100000000, &primos, &parar);
    EXPECT_EQ(size_t(n), primos.size());
    EXPECT_LT(n, 5761455);
    EXPECT_LT(ListPrimes(100000000, nullptr, &parar), 5761455);
}

}  // namespace

// ---- the test in steps that a stop can interrupt ----

#include <flint/fmpz.h>

#include "bignum/Enteros.h"
#include "bignum/PrimoParable.h"

namespace {

// FLINT's own verdicts are the reference: the same BPSW test, in steps.
TEST_F(Primos, ElTestPorPasosDaLosVeredictosDeFlint) {
    flint_rand_t azar;
    flint_randinit(azar);
    flint_randseed(azar, 20261218, 1812);
    std::vector<Z> casos;
    // Pseudoprimes of each half of the test: strong to base 2, and Lucas with Selfridge's D.
    for (slong n : {2047, 3277, 4033, 4681, 8321, 5459, 5777, 10877, 16109, 18971, 561, 1105})
        casos.emplace_back(n);
    for (int i = 0; i < 400; ++i) {
        Z n, p, q;
        // Sizes run from 8 to 480 bits in steps of 8, and i % 3 picks a plain random number, a
        // prime, or a product of two neighbouring primes.
        const ulong bits = 8 + ulong(i % 60) * 8;
        fmpz_randbits(n, azar, bits);
        fmpz_abs(n, n);
        if (i % 3 == 1) fmpz_nextprime(n, n, 0);  // primes as often as composites
        if (i % 3 == 2) {                         // products of two primes
            fmpz_randbits(p, azar, bits / 2 + 2);
            fmpz_abs(p, p);
            fmpz_nextprime(p, p, 0);
            fmpz_nextprime(q, p, 0);
            fmpz_mul(n, p, q);
        }
        if (fmpz_is_even(n)) fmpz_add_ui(n, n, 1);
        // Squares are left out because no D with Jacobi symbol -1 exists for them, and the Lucas
        // half needs one.
        if (fmpz_cmp_ui(n, 3) < 0 || fmpz_is_square(n)) continue;
        casos.push_back(n);
    }
    for (const Z& n : casos) {
        const bool flint = fmpz_is_probabprime(n) != 0;
        EXPECT_EQ(EsPrimoProbableParable(n, nullptr) == Veredicto::Primo, flint) << n.str();
    }
    // The next prime in steps against FLINT's.
    for (int i = 0; i < 20; ++i) {
        Z n, nuestro, suyo;
        fmpz_randbits(n, azar, 70 + ulong(i) * 15);
        fmpz_abs(n, n);
        fmpz_add_ui(n, n, ulong(1) << 63);
        ASSERT_TRUE(SiguientePrimoParable(n, nuestro, nullptr));
        fmpz_nextprime(suyo, n, 0);
        EXPECT_EQ(nuestro.str(), suyo.str()) << n.str();
    }
    flint_randclear(azar);
}

TEST_F(Primos, UnaParadaTerminaElTestYElSiguientePrimoDeUnNumeroGrande) {
    std::atomic<bool> parar{true};
    // The registered pointer refers to this local, so the last line unregisters it before parar
    // goes out of scope.
    FijaParadaDelHilo(&parar);
    // 2^21701 − 1 is prime, and its test alone takes seconds: stopped, it is no verdict.
    std::string mersenne;
    ASSERT_EQ(ZEval("2^21701-1", mersenne), 1);
    // Here 0 means interrupted, although the number is prime: a caller that sets a stop must check
    // its flag before believing the 0.
    EXPECT_EQ(IsPrime(mersenne), 0);
    std::string siguiente = "x";
    EXPECT_EQ(NextPrime(mersenne, siguiente), 0);
    EXPECT_TRUE(siguiente.empty());
    // Without the stop the same steps give the verdict (a composite of that size fails fast).
    parar = false;
    std::string compuesto;
    // The exponent is odd, so 2^21701 is -1 modulo 3 and the sum is divisible by 3.
    ASSERT_EQ(ZEval("2^21701+1", compuesto), 1);
    EXPECT_EQ(IsPrime(compuesto), 0);
    FijaParadaDelHilo(nullptr);
}

}  // namespace
