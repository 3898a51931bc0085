/*
 * Covers two ways of reading numbers from text. EsNumerico and ValorDeTexto judge the whole string
 * by es_ES rules and must agree with each other, while NumeroInicial takes the longest numeric
 * start, with a point for decimals whatever the locale, and gives 0 when there is none.
 */
#include <gtest/gtest.h>

#include "core/ErrorDesbordamiento.h"
#include "core/TextoNumerico.h"

namespace {

// es_ES: "." groups, "," is the decimal separator.
struct CasoNumerico {
    const char* texto;
    bool esNumero;
    // Compared only when esNumero is true; the zeros in the rejected rows are fillers.
    double valor;
};

class TextoEsNumerico : public testing::TestWithParam<CasoNumerico> {};

TEST_P(TextoEsNumerico, ComoIsNumeric) {
    const CasoNumerico& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    EXPECT_EQ(EsNumerico(texto), c.esNumero) << c.texto;
    const std::optional<double> valor = ValorDeTexto(texto);
    ASSERT_EQ(valor.has_value(), c.esNumero) << c.texto;
    if (valor) {
        EXPECT_DOUBLE_EQ(*valor, c.valor) << c.texto;
    }
}

// A sign may lead or trail but not both, and blanks are allowed around the number or after its
// sign, not between digits. The point only groups, so "1.234" is 1234 and ".5" is rejected. A
// value too large for a double, such as "1E400", is not numeric rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoEsNumerico,
    testing::Values(CasoNumerico{"12", true, 12}, CasoNumerico{" 12 ", true, 12},
                    CasoNumerico{"\t7\t", true, 7}, CasoNumerico{"-3", true, -3},
                    CasoNumerico{"+3", true, 3}, CasoNumerico{"3-", true, -3},
                    CasoNumerico{"- 3", true, -3}, CasoNumerico{"1.234", true, 1234},
                    CasoNumerico{"1.234.567", true, 1234567}, CasoNumerico{"2,5", true, 2.5},
                    CasoNumerico{",5", true, 0.5}, CasoNumerico{"1.234,5", true, 1234.5},
                    CasoNumerico{"1E5", true, 1e5}, CasoNumerico{"2,5E-3", true, 2.5e-3},
                    CasoNumerico{"2,5e+3", true, 2500}, CasoNumerico{"&H1F", true, 31},
                    CasoNumerico{"", false, 0}, CasoNumerico{"  ", false, 0},
                    CasoNumerico{"abc", false, 0}, CasoNumerico{"1,2,3", false, 0},
                    CasoNumerico{"12abc", false, 0}, CasoNumerico{"--3", false, 0},
                    CasoNumerico{"-3-", false, 0}, CasoNumerico{"1e", false, 0},
                    CasoNumerico{"1E+", false, 0}, CasoNumerico{"E5", false, 0},
                    CasoNumerico{",", false, 0}, CasoNumerico{".5", false, 0},
                    CasoNumerico{"1..2", false, 0}, CasoNumerico{"1 2", false, 0},
                    CasoNumerico{"1E400", false, 0}, CasoNumerico{"2.5.", false, 0}));

struct CasoVal {
    const char* texto;
    double valor;
};

class TextoNumeroInicial : public testing::TestWithParam<CasoVal> {};

TEST_P(TextoNumeroInicial, ComoVal) {
    EXPECT_DOUBLE_EQ(NumeroInicial(QString::fromUtf8(GetParam().texto)), GetParam().valor)
        << GetParam().texto;
}

// Blanks are skipped even between digits, and an incomplete exponent is dropped, so "1e+" is 1.
// Hexadecimal values that fit in 16 bits are read as signed 16-bit numbers and longer ones as
// signed 32-bit: "&HFFFF" is -1, "&H10000" is 65536 and "&HFFFFFFFF" is -1 again.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoNumeroInicial,
    testing::Values(CasoVal{"12", 12}, CasoVal{"1 2 3", 123}, CasoVal{" \t-4\n5", -45},
                    CasoVal{"+7", 7}, CasoVal{"12abc", 12}, CasoVal{"abc", 0}, CasoVal{"", 0},
                    CasoVal{"3.5.6", 3.5}, CasoVal{"-2,5", -2}, CasoVal{".5", 0.5},
                    CasoVal{"1e3", 1000}, CasoVal{"1E-2x", 0.01}, CasoVal{"2D2", 200},
                    CasoVal{"1e", 1}, CasoVal{"1e+", 1}, CasoVal{"--3", 0}, CasoVal{"-", 0},
                    CasoVal{"&H1F", 31}, CasoVal{"&h1fz", 31}, CasoVal{"&O17", 15},
                    CasoVal{"&O19", 1}, CasoVal{"&HFFFF", -1}, CasoVal{"&H10000", 65536},
                    CasoVal{"&HFFFFFFFF", -1}, CasoVal{"&Hx", 0}, CasoVal{"1e-400", 0}));

TEST(TextoNumerico, ValFueraDeRangoDesborda) {
    EXPECT_THROW(NumeroInicial("1e400"), ErrorDesbordamiento);
    // Nine hexadecimal digits here need 33 bits, one more than the widest accepted value. Too
    // small a number is no error: "1e-400" gives 0 in the table above.
    EXPECT_THROW(NumeroInicial("&H100000000"), ErrorDesbordamiento);
}

}  // namespace
