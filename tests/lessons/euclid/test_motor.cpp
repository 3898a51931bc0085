/*
 * Tests the arithmetic of the lesson without any window: the extended gcd engine, the table of
 * division steps and the solver of a·x + b·y = c. Inputs enter as Moneda, a fixed-point number
 * with four decimals, while quotients and coefficients may outgrow it and are then compared as
 * wide integers or text. Fixed examples pin the exact output. Identities, std::gcd, a brute-force
 * count and the big-number library then supply answers that do not come from the code under test.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include <QLocale>

#include "bignum/ModBigNum.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Moneda.h"
#include "lessons/euclid/SolucionDiofantica.h"
#include "lessons/euclid/TablaEuclides.h"
#include "lessons/euclid/clsExtMCD.h"

namespace {

// Builds a whole amount. Its raw value is 10000 times larger, so 922337203685477 is the largest
// whole number that still fits in 64 bits.
Moneda M(int64_t v) {
    return Moneda::DesdeEntero(v);
}

// One pair with its expected results. In the rows below c1·n1 + c2·n2 equals mcd, except for the
// pair 0 and 0, which is given gcd 1 and two zero coefficients.
struct CasoMcd {
    int64_t n1, n2;
    int divisiones;  // -1: no division, the count keeps its earlier value
    int64_t mcd, c1, c2;
};

class ExtMCD : public testing::TestWithParam<CasoMcd> {};

// Every case gets a new engine, so a row marked -1 expects a count of 0, the value before any
// division.
TEST_P(ExtMCD, ResultadosDeLaRecurrencia) {
    const CasoMcd& c = GetParam();
    clsExtMCD motor;
    motor.setNumero1(M(c.n1));
    motor.setNumero2(M(c.n2));
    EXPECT_EQ(motor.mcd(), M(c.mcd));
    EXPECT_EQ(motor.Coeficiente1(), M(c.c1));
    EXPECT_EQ(motor.Coeficiente2(), M(c.c2));
    EXPECT_EQ(motor.NumDivisiones(), c.divisiones < 0 ? 0 : c.divisiones);
}

// Consecutive Fibonacci numbers, the slowest input for Euclid's algorithm. They satisfy F43·F46 -
// F44·F45 = 1, which gives the coefficients of the last two cases.
constexpr int64_t F43 = 433494437, F44 = 701408733, F45 = 1134903170, F46 = 1836311903;

// Swapping the numbers so that the smaller comes first costs one more division, with quotient 0:
// 1605 and 585 take 5, 585 and 1605 take 6. A negative input only changes the sign of its own
// coefficient, and the gcd stays positive.
INSTANTIATE_TEST_SUITE_P(
    Casos, ExtMCD,
    testing::Values(CasoMcd{1605, 585, 5, 15, -4, 11}, CasoMcd{585, 1605, 6, 15, 11, -4},
                    CasoMcd{-1605, 585, 5, 15, 4, 11}, CasoMcd{10, 5, 1, 5, 0, 1},
                    CasoMcd{5, 10, 2, 5, 1, 0}, CasoMcd{7, 0, -1, 7, 1, 0},
                    CasoMcd{0, -7, -1, 7, 0, -1}, CasoMcd{0, 0, -1, 1, 0, 0},
                    CasoMcd{F46, F45, 44, 1, F43, -F44}, CasoMcd{F45, F46, 45, 1, -F44, F43}));

TEST(ExtMCDEstado, SinDivisionesConservaLaCuentaYSeRecalculaAlEscribir) {
    clsExtMCD motor;
    motor.setNumero1(M(1605));
    motor.setNumero2(M(585));
    EXPECT_EQ(motor.NumDivisiones(), 5);
    // The gcd must follow the new pair at once, although the count does not.
    motor.setNumero2(M(0));
    EXPECT_EQ(motor.mcd(), M(1605));
    EXPECT_EQ(motor.NumDivisiones(), 5);  // no division made: the last count stays
    EXPECT_EQ(motor.Numero1(), M(1605));
    EXPECT_EQ(motor.Numero2(), M(0));
}

// 1.5 is three times 0.5, so a single exact division is enough and the gcd is itself a fraction.
TEST(ExtMCDEstado, FraccionesPorElMismoCamino) {
    clsExtMCD motor;
    motor.setNumero1(Moneda::DesdeDouble(1.5));
    motor.setNumero2(Moneda::DesdeDouble(0.5));
    EXPECT_EQ(motor.NumDivisiones(), 1);
    EXPECT_EQ(motor.mcd(), Moneda::DesdeDouble(0.5));
}

// F(n+2) and F(n+1) take exactly n divisions: 2 and 1 take one, 3 and 2 take two.
TEST(ExtMCDEstado, ConsecutivosDeFibonacciDanNDivisiones) {
    int64_t f[80] = {0, 1, 1};
    for (int i = 3; i < 80; ++i) f[i] = f[i - 1] + f[i - 2];
    // The bound stops the loop at F(73), the last one that fits in a Moneda, so index n + 2 stays
    // well inside the 80 entries.
    for (int n = 1; f[n + 2] <= 922337203685477; ++n) {
        clsExtMCD motor;
        motor.setNumero1(M(f[n + 2]));
        motor.setNumero2(M(f[n + 1]));
        ASSERT_EQ(motor.NumDivisiones(), n) << n;
        // Near the top of the range the identity still holds exactly.
        __extension__ typedef __int128 Entero;
        // The two products reach about 10^29 for the largest pair, far beyond 64 bits, though
        // their sum is 1.
        EXPECT_EQ(Entero(motor.Coeficiente1().ParteEntera()) * f[n + 2] +
                      Entero(motor.Coeficiente2().ParteEntera()) * f[n + 1],
                  1);
    }
}

// A tiny fraction beside the largest whole number: the quotient is far past the fixed point,
// yet the count and the gcd are right; a coefficient that cannot be a fixed-point value is
// refused, and its exact value still satisfies the identity.
TEST(ExtMCDEstado, FraccionMinimaJuntoAlMayorEntero) {
    const Moneda grande = M(922337203685477), diezmilesima = Moneda::DesdeBruto(1);
    clsExtMCD motor;
    motor.setNumero1(grande);
    motor.setNumero2(diezmilesima);
    // The raw values are 9223372036854770000 and 1. The second divides the first, so it is the
    // gcd, with coefficients 0 and 1.
    EXPECT_EQ(motor.NumDivisiones(), 1);
    EXPECT_EQ(motor.mcd(), diezmilesima);
    EXPECT_EQ(motor.Coeficiente1(), M(0));
    EXPECT_EQ(motor.Coeficiente2(), M(1));

    // In raw units the large number leaves remainder 2 when divided by 3, and 3 leaves 1 when
    // divided by 2. Going back gives coefficients -1 and 3074457345618256667, and the second is
    // too large for a Moneda.
    motor.setNumero2(Moneda::DesdeBruto(3));
    EXPECT_EQ(motor.mcd(), diezmilesima);
    EXPECT_THROW(motor.Coeficiente2(), ErrorDesbordamiento);
    // The identity is checked on raw values. Both inputs carry the same factor of 10000, so the
    // coefficients are the same as for the decimal amounts.
    EXPECT_EQ(motor.Coeficiente1Exacto() * grande.Bruto() + motor.Coeficiente2Exacto() * 3, 1);
}

// ---- the step table ----

using Fila = std::vector<int64_t>;  // iteration, dividend, divisor, quotient, remainder, c1, c2

// Flattens each step into plain integers so that a whole table can be compared at once. It drops
// decimals and narrows the quotient and coefficients to 64 bits, so it suits only whole inputs of
// moderate size.
std::vector<Fila> Filas(int64_t a, int64_t b, bool reducidos) {
    std::vector<Fila> filas;
    for (const auto& d : TablaEuclides::Divisiones(M(a), M(b), reducidos))
        filas.push_back({d.iteracion, d.dividendo.ParteEntera(), d.divisor.ParteEntera(),
                         int64_t(d.cociente), d.resto.ParteEntera(), int64_t(d.coef1),
                         int64_t(d.coef2)});
    return filas;
}

// Each row's coefficients rebuild its remainder: in row 3, 3·1605 - 8·585 = 135. The last row
// gives 0, and the gcd and its coefficients are in the row before it.
TEST(TablaEuclides, VarianteEstandar) {
    const std::vector<Fila> esperado = {{1, 1605, 585, 2, 435, 1, -2},
                                        {2, 585, 435, 1, 150, -1, 3},
                                        {3, 435, 150, 2, 135, 3, -8},
                                        {4, 150, 135, 1, 15, -4, 11},
                                        {5, 135, 15, 9, 0, 39, -107}};
    EXPECT_EQ(Filas(1605, 585, false), esperado);
    EXPECT_EQ(Filas(-1605, 585, false), esperado);  // on the absolute values
}

// Each division takes the nearest multiple, so remainders may be negative: 1605 = 3·585 - 150,
// then 585 = 4·150 - 15, then 150 = 10·15. That is three divisions instead of five.
TEST(TablaEuclides, RestosReducidos) {
    auto restos = [](int64_t a, int64_t b) {
        std::vector<int64_t> r;
        for (const Fila& f : Filas(a, b, true)) r.push_back(f[4]);
        return r;
    };
    EXPECT_EQ(restos(1605, 585), (std::vector<int64_t>{-150, -15, 0}));
    EXPECT_EQ(restos(3, 2), (std::vector<int64_t>{1, 0}));  // exactly half stays positive
    // The second row divides by 150, not by -150: a negative remainder passes on its absolute
    // value while the row that produced it keeps the sign.
    EXPECT_EQ(Filas(1605, 585, true)[1][1], 585);
    EXPECT_EQ(Filas(1605, 585, true)[1][2], 150);
}

// Whatever the variant, every row's remainder is coef1·|a| + coef2·|b|, the last one is 0,
// and the result is the gcd (counted apart, by std::gcd) with an exact Bézout identity.
void CompruebaTabla(int64_t a, int64_t b, bool reducidos) {
    using Entero = TablaEuclides::Entero;
    // Takes raw values, in ten-thousandths, so the same check covers fractions and whole numbers.
    const auto filas =
        TablaEuclides::Divisiones(Moneda::DesdeBruto(a), Moneda::DesdeBruto(b), reducidos);
    // Neither number may be zero here, since a zero operand gives no rows at all.
    ASSERT_FALSE(filas.empty());
    for (const auto& d : filas)
        ASSERT_EQ(d.coef1 * a + d.coef2 * b, Entero(d.resto.Bruto()))
            << a << " " << b << " " << reducidos << " fila " << d.iteracion;
    ASSERT_EQ(filas.back().resto, Moneda());
    const TablaEuclides::Bezout r = TablaEuclides::Resultado(filas);
    // The gcd of the raw values is the raw value of the gcd, so both sides are in ten-thousandths.
    ASSERT_EQ(r.mcd.Bruto(), std::gcd(a, b)) << a << " " << b << " " << reducidos;
    ASSERT_EQ(r.coef1 * a + r.coef2 * b, Entero(r.mcd.Bruto())) << a << " " << b;
}

TEST(TablaEuclides, RestosReducidosSinDesbordarseCercaDeLaCota) {
    // F(60)/F(59) and a pair of the same kind made the coefficients of the negative
    // remainders grow without bound; the gcd of both is 1.
    for (auto [a, b] : {std::pair<int64_t, int64_t>{1548008755920, 956722026041},
                        {63861880955242, 19492034043771}})
        for (bool reducidos : {false, true}) CompruebaTabla(a * 10000, b * 10000, reducidos);
    const auto filas = TablaEuclides::Divisiones(M(1548008755920), M(956722026041), true);
    EXPECT_EQ(TablaEuclides::Resultado(filas).mcd, M(1));
}

TEST(TablaEuclides, PropiedadesEnParesAlAzar) {
    // The seed is fixed, so each run tries the same pairs and a failure can be repeated.
    std::mt19937_64 azar(20261218);
    for (bool reducidos : {false, true}) {
        // The bound depends on the variant and counts whole units; the factor turns it into raw
        // ten-thousandths.
        const int64_t cota = int64_t(TablaEuclides::Cota(reducidos)) * 10000;
        for (int i = 0; i < 3000; ++i) {
            // Whole numbers mostly, fractions too, and pairs of very different size.
            std::uniform_int_distribution<int64_t> todo(1, cota);
            // One pass in three uses any raw value, fractions included. The others work in steps
            // of 10000, that is, whole numbers.
            const int64_t escala = i % 3 == 0 ? 1 : 10000;
            int64_t a = i % 3 == 0 ? todo(azar) : todo(azar) / 10000 * 10000;
            // One pass in five makes the second number tiny, from 1 to 1000 steps, which forces a
            // very large first quotient.
            int64_t b = i % 5 == 0 ? std::uniform_int_distribution<int64_t>(1, 1000)(azar) * escala
                                   : todo(azar) / escala * escala;
            // Rounding down to a multiple of 10000 turns a smaller draw into 0, which would give
            // an empty table, so one step takes its place.
            if (a == 0) a = escala;
            if (b == 0) b = escala;
            CompruebaTabla(a, b, reducidos);
        }
    }
}

TEST(TablaEuclides, FraccionMinimaJuntoAlMayorEntero) {
    // This dividend is above the limit the window sets for reduced remainders. The table itself
    // does not refuse it and still gives exact values.
    const auto filas = TablaEuclides::Divisiones(M(922337203685477), Moneda::DesdeBruto(1), true);
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(TablaEuclides::Texto(filas[0].cociente), QStringLiteral("9223372036854770000"));
    EXPECT_EQ(TablaEuclides::Texto(TablaEuclides::Resultado(filas).mcd), QStringLiteral("0,0001"));
    CompruebaTabla(9223372036854770000, 1, false);
    CompruebaTabla(9223372036854770000, 3, true);
}

TEST(TablaEuclides, CasosSinDivisionYDivisorQueDivide) {
    // With a zero on either side there is nothing to divide, so the table is empty in both
    // variants.
    EXPECT_TRUE(Filas(0, 5, false).empty());
    EXPECT_TRUE(Filas(5, 0, true).empty());
    // When the first division is exact, the only row is the one with remainder 0. No earlier row
    // holds the gcd, which is then the divisor itself.
    EXPECT_EQ(Filas(10, 5, false), (std::vector<Fila>{{1, 10, 5, 2, 0, 1, -2}}));
    // A smaller dividend gives a first row with quotient 0 and itself as remainder; the next row
    // works on the swapped pair.
    EXPECT_EQ(Filas(585, 1605, false)[0], (Fila{1, 585, 1605, 0, 585, 1, 0}));
}

TEST(TablaEuclides, IdentidadConSignosSeparadoresYDecimales) {
    EXPECT_EQ(TablaEuclides::Identidad(-4, M(1605), 11, M(585), M(15)),
              QStringLiteral("(-4) · 1.605 + 11 · 585 = 15"));
    EXPECT_EQ(TablaEuclides::Identidad(4, M(-1605), 11, M(585), M(15)),
              QStringLiteral("4 · (-1.605) + 11 · 585 = 15"));
    EXPECT_EQ(TablaEuclides::Identidad(0, M(10), 1, M(5), M(5)),
              QStringLiteral("0 · 10 + 1 · 5 = 5"));
    // The decimals the inputs have, with the decimal comma.
    EXPECT_EQ(TablaEuclides::Identidad(1, Moneda::DesdeDouble(0.75), -1, Moneda::DesdeDouble(-0.5),
                                       Moneda::DesdeDouble(0.25)),
              QStringLiteral("1 · 0,75 + (-1) · (-0,5) = 0,25"));
    // Texto writes the number without thousands separators and keeps all four decimals, while
    // Agrupado adds the separators.
    EXPECT_EQ(TablaEuclides::Texto(Moneda::DesdeDouble(-1234.0005)), QStringLiteral("-1234,0005"));
    EXPECT_EQ(TablaEuclides::Agrupado(Moneda::DesdeDouble(1234567.1)),
              QStringLiteral("1.234.567,1"));
}

// ---- the change-giving problem ----

struct CasoDiofantico {
    double a, b, c;
    const char* veredicto;
    const char* solucion;  // lines joined by '/'
    std::vector<std::vector<int64_t>> filas;
};

class Diofantica : public testing::TestWithParam<CasoDiofantico> {};

TEST_P(Diofantica, VeredictoTextoYFilas) {
    const CasoDiofantico& c = GetParam();
    const SolucionDiofantica s(Moneda::DesdeDouble(c.a), Moneda::DesdeDouble(c.b),
                               Moneda::DesdeDouble(c.c));
    EXPECT_EQ(s.TextoVeredicto(), QString::fromUtf8(c.veredicto));
    // The solver separates its lines with a carriage return and line feed; the slash keeps the
    // expected text on one line.
    EXPECT_EQ(s.TextoSolucion().replace(QStringLiteral("\r\n"), QStringLiteral("/")),
              QString::fromUtf8(c.solucion));
    ASSERT_EQ(s.FilasListado(), int(c.filas.size()));
    for (int i = 0; i < s.FilasListado(); ++i)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(s.FilaListado(i + 1)[col], SolucionDiofantica::Formatea(c.filas[i][col]));
}

// Zero counts as a valid amount, so 2x + 3y = 12 has three solutions, for k = 4, 5 and 6: (0, 4),
// (3, 2) and (6, 0). There is none when the gcd does not divide c, as in 4, 6, 7, or when every
// solution has a negative part, as in 5, 7, 3. A coefficient that is not positive or a negative c
// gives the neutral word and an empty list.
INSTANTIATE_TEST_SUITE_P(
    Ejemplos, Diofantica,
    testing::Values(
        CasoDiofantico{5, 3, 11, "Solución única", "x = 1/y = 2", {{1, 1, 2}}},
        CasoDiofantico{2,
                       3,
                       12,
                       "3 soluciones",
                       "x = -12 + 3·k/y = 12 - 2·k//k entero en /[4, 6]",
                       {{1, 0, 4}, {2, 3, 2}, {3, 6, 0}}},
        CasoDiofantico{5,
                       2,
                       20,
                       "3 soluciones",
                       "x = 20 + 2·k/y = -40 - 5·k//k entero en /[-10, -8]",
                       {{1, 0, 10}, {2, 2, 5}, {3, 4, 0}}},
        CasoDiofantico{1,
                       1,
                       3,
                       "4 soluciones",
                       "x = k/y = 3 - k//k entero en /[0, 3]",
                       {{1, 0, 3}, {2, 1, 2}, {3, 2, 1}, {4, 3, 0}}},
        CasoDiofantico{6, 4, 0, "Solución única", "x = 0/y = 0", {{1, 0, 0}}},
        CasoDiofantico{7, 5, 0, "Solución única", "x = 0/y = 0", {{1, 0, 0}}},
        CasoDiofantico{4, 6, 7, "Sin soluciones positivas", "", {}},
        CasoDiofantico{5, 7, 3, "Sin soluciones positivas", "", {}},
        // The engine's quotient is far past the fixed point here.
        CasoDiofantico{
            922337203685477, 0.0001, 1, "Solución única", "x = 0/y = 10.000", {{1, 0, 10000}}},
        CasoDiofantico{0.75,
                       0.5,
                       2,
                       "2 soluciones",
                       "x = 8 + 2·k/y = -8 - 3·k//k entero en /[-4, -3]",
                       {{1, 0, 4}, {2, 2, 1}}},
        CasoDiofantico{0, 3, 5, "Soluciones", "", {}},
        CasoDiofantico{3, -2, 5, "Soluciones", "", {}},
        CasoDiofantico{3, 2, -5, "Soluciones", "", {}}));

TEST(DiofanticaListado, LimitesDeMilSoluciones) {
    // (1, 1, c) has c + 1 solutions: x = k, y = c - k.
    struct Caso {
        int64_t c;
        int filas;
        // The number in the last row is the count of solutions, which differs from the row count
        // once the list is shortened.
        int64_t ultimoNumero;
    };
    // Up to 1000 solutions are listed in full. Beyond that there are 1001 rows: the first 500, a
    // row of dots and the last 500. With 1001 solutions the dots hide just one.
    for (const Caso caso :
         {Caso{999, 1000, 1000}, Caso{1000, 1001, 1001}, Caso{1500, 1001, 1501}}) {
        const SolucionDiofantica s(M(1), M(1), M(caso.c));
        ASSERT_EQ(s.FilasListado(), caso.filas) << caso.c;
        EXPECT_EQ(s.FilaListado(caso.filas)[0], SolucionDiofantica::Formatea(caso.ultimoNumero));
        EXPECT_EQ(s.FilaListado(caso.filas)[2], QStringLiteral("0"));
        if (caso.filas == 1000) {
            EXPECT_EQ(s.FilaListado(501)[0], QStringLiteral("501"));
            continue;
        }
        EXPECT_EQ(s.FilaListado(500)[0], QStringLiteral("500"));
        EXPECT_EQ(s.FilaListado(501)[1], SolucionDiofantica::kPuntos);
        EXPECT_EQ(SolucionDiofantica::kPuntos.size(), 43);
        // Row 502 is the first after the dots. With 1501 solutions it carries number 1501 - 499 =
        // 1002.
        EXPECT_EQ(s.FilaListado(502)[0], SolucionDiofantica::Formatea(caso.ultimoNumero - 499));
    }
    EXPECT_EQ(SolucionDiofantica(M(1), M(1), M(1500)).FilaListado(502)[0], QStringLiteral("1.002"));
}

// The count of every small equation against a brute force over x.
TEST(DiofanticaListado, CuentaFrenteAFuerzaBruta) {
    std::mt19937 azar(15);
    std::uniform_int_distribution<int> coef(1, 40), importe(0, 400);
    for (int i = 0; i < 2000; ++i) {
        const int a = coef(azar), b = coef(azar), c = importe(azar);
        int cuenta = 0, primeraX = -1;
        // Tries every x that leaves a remainder of at least 0 for y, and counts those where b
        // divides it. The post-increment lets only the first hit set primeraX.
        for (int x = 0; a * x <= c; ++x)
            if ((c - a * x) % b == 0 && cuenta++ == 0) primeraX = x;
        const SolucionDiofantica s(M(a), M(b), M(c));
        const auto esperado = cuenta == 0   ? SolucionDiofantica::Veredicto::SinSoluciones
                              : cuenta == 1 ? SolucionDiofantica::Veredicto::Unica
                                            : SolucionDiofantica::Veredicto::Varias;
        ASSERT_EQ(s.veredicto(), esperado) << a << " " << b << " " << c;
        // Without solutions there is neither a count nor a first row to compare.
        if (cuenta == 0) continue;
        ASSERT_EQ(s.Numero(), cuenta) << a << " " << b << " " << c;
        // The list runs in increasing x, so row 1 must hold the smallest. No x here passes 400, so
        // the plain number matches the formatted text.
        ASSERT_EQ(s.FilaListado(1)[1], QString::number(primeraX)) << a << " " << b << " " << c;
    }
}

// Beyond 2^53 and with a k range far beyond 32 bits every digit is checked against the
// big-number library.
TEST(DiofanticaListado, ExactaMasAllaDeDosALa53) {
    // (c/g)·x0 is near 10^21 here, far past the 53 bits of a double.
    const int64_t a = 1000003, b = 999983, c = 922337203685477;
    const SolucionDiofantica s(M(a), M(b), M(c));
    ASSERT_EQ(s.veredicto(), SolucionDiofantica::Veredicto::Varias);
    // Removes the thousands separators so that the expression evaluator can read the number.
    auto T = [](SolucionDiofantica::Entero v) {
        return SolucionDiofantica::Formatea(v).remove(QLocale().groupSeparator());
    };
    const QString kmin = T(s.KMin()), kmax = T(s.KMax());
    // Both ends give non-negative solutions and one step further does not.
    for (const auto& [k, x, y] : {std::tuple{s.KMin(), s.X(s.KMin()), s.Y(s.KMin())},
                                  std::tuple{s.KMax(), s.X(s.KMax()), s.Y(s.KMax())}}) {
        // Computes a·x + b·y from text, so the check does not depend on the wide integers of the
        // solver.
        const QString suma =
            EvaluaExpresion(QStringLiteral("%1*%2+%3*%4").arg(a).arg(T(x)).arg(b).arg(T(y)));
        EXPECT_EQ(suma, QString::number(c)) << T(k).toStdString();
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
    }
    // x grows with k and y falls, so the lower end is set by x and the upper end by y.
    EXPECT_LT(s.X(s.KMin() - 1), 0);
    EXPECT_LT(s.Y(s.KMax() + 1), 0);
    // The parentheses are needed because the lower end may be negative, and subtracting it would
    // put two signs together.
    EXPECT_EQ(T(s.Numero()), EvaluaExpresion(kmax + QStringLiteral("-(") + kmin + ")+1"));
    // c / (a·b) is about 922.35, so an interval of that length holds 922 or 923 whole values of k.
    EXPECT_EQ(s.Numero(), 923);  // counted apart, by running y over 0 … c/b
}

TEST(DiofanticaListado, RangoDeKMasAllaDe32Bits) {
    const SolucionDiofantica s(M(1), M(1), M(922337203685477));
    EXPECT_EQ(s.TextoVeredicto(), QStringLiteral("922.337.203.685.478 soluciones"));
    EXPECT_TRUE(s.TextoSolucion().endsWith(QStringLiteral("[0, 922.337.203.685.477]")));
    // Almost 10^15 solutions still give only 1001 rows, and the last one has x equal to c.
    EXPECT_EQ(s.FilasListado(), 1001);
    EXPECT_EQ(s.FilaListado(1001)[1], QStringLiteral("922.337.203.685.477"));
}

}  // namespace
