// The quadratic sieve phase by phase: the factor base, the polynomials and their roots, the
// relations a sieve finds, the linear algebra, the square root, and the whole sieve on a table
// of numbers and on random semiprimes of a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bignum/BigNum.h"
#include "bignum/CribaAlgebra.h"
#include "bignum/CribaBase.h"
#include "bignum/CribaCuadratica.h"
#include "bignum/CribaPolinomios.h"
#include "bignum/CribaRaiz.h"
#include "bignum/CribaRelaciones.h"
#include "bignum/CribaTamiz.h"

namespace {

const char* const kN40 = "5543563072566173297489373268281216378203";

Z Entero(const std::string& texto) {
    Z z;
    EXPECT_TRUE(LeeEntero(texto, z)) << texto;
    return z;
}

BaseCriba Base(const std::string& n) {
    BaseCriba b;
    Z factor;
    EXPECT_TRUE(PreparaBase(Entero(n), b, factor)) << n;
    return b;
}

// g(x) = A x^2 + 2Bx + C at x.
Z Valor(const PolinomioCriba& pol, slong x) {
    Z v, t;
    fmpz_mul_si(v, pol.A(), x);
    fmpz_mul_2exp(t, pol.B(), 1);
    fmpz_add(v, v, t);
    fmpz_mul_si(v, v, x);
    fmpz_add(v, v, pol.C());
    return v;
}

TEST(CribaPorFases, LaBaseTieneLasRaicesDeKnYSoloPrimosQueLasTienen) {
    for (const char* n : {"838399572131034091571", kN40,
                          "3915076501414531568207608738922550589493783068561566190609"}) {
        const BaseCriba b = Base(n);
        EXPECT_EQ(b.p[0], 1u);
        EXPECT_EQ(b.p[1], 2u);
        EXPECT_GT(b.F(), 30) << n;
        EXPECT_TRUE(b.k % 2 == 1 && b.k <= 73) << b.k;
        for (int i = 2; i < b.F(); ++i) {
            const uint32_t p = b.p[size_t(i)];
            ASSERT_TRUE(n_is_prime(p)) << p;
            const ulong r = fmpz_fdiv_ui(b.kn, p);
            EXPECT_EQ(uint64_t(b.raiz[size_t(i)]) * b.raiz[size_t(i)] % p, r) << p << " " << n;
            if (r == 0) {
                EXPECT_EQ(b.k % p, 0u) << p;
            }
        }
        EXPECT_TRUE(std::is_sorted(b.p.begin(), b.p.end()));
        EXPECT_LE(b.longitud, uint32_t(kBloque));
    }
}

TEST(CribaPorFases, CadaPolinomioSeAnulaEnSusRaicesModuloCadaPrimo) {
    // 58 digits: the base has primes longer than the interval.
    const BaseCriba b = Base("3915076501414531568207608738922550589493783068561566190609");
    ASSERT_LT(b.primerGrande, b.F());
    PolinomioCriba pol(b, 7);
    std::set<uint64_t> vistas;
    ASSERT_TRUE(pol.EligeA([&](uint64_t a) { return vistas.insert(a).second; }));
    ASSERT_TRUE(pol.PreparaB());
    Z t;
    for (int i = 0; i < pol.Polinomios(); ++i) {
        if (i > 0) pol.SiguienteB(i);
        // B^2 - kn = AC: the polynomial's values are whole numbers.
        fmpz_mul(t, pol.B(), pol.B());
        fmpz_submul(t, pol.A(), pol.C());
        EXPECT_TRUE(fmpz_equal(t, b.kn)) << i;
        for (int k = b.primerCribado; k < b.F(); k += 7) {
            if (pol.Salta()[size_t(k)]) continue;
            const uint32_t p = b.p[size_t(k)];
            for (const uint32_t r : {pol.Raiz1()[size_t(k)], pol.Raiz2()[size_t(k)]}) {
                ASSERT_LT(r, p);
                EXPECT_EQ(fmpz_fdiv_ui(Valor(pol, slong(r) - b.M), p), 0u)
                    << "polinomio " << i << " primo " << p;
            }
        }
        // The large primes' hits are exactly their roots inside the interval.
        std::multiset<std::pair<int, uint32_t>> esperados, golpes;
        for (int k = b.primerGrande; k < b.F(); ++k)
            for (const uint32_t r : {pol.Raiz1()[size_t(k)], pol.Raiz2()[size_t(k)]})
                if (r < b.longitud) esperados.insert({k, r});
        for (size_t g = 0; g < pol.CuantosGolpes(); ++g)
            golpes.insert({int(pol.Golpes()[g] >> PolinomioCriba::kBitsPosicion),
                           pol.Golpes()[g] & PolinomioCriba::kMascaraPosicion});
        EXPECT_EQ(golpes, esperados) << i;
    }
    // A's primes are primes of the base, left out of the sieve.
    for (const int q : pol.PrimosDeA()) EXPECT_TRUE(pol.Salta()[size_t(q)]);
}

// The large primes' roots move alike on the vector path and on the portable one, with the
// same hits (in another order).
TEST(CribaPorFases, LasRaicesGrandesSeMuevenIgualConYSinInstruccionesVectoriales) {
    std::mt19937 azar(5);
    const int F = 1003;  // not a multiple of 8: the vector path ends on the portable one
    const uint32_t largo = 32768;
    std::vector<uint32_t> p(F), paso(F), s1(F), s2(F);
    for (int k = 0; k < F; ++k) {
        p[size_t(k)] = largo + 1 + azar() % 200000;
        paso[size_t(k)] = azar() % p[size_t(k)];
        s1[size_t(k)] = azar() % p[size_t(k)];
        s2[size_t(k)] = azar() % p[size_t(k)];
    }
    for (const bool sube : {true, false}) {
        std::vector<uint32_t> r1[2] = {s1, s1}, r2[2] = {s2, s2};
        std::vector<uint32_t> golpes[2];
        std::multiset<uint32_t> conjunto[2];
        for (int camino = 0; camino < 2; ++camino) {
            golpes[camino].resize(2 * F + kHolguraGolpes);
            const size_t n =
                MueveGrandes(p.data(), paso.data(), r1[camino].data(), r2[camino].data(), 0, F,
                             sube, largo, golpes[camino].data(), camino == 1);
            conjunto[camino].insert(golpes[camino].begin(), golpes[camino].begin() + long(n));
        }
        EXPECT_EQ(r1[0], r1[1]) << sube;
        EXPECT_EQ(r2[0], r2[1]) << sube;
        EXPECT_EQ(conjunto[0], conjunto[1]) << sube;
        EXPECT_GT(conjunto[0].size(), 100u);
        for (int k = 0; k < F; ++k) {
            const uint64_t d = sube ? paso[size_t(k)] : p[size_t(k)] - paso[size_t(k)];
            EXPECT_EQ(r1[1][size_t(k)], (s1[size_t(k)] + d) % p[size_t(k)]);
        }
    }
}

// The table's row for every size, with two large primes allowed.
ParametrosCriba ConDosGrandes(double bits) {
    FijaParametrosCriba(nullptr);
    ParametrosCriba p = ParametrosPara(bits);
    FijaParametrosCriba(ConDosGrandes);
    p.dobles = 1;
    return p;
}

// y^2 ≡ (-1)^e · product of the base's primes · (product of the large primes)^2 (mod n) for
// every relation found: with one large prime, and with two (where cycles of partial relations
// make relations with several).
TEST(CribaPorFases, LasRelacionesHalladasSonCongruenciasDeCuadrados) {
    for (const bool dos : {false, true}) {
        FijaParametrosCriba(dos ? ConDosGrandes : nullptr);
        const BaseCriba b = Base(kN40);
        FijaParametrosCriba(nullptr);
        EXPECT_EQ(b.dosGrandes, dos);
        AlmacenRelaciones almacen;
        almacen.objetivo = 1 << 30;
        PolinomioCriba pol(b, 11);
        TamizCriba tamiz(b, almacen);
        const auto nueva = [&](uint64_t a) { return almacen.TomaA(a); };
        for (int a = 0; a < (dos ? 8 : 40) || almacen.completas.size() < 20; ++a) {
            if (!pol.EligeA(nueva) || !pol.PreparaB()) continue;
            for (int i = 0; i < pol.Polinomios(); ++i) {
                if (i > 0) pol.SiguienteB(i);
                tamiz.Criba(pol);
            }
        }
        int unidas = 0, ciclos = 0;
        Z izquierda, derecha, t;
        for (const Relacion& r : almacen.completas) {
            fmpz_mul(izquierda, r.y, r.y);
            fmpz_mod(izquierda, izquierda, b.n);
            fmpz_one(derecha);
            for (const uint64_t g : r.grandes) {
                fmpz_mul_ui(derecha, derecha, g);
                fmpz_mul_ui(derecha, derecha, g);
            }
            for (const uint32_t f : r.factores) {
                ASSERT_LT(f, uint32_t(b.F()));
                if (f == 0)
                    fmpz_neg(derecha, derecha);
                else
                    fmpz_mul_ui(derecha, derecha, b.p[f]);
            }
            fmpz_mod(derecha, derecha, b.n);
            EXPECT_TRUE(fmpz_equal(izquierda, derecha)) << r.y.str();
            unidas += !r.grandes.empty();
            ciclos += r.grandes.size() > 1;
        }
        EXPECT_GE(almacen.completas.size(), 20u);
        EXPECT_GT(unidas, 0);
        if (dos) {
            EXPECT_GT(ciclos, 0);
        }
    }
}

// With two large primes allowed the sieve still splits numbers (the relations of cycles in the
// square roots), on one thread and several.
TEST(CribaPorFases, LaCribaConDosPrimosGrandesSeparaSemiprimos) {
    FijaParametrosCriba(ConDosGrandes);
    for (const char* n :
         {"442054642776058151935315822245451", "359769035476530937408006023510703995587"}) {
        for (const int hilos : {1, 4}) {
            Z factor, resto;
            const Z z = Entero(n);
            ASSERT_TRUE(CribaCuadratica(
                z, hilos, [] { return true; }, factor))
                << n;
            fmpz_mod(resto, z, factor);
            EXPECT_TRUE(fmpz_is_zero(resto) && fmpz_cmp_ui(factor, 1) > 0 &&
                        fmpz_cmp(factor, z) < 0)
                << n << " / " << factor.str();
        }
    }
    FijaParametrosCriba(nullptr);
}

// The sum of the rows of a dependency, column by column, is even.
bool SumaCero(const std::vector<std::vector<uint32_t>>& filas, const std::vector<uint32_t>& d) {
    std::vector<uint32_t> suma;
    for (const uint32_t r : d)
        for (const uint32_t c : filas[r]) suma.push_back(c);
    std::sort(suma.begin(), suma.end());
    for (size_t i = 0; i < suma.size(); i += 2)
        if (i + 1 >= suma.size() || suma[i] != suma[i + 1]) return false;
    return true;
}

TEST(CribaPorFases, ElAlgebraDaLasDependenciasDeUnaMatrizConocida) {
    // Rows 0 + 1 + 2 and 3 + 4 vanish; row 5 has a column of its own.
    const std::vector<std::vector<uint32_t>> filas = {{0, 1}, {1, 2}, {0, 2}, {3}, {3}, {1, 4}};
    const std::set<std::vector<uint32_t>> posibles = {{0, 1, 2}, {3, 4}, {0, 1, 2, 3, 4}};
    const auto dependencias = Dependencias(filas, 5);
    std::set<std::vector<uint32_t>> halladas(dependencias.begin(), dependencias.end());
    EXPECT_EQ(halladas.size(), 2u);
    for (const auto& d : halladas) EXPECT_TRUE(posibles.count(d)) << d.size();

    // Random sparse systems (a fixed seed): one small enough for the elimination, one solved
    // by block Lanczos. Every dependency vanishes, and they are many.
    std::mt19937 azar(27);
    for (const int columnas : {600, 3900}) {
        std::vector<std::vector<uint32_t>> grandes(size_t(columnas) + 100);
        for (auto& fila : grandes) {
            std::set<uint32_t> unas;
            while (unas.size() < 8 + azar() % 12) unas.insert(azar() % uint32_t(columnas));
            fila.assign(unas.begin(), unas.end());
        }
        const auto deGrandes = Dependencias(grandes, columnas);
        EXPECT_GE(deGrandes.size(), 40u) << columnas;
        for (const auto& d : deGrandes) {
            EXPECT_FALSE(d.empty());
            EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
            EXPECT_TRUE(SumaCero(grandes, d)) << d.size() << " " << columnas;
        }
    }
}

TEST(CribaPorFases, LaRaizDeUnaDependenciaDaUnFactor) {
    // 1649 = 17 · 97: 41^2 ≡ 32 = 2^5 and 43^2 ≡ 200 = 2^3 · 5^2, so (41 · 43)^2 ≡ (2^4 · 5)^2.
    const Z n = Entero("1649");
    const std::vector<uint32_t> primos = {1, 2, 5};
    std::vector<Relacion> relaciones(3);
    relaciones[0].y = Entero("41");
    relaciones[0].factores = {1, 1, 1, 1, 1};
    relaciones[1].y = Entero("43");
    relaciones[1].factores = {1, 1, 1, 2, 2};
    // 40^2 = 1600 = 2^6 · 5^2: X = Y, and the gcd is n itself.
    relaciones[2].y = Entero("40");
    relaciones[2].factores = {1, 1, 1, 1, 1, 1, 2, 2};
    Z factor;
    ASSERT_TRUE(FactorDeDependencia(n, primos, relaciones, {0, 1}, factor));
    EXPECT_EQ(factor.str(), "17");
    EXPECT_FALSE(FactorDeDependencia(n, primos, relaciones, {0}, factor));  // 2^5: odd
    EXPECT_FALSE(FactorDeDependencia(n, primos, relaciones, {2}, factor));  // trivial
}

// Semiprimes with PARI's factors (PARI/GP: randomprime in [sqrtint(10^(d-1)) + 1, sqrtint(10^d
// - 1)] twice after setrand(d)), from just above a word to 58 digits; a product of three
// primes; p^2·q; and a prime of the factor base times a large prime, which the sieve finds
// while it builds its base. One thread and several.
TEST(CribaPorFases, LaCribaSeparaLaTablaConUnoYVariosHilos) {
    struct Caso {
        const char* n;
        std::vector<const char*> factores;
    };
    const Caso casos[] = {
        {"37398171189808704281", {"4563282601", "8195453681"}},
        {"838399572131034091571", {"27344472931", "30660659441"}},
        {"74318167247700626335683187", {"8228006142329", "9032342217803"}},
        {"442054642776058151935315822245451", {"14292071526888227", "30930060904355513"}},
        {"359769035476530937408006023510703995587",
         {"15768765653430006311", "22815294702428045317"}},
        {"627416055576940320650435373412486507919046233",
         {"21716022752449930310137", "28891849245560276615009"}},
        {"4247209397771911864543404047008710610326562225044359",
         {"62204601426117837501064687", "68278058220764302414535657"}},
        {"3915076501414531568207608738922550589493783068561566190609",
         {"42388435440449159431214752331", "92361901559560046574750478739"}},
        {"238823379571726238235107794466564511362594671",
         {"403257272531623", "763931362602307", "775247351649811"}},
        {"651782205885386716681841589653518925753488981", {"740833007198269", "937974621594443"}},
        {"6544125023561337422639066686227243467490935402108342605835071150429349",
         {"100003", "65439287057001664176465372901085402112845968642024165333390709783"}},
    };
    for (const Caso& caso : casos) {
        const Z n = Entero(caso.n);
        for (const int hilos : {1, 6}) {
            Z factor, resto;
            ASSERT_TRUE(CribaCuadratica(
                n, hilos, [] { return true; }, factor))
                << caso.n << " " << hilos;
            fmpz_mod(resto, n, factor);
            EXPECT_TRUE(fmpz_cmp_ui(factor, 1) > 0 && fmpz_cmp(factor, n) < 0 &&
                        fmpz_is_zero(resto))
                << caso.n << " / " << factor.str();
            // The factor is a product of PARI's primes.
            Z resto2 = factor, p;
            for (const char* primo : caso.factores) {
                p = Entero(primo);
                while (fmpz_divisible(resto2, p)) fmpz_divexact(resto2, resto2, p);
            }
            EXPECT_TRUE(fmpz_is_one(resto2)) << caso.n << " / " << factor.str();
        }
    }
}

// Random semiprimes of 22 to 50 digits, two primes of about equal size, from a fixed seed: the
// sieve splits every one, on one thread and on several.
TEST(CribaPorFases, LaCribaSeparaSemiprimosAlAzarDeSemillaFija) {
    InitBigNum(100);
    std::mt19937_64 azar(2027);
    const auto primoDe = [&](int cifras) {
        std::string t(1, char('1' + azar() % 9)), p;
        while (int(t.size()) < cifras) t += char('0' + azar() % 10);
        EXPECT_TRUE(NextPrime(t, p));
        return Entero(p);
    };
    for (int caso = 0; caso < 16; ++caso) {
        const int cifras = 22 + int(azar() % 29);
        const Z p = primoDe(cifras / 2), q = primoDe(cifras - cifras / 2);
        Z n;
        fmpz_mul(n, p, q);
        for (const int hilos : {1, 3}) {
            Z factor;
            ASSERT_TRUE(CribaCuadratica(
                n, hilos, [] { return true; }, factor))
                << n.str() << " " << hilos;
            EXPECT_TRUE(fmpz_equal(factor, p) || fmpz_equal(factor, q)) << n.str();
        }
    }
    EndBigNum();
}

}  // namespace
