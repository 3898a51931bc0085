/*
 * Drives CalculaMarcas and TextoMarca with fixed inputs and compares the results with values
 * worked out by hand. CalculaMarcas turns a range and a wished number of parts into a step, the
 * tick values inside the range and the decimals their labels need; TextoMarca writes one value
 * with that many decimals in Spanish notation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QVector>

#include "widgets/MarcasEje.h"

namespace {

TEST(MarcasEje, PasosDeUnoDosOCincoPorPotenciaDeDiez) {
    struct Caso {
        const char* nombre;
        double desde, hasta;
        int partes;
        double pasoMinimo;
        QVector<double> valores;
    };
    // The range over the parts is rounded up to 1, 2 or 5 times a power of ten: 46 / 10 = 4.6
    // gives 5, and 1836311903 / 3 = 6.1e8 gives 1e9. Reversed ends give the same ascending ticks.
    const Caso casos[] = {
        {"n de Fibonacci", 0.5, 46.5, 10, 0, {5, 10, 15, 20, 25, 30, 35, 40, 45}},
        {"F(n)", 0, 1836311903, 10, 0, {0, 2e8, 4e8, 6e8, 8e8, 1e9, 1.2e9, 1.4e9, 1.6e9, 1.8e9}},
        {"F(n), poco sitio", 0, 1836311903, 3, 0, {0, 1e9}},
        {"al revés", 1836311903, 0, 3, 0, {0, 1e9}},
        // Zoom 1: the x axis stands for 1.836.311.903 steps and starts a little before 0.
        {"zoom 1", -19959910, 1.8e9, 4, 0, {0, 5e8, 1e9, 1.5e9}},
        {"zoom 2·F(46)/46", 0.75, 23.75, 6, 0, {5, 10, 15, 20}},
        {"décimas", 0.5, 2.5, 4, 0, {0.5, 1, 1.5, 2, 2.5}},
        {"décimas no, enteros", 0.5, 2.5, 4, 1, {1, 2}},
        {"negativos", -7, 7, 7, 0, {-6, -4, -2, 0, 2, 4, 6}},
    };
    for (const Caso& c : casos) {
        const MarcasEje m = CalculaMarcas(c.desde, c.hasta, c.partes, c.pasoMinimo);
        ASSERT_EQ(m.valores.size(), c.valores.size()) << c.nombre;
        // The tolerance is relative, so an expected 0 has to come out as exactly 0.
        for (int i = 0; i < c.valores.size(); ++i)
            EXPECT_NEAR(m.valores[i], c.valores[i], std::fabs(c.valores[i]) * 1e-12) << c.nombre;
    }
}

TEST(MarcasEje, SinRangoNoHayMarcas) {
    const double infinito = std::numeric_limits<double>::infinity();
    // An empty, infinite or NaN range yields step 0 and no ticks, and so does a finite one as wide
    // as 1e30.
    for (auto [desde, hasta] : {std::pair{0.0, 0.0}, std::pair{0.0, infinito},
                                std::pair{std::nan(""), 1.0}, std::pair{0.0, 1e30}}) {
        const MarcasEje m = CalculaMarcas(desde, hasta, 10);
        EXPECT_EQ(m.paso, 0) << desde << " " << hasta;
        EXPECT_TRUE(m.valores.isEmpty());
    }
}

TEST(MarcasEje, NumerosConGruposYComaDecimal) {
    EXPECT_EQ(TextoMarca(1500000000, 0), QStringLiteral("1.500.000.000"));
    EXPECT_EQ(TextoMarca(1000, 0), QStringLiteral("1.000"));  // grouped from four digits on
    EXPECT_EQ(TextoMarca(0, 0), QStringLiteral("0"));
    EXPECT_EQ(TextoMarca(2.5, 1), QStringLiteral("2,5"));
    EXPECT_EQ(TextoMarca(-0.05, 2), QStringLiteral("-0,05"));
    EXPECT_EQ(TextoMarca(12000.5, 1), QStringLiteral("12.000,5"));
    // Decimals follow the step: 1 / 10 = 0.1 needs one, 0.05 / 5 = 0.01 needs two, 100 / 10 = 10
    // none.
    EXPECT_EQ(CalculaMarcas(0, 1, 10).decimales, 1);
    EXPECT_EQ(CalculaMarcas(0, 0.05, 5).decimales, 2);
    EXPECT_EQ(CalculaMarcas(0, 100, 10).decimales, 0);
}

}  // namespace
