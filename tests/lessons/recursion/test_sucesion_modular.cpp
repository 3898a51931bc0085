/*
 * Checks the values, the period and the row colours of second-order linear recurrences taken
 * modulo m. Sucesion builds a sequence from its two coefficients, first two terms and modulus, and
 * the tests query the result. The cases go from a purely periodic sequence to late starts, a
 * negative coefficient, 32-bit overflow and modulus 0.
 */
#include <gtest/gtest.h>

#include "lessons/recursion/SucesionModular.h"

namespace {

SucesionModular Sucesion(int alfa, int beta, int f1, int f2, int32_t m) {
    SucesionModular s;
    s.alfa = alfa;
    s.beta = beta;
    s.f1 = f1;
    s.f2 = f2;
    // The modulus goes last, so that whatever setModulo derives finds the coefficients and first
    // terms in place.
    s.setModulo(m);
    return s;
}

TEST(SucesionModular, FibonacciModuloDiezTienePeriodoDePisano) {
    const SucesionModular s = Sucesion(1, 1, 1, 1, 10);
    const int primeros[] = {1, 1, 2, 3, 5, 8, 3, 1, 4, 5};
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(s.Valor(i), primeros[i - 1]) << i;
    EXPECT_EQ(s.Ultimo(), 250);
    EXPECT_EQ(s.InicioPeriodo(), 1);
    EXPECT_EQ(s.Periodo(), 60);
    for (int i = 1; i <= 250; ++i) EXPECT_EQ(s.MarcaPeriodo(i), (i - 1) % 60 == 0) << i;
    // Blue and yellow alternate in blocks aligned on the multiples of the period.
    EXPECT_EQ(s.ColorPunto(1), 1);
    EXPECT_EQ(s.ColorPunto(59), 1);
    EXPECT_EQ(s.ColorPunto(60), 2);
    EXPECT_EQ(s.ColorPunto(120), 1);
}

TEST(SucesionModular, ModuloUnoEsTodoCeros) {
    const SucesionModular s = Sucesion(1, 1, 1, 1, 1);
    for (int i = 1; i <= 250; ++i) ASSERT_EQ(s.Valor(i), 0) << i;
    // The pair (0, 0) repeats at once, which gives a period of 1 from the first row.
    EXPECT_EQ(s.InicioPeriodo(), 1);
    EXPECT_EQ(s.Periodo(), 1);
}

TEST(SucesionModular, SinBetaElPeriodoEmpiezaTarde) {
    // f(n) = 2·f(n−1) modulo 8 from 1, 2: 1, 2, 4, 0, 0, …
    const SucesionModular s = Sucesion(2, 0, 1, 2, 8);
    EXPECT_EQ(s.Valor(3), 4);
    EXPECT_EQ(s.Valor(4), 0);
    // The first pair to come back is (0, 0), at rows 4 and 5. Rows 1 to 3 lie before the period
    // and get colour 0.
    EXPECT_EQ(s.InicioPeriodo(), 4);
    EXPECT_EQ(s.Periodo(), 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.ColorPunto(i), 0) << i;
    EXPECT_NE(s.ColorPunto(4), 0);
    EXPECT_TRUE(s.MarcaPeriodo(2)) << "with period 1 every row is congruent to the start";
}

TEST(SucesionModular, CoeficientesNegativosSeReducen) {
    // α = −1 is 4 modulo 5: 1, 1, 4, 1, 4, … after the first pair.
    const SucesionModular s = Sucesion(-1, 0, 1, 1, 5);
    EXPECT_EQ(s.Valor(3), 4);
    EXPECT_EQ(s.Valor(4), 1);
    // The pairs are (1,1), (1,4), (4,1), (1,4): the one at row 2 returns at row 4. Rows 2, 4, 6
    // are marked, and rows 1 and 5 are not.
    EXPECT_EQ(s.InicioPeriodo(), 2);
    EXPECT_EQ(s.Periodo(), 2);
    EXPECT_FALSE(s.MarcaPeriodo(1));
    EXPECT_TRUE(s.MarcaPeriodo(4));
    EXPECT_FALSE(s.MarcaPeriodo(5));
}

TEST(SucesionModular, DesbordamientoCortaLosValores) {
    // F(47) leaves 32 bits: the values stop at 46 and no pair repeats among them.
    const SucesionModular s = Sucesion(1, 1, 1, 1, 2'000'000'000);
    // F(47) is 2971215073, above the 32-bit limit of 2147483647, even though the modulus would
    // bring it back into range.
    EXPECT_EQ(s.Ultimo(), 46);
    EXPECT_EQ(s.Valor(46), 1'836'311'903);
    EXPECT_EQ(s.Valor(47), SucesionModular::NoCalculado);
    EXPECT_EQ(s.Valor(250), SucesionModular::NoCalculado);
    EXPECT_EQ(s.Periodo(), 0);
    EXPECT_EQ(s.InicioPeriodo(), 0);
}

TEST(SucesionModular, ModuloCeroNoDejaSucesion) {
    SucesionModular s = Sucesion(1, 1, 1, 1, 10);
    s.setModulo(0);
    // The period of 60 found for modulus 10 must not survive the change.
    EXPECT_EQ(s.Periodo(), 0);
    EXPECT_EQ(s.InicioPeriodo(), 0);
    EXPECT_FALSE(s.MarcaPeriodo(1));
}

}  // namespace
