/*
 * Checks number formatting by pattern under the es_ES locale, plus the rendering of seconds as
 * hours, minutes and seconds. The table drives a parameterized test over doubles; separate tests
 * take int64_t and Moneda values, whose digits must survive beyond what a double can hold.
 * Unsupported patterns must throw.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/Formato.h"

namespace {

// The test program pins es_ES: "." groups thousands and "," marks decimals.
struct CasoFormato {
    double valor;
    const char* patron;
    // Holds the exact text, so an empty string means the pattern prints nothing, as
    // "#,###,###,###" does for 0 and for 0.4, which rounds to 0.
    const char* esperado;
};

class FormatoDouble : public testing::TestWithParam<CasoFormato> {};

TEST_P(FormatoDouble, ComoElFormatClasico) {
    const CasoFormato& c = GetParam();
    EXPECT_EQ(Formato(c.valor, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado))
        << c.valor << " " << c.patron;
}

// Halves round away from zero on the decimal digits as written: 2.675 gives "2,68" although the
// nearest double lies slightly below it. A negative value that rounds to zero loses its sign, so
// -0.001 gives "0,00".
INSTANTIATE_TEST_SUITE_P(
    Casos, FormatoDouble,
    testing::Values(
        CasoFormato{1605, "#,###,###,##0", "1.605"}, CasoFormato{0, "#,###,###,##0", "0"},
        CasoFormato{999, "#,###,###,##0", "999"},
        CasoFormato{1234567890123.0, "#,###,###,##0", "1.234.567.890.123"},
        CasoFormato{-1605, "#,###,###,##0", "-1.605"}, CasoFormato{0, "#,###,###,###", ""},
        CasoFormato{0.4, "#,###,###,###", ""}, CasoFormato{1000000, "#,###,###,###", "1.000.000"},
        CasoFormato{1605.5, "#,###,###,##0", "1.606"}, CasoFormato{-2.5, "0", "-3"},
        CasoFormato{1234.565, "#,###,###,##0.00", "1.234,57"},
        CasoFormato{2.675, "#,##0.00", "2,68"}, CasoFormato{1.005, "#,##0.00", "1,01"},
        CasoFormato{999.995, "#,##0.00", "1.000,00"}, CasoFormato{0.5, "#,###,###,##0.00", "0,50"},
        CasoFormato{-0.001, "#,##0.00", "0,00"},
        CasoFormato{1e20, "#,##0", "100.000.000.000.000.000.000"}, CasoFormato{7, "00", "07"},
        CasoFormato{123, "00", "123"}, CasoFormato{0, "00", "00"}, CasoFormato{5.5, "0", "6"},
        CasoFormato{12345, "#,##0", "12.345"}, CasoFormato{0.125, "0.00", "0,13"}));

TEST(Formato, EnterosYMonedaExactos) {
    EXPECT_EQ(Formato(int64_t(1605), "#,###,###,##0"), "1.605");
    EXPECT_EQ(Formato(7, "00"), "07");
    EXPECT_EQ(Formato(int64_t(0), "#,###,###,###"), "");
    // INT64_MIN has no positive int64_t counterpart, so its magnitude cannot be had by plain
    // negation.
    EXPECT_EQ(Formato(INT64_MIN, "#,##0"), "-9.223.372.036.854.775.808");
    EXPECT_EQ(Formato(int64_t(42), "#,##0.00"), "42,00");
    // Beyond the 15 digits a double shows.
    EXPECT_EQ(Formato(Moneda::Maximo(), "#,###,###,##0.00"), "922.337.203.685.477,58");
    EXPECT_EQ(Formato(Moneda::Maximo(), "#,##0"), "922.337.203.685.478");
    EXPECT_EQ(Formato(Moneda::DesdeBruto(-25), "0.00"), "0,00");
    // Raw -50 is -0.005, a half that rounds away to -0,01, while raw -25 is -0.0025 and becomes an
    // unsigned zero.
    EXPECT_EQ(Formato(Moneda::DesdeBruto(-50), "0.00"), "-0,01");
    EXPECT_EQ(Formato(Moneda::DesdeBruto(12345), "0.000000"), "1,234500");
}

TEST(Formato, PatronDesconocidoLanza) {
    for (const char* patron : {"", "abc", "0.0#", "#.", "0,00E+0", "hh:nn"})
        EXPECT_THROW(Formato(1.0, QString::fromUtf8(patron)), std::invalid_argument) << patron;
}

TEST(Formato, Tiempo) {
    EXPECT_EQ(FormatoTiempo(3725), "01:02:05");
    EXPECT_EQ(FormatoTiempo(0), "00:00:00");
    EXPECT_EQ(FormatoTiempo(59), "00:00:59");
    EXPECT_EQ(FormatoTiempo(86399), "23:59:59");
    // Hours do not wrap at a day: 90000 / 3600 is 25, and the field widens to three digits at 100
    // hours.
    EXPECT_EQ(FormatoTiempo(90000), "25:00:00");
    EXPECT_EQ(FormatoTiempo(360000), "100:00:00");
}

}  // namespace
