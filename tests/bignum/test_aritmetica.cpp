/*
 * Checks the string-based number functions of the BigNum library against tables of inputs and
 * expected texts. Calls that return a text mostly go through Resultado, which turns success or
 * failure into an optional that compares directly with the table. Decimal precision is state
 * shared across calls and set by InitBigNum, so the ToDecimal tests run in a fixture that sets and
 * ends it; the remaining tests call the library without that setup.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bignum/BigNum.h"

namespace {

// Being a nullopt_t, it can fill an expected field in a table and also be compared directly with
// the optional that a helper returns.
const std::nullopt_t kFalla = std::nullopt;

// The result text on success, nullopt on failure (after checking the result was emptied).
template <class F>
std::optional<std::string> Resultado(F llamada) {
    // The seed is text that no expected result contains, so a call that succeeds without writing,
    // or fails without emptying, shows up as a mismatch.
    std::string r = "sin tocar";
    if (!llamada(r)) {
        EXPECT_EQ(r, "");
        return std::nullopt;
    }
    return r;
}

class Aritmetica : public testing::Test {
protected:
    void SetUp() override { InitBigNum(100); }
    void TearDown() override { EndBigNum(); }
};

std::optional<std::string> Decimal(int32_t precision, const std::string& x) {
    // Each call sets the precision again with no EndBigNum in between; the fixture's TearDown ends
    // the last one.
    InitBigNum(precision);
    return Resultado([&](std::string& r) { return ToDecimal(x, r); });
}

// Ties go to the even digit: with 2 decimals 0.125 gives 0.12 and 0.375 gives 0.38. A carry may
// reach the integer part (0.9995 with 3 decimals gives 1), a negative that rounds to zero loses
// its sign, and precisions below 1 act as 1.
TEST_F(Aritmetica, ToDecimalRedondeaAlParSinCerosFinales) {
    struct Caso {
        int32_t precision;
        std::string x;
        std::optional<std::string> esperado;
    };
    const Caso casos[] = {
        {100, "1/4", "0.25"},      {100, "-1/4", "-0.25"},  {100, "5", "5"},
        {100, "-12", "-12"},       {5, "1/3", "0.33333"},   {5, "2/3", "0.66667"},
        {5, "-2/3", "-0.66667"},   {2, "1/8", "0.12"},      {2, "3/8", "0.38"},
        {2, "-1/8", "-0.12"},      {2, "-1/1000", "0"},     {1, "5/2", "2.5"},
        {0, "1/3", "0.3"},         {-7, "2/3", "0.7"},      {3, "1999/2000", "1"},
        {3, "-19999/2000", "-10"}, {2, " 0,4472 ", "0.45"}, {10, "13/4", "3.25"},
        {3, "0/5", "0"},           {3, "x", kFalla},        {3, "1/0", kFalla},
        {3, "", kFalla},           {3, "1/2/3", kFalla},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Decimal(c.precision, c.x), c.esperado) << c.x << " prec " << c.precision;
}

TEST_F(Aritmetica, ToDecimalPrecisionPorDefectoYTope) {
    // EndBigNum must discard the 5 set here: the next conversion is expected to give 100 decimals,
    // the default.
    InitBigNum(5);
    EndBigNum();
    std::string r;
    ASSERT_TRUE(ToDecimal("1/3", r));
    EXPECT_EQ(r, "0." + std::string(100, '3'));

    // The precision is capped at a million decimals, so the text is "0." plus 1,000,000 digits,
    // and rounding 2/3 turns the last 6 into 7.
    const std::optional<std::string> tope = Decimal(2000000000, "2/3");
    ASSERT_TRUE(tope);
    EXPECT_EQ(tope->size(), 2u + 1000000u);
    EXPECT_EQ(tope->back(), '7');
}

// The result is the position of the larger argument, 1 or 2. Equal values and unreadable texts
// both give 0, so a caller cannot tell them apart from the result alone.
TEST(BMax, ComparaEnterosFraccionesYDecimales) {
    EXPECT_EQ(BMax("1", "2"), 2);
    EXPECT_EQ(BMax("2", "1"), 1);
    EXPECT_EQ(BMax("1/2", "0,5"), 0);
    EXPECT_EQ(BMax(" 2/4 ", "0.5"), 0);
    EXPECT_EQ(BMax("-1/3", "-0.3"), 2);
    // The first number has one digit more but starts with a lower one, so comparing the texts as
    // strings would give the opposite answer.
    EXPECT_EQ(BMax("100000000000000000000", "99999999999999999999"), 1);
    EXPECT_EQ(BMax("x", "1"), 0);
    EXPECT_EQ(BMax("1", ""), 0);
    EXPECT_EQ(BMax("1/0", "5"), 0);
}

// Zero has no bits, and texts that are not integers also give 0. The sign is ignored: -256 needs 9
// bits, as 256 does.
TEST(NumBits, BitsDelValorAbsoluto) {
    EXPECT_EQ(NumBits("0"), 0);
    EXPECT_EQ(NumBits("1"), 1);
    EXPECT_EQ(NumBits("255"), 8);
    EXPECT_EQ(NumBits("-256"), 9);
    EXPECT_EQ(NumBits(" 1024\r\n"), 11);
    EXPECT_EQ(NumBits("1267650600228229401496703205376"), 101);  // 2^100
    EXPECT_EQ(NumBits("x"), 0);
    EXPECT_EQ(NumBits("1.5"), 0);
    EXPECT_EQ(NumBits(""), 0);
}

// The inverse lies from 0 up to the modulus: -3 is 4 modulo 7, and 4·2 = 8 leaves 1, hence 2.
// Modulo 1 the answer is 0; a common factor, as in 2 and 4, or a modulus below 1 means failure.
TEST(InvMod, InversoEnElIntervaloOVacio) {
    struct Caso {
        std::string a, m;
        std::optional<std::string> esperado;
    };
    const Caso casos[] = {
        {"3", "7", "5"},
        {"-3", "7", "2"},
        {"10", "7", "5"},
        {"5", "1", "0"},
        {"2", "4", kFalla},
        {"0", "7", kFalla},
        {"3", "0", kFalla},
        {"3", "-7", kFalla},
        {"x", "7", kFalla},
        {"3", "7/2", kFalla},
        {"123456789012345678901234567890", "1000000000000000000000000000057",
         "702408638268987573765028300612"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Resultado([&](std::string& r) { return InvMod(c.a, c.m, r); }), c.esperado)
            << c.a << " mod " << c.m;
}

// Bases 2 to 36 are the limits accepted. The input is read as decimal whatever the base, so "FF"
// fails even for base 16; 1295 = 35·36 + 35 gives "ZZ".
TEST(ToBasis, CifrasMayusculasYSigno) {
    struct Caso {
        int32_t base;
        std::string n;
        std::optional<std::string> esperado;
    };
    const Caso casos[] = {
        {16, "255", "FF"}, {2, "-5", "-101"},   {36, "35", "Z"},    {36, "1295", "ZZ"},
        {10, "0", "0"},    {8, " 64 ", "100"},  {1, "5", kFalla},   {37, "5", kFalla},
        {0, "5", kFalla},  {16, "1/2", kFalla}, {16, "FF", kFalla},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Resultado([&](std::string& r) { return ToBasis(c.base, c.n, r); }), c.esperado)
            << c.n << " base " << c.base;
}

TEST(BMcdYBMod, SignosYCeros) {
    auto mcd = [](const std::string& a, const std::string& b) {
        return Resultado([&](std::string& r) { return BMcd(a, b, r); });
    };
    EXPECT_EQ(mcd("12", "18"), "6");
    EXPECT_EQ(mcd("-12", "18"), "6");
    EXPECT_EQ(mcd("0", "0"), "0");
    EXPECT_EQ(mcd("0", "-5"), "5");
    EXPECT_EQ(mcd("12", "y"), kFalla);

    // The remainder is never negative, whatever the signs: -7 = 3·(-3) + 2 and -7 = (-3)·3 + 2
    // both leave 2.
    auto mod = [](const std::string& a, const std::string& m) {
        return Resultado([&](std::string& r) { return BMod(a, m, r); });
    };
    EXPECT_EQ(mod("-7", "3"), "2");
    EXPECT_EQ(mod("7", "-3"), "1");
    EXPECT_EQ(mod("-7", "-3"), "2");
    EXPECT_EQ(mod("0", "5"), "0");
    EXPECT_EQ(mod("7", "0"), kFalla);
    EXPECT_EQ(mod("7", "z"), kFalla);
}

// A negative exponent goes through the inverse: 3^-1 is 5 modulo 7, so 3^-2 is 25, which leaves 4.
// It fails when no inverse exists, as for 2 modulo 4. The exponent 10^100 rules out computing the
// full power before reducing it.
TEST(PowMod, ExponentesNegativosYEnormes) {
    struct Caso {
        std::string a, e, m;
        std::optional<std::string> esperado;
    };
    const Caso casos[] = {
        {"3", "4", "7", "4"},     {"-2", "3", "7", "6"},
        {"3", "-1", "7", "5"},    {"3", "-2", "7", "4"},
        {"0", "0", "7", "1"},     {"5", "3", "1", "0"},
        {"2", "-1", "1", "0"},    {"2", "1" + std::string(100, '0'), "1000000007", "314344290"},
        {"2", "-1", "4", kFalla}, {"3", "4", "0", kFalla},
        {"3", "4", "-7", kFalla}, {"3", "x", "7", kFalla},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Resultado([&](std::string& r) { return PowMod(c.a, c.e, c.m, r); }), c.esperado)
            << c.a << "^" << c.e << " mod " << c.m;
}

TEST(BExMcd, IdentidadDeBezoutConCualquierSigno) {
    const std::string valores[] = {"0",
                                   "1",
                                   "-1",
                                   "6",
                                   "-6",
                                   "35",
                                   "-35",
                                   "15",
                                   "-123456789012345678901234567890",
                                   "98765432109876543210"};
    for (const std::string& a : valores)
        for (const std::string& b : valores) {
            std::string x, y, g, mcd, combinacion;
            ASSERT_TRUE(BExMcd(a, b, x, y, g)) << a << ", " << b;
            ASSERT_TRUE(BMcd(a, b, mcd));
            EXPECT_EQ(g, mcd) << a << ", " << b;
            // Bézout coefficients are not unique, so the test checks the identity x·a + y·b = g
            // and not particular values of x and y.
            ASSERT_TRUE(ZEval("(" + x + ")*(" + a + ")+(" + y + ")*(" + b + ")", combinacion));
            EXPECT_EQ(combinacion, g) << a << ", " << b;
        }
}

TEST(BExMcd, FallaConTextosQueNoSonEnteros) {
    // All three start non-empty, so an empty concatenation proves that the failure cleared each of
    // them.
    std::string x = "1", y = "2", g = "3";
    EXPECT_FALSE(BExMcd("a", "5", x, y, g));
    EXPECT_EQ(x + y + g, "");
}

// The solution lies from 0 up to the product of the moduli, and residues may be negative or exceed
// their modulus. Moduli must be coprime in pairs: 1 modulo 4 and 1 modulo 6 fails although 1
// satisfies both.
TEST(CRT, SolucionEnElIntervaloDelProducto) {
    struct Caso {
        std::vector<std::string> residuos, modulos;
        std::optional<std::string> esperado;
    };
    // These are 10^600000 and the number after it. Consecutive integers are coprime, so the
    // failure expected for them can come only from the size of the product.
    const std::string grande = "1" + std::string(600000, '0');
    const std::string vecino = "1" + std::string(599999, '0') + "1";
    const Caso casos[] = {
        {{"2", "3"}, {"3", "5"}, "8"},
        {{"2", "3", "2"}, {"3", "5", "7"}, "23"},
        {{"10", "0"}, {"3", "5"}, "10"},
        {{"-1"}, {"5"}, "4"},
        {{"7"}, {"1"}, "0"},
        {{"3", "2"}, {"1", "5"}, "2"},
        {{"1", "1"}, {"4", "6"}, kFalla},
        {{"1", "2", "3"}, {"3", "5", "9"}, kFalla},
        {{"1"}, {"0"}, kFalla},
        {{"1"}, {"-5"}, kFalla},
        {{"1", "x"}, {"3", "5"}, kFalla},
        {{}, {}, kFalla},
        {{"1", "2"}, {"3"}, kFalla},
        {{"0", "0"}, {grande, vecino}, kFalla},  // the product has 1,200,001 digits
    };
    // The list of moduli is cut to 60 characters so that a mismatch in the huge case does not add
    // over a million digits to the message.
    for (const Caso& c : casos)
        EXPECT_EQ(Resultado([&](std::string& r) { return CRT(c.residuos, c.modulos, r); }),
                  c.esperado)
            << testing::PrintToString(c.modulos).substr(0, 60);
}

// The result is a flag, -1 for text and 0 otherwise. Tab, carriage return and line feed count as
// text; other control characters, DEL and the five bytes that Windows-1252 leaves unassigned do
// not.
TEST(IsText, CaracteresImprimiblesDeWindows1252) {
    EXPECT_EQ(IsText(""), -1);
    EXPECT_EQ(IsText("Hola, \xBFqu\xE9 tal?"), -1);
    EXPECT_EQ(IsText("a\tb\r\nc"), -1);
    EXPECT_EQ(IsText("\x80 \xFF \x7E \x20"), -1);
    // The bad byte comes third, which shows that the scan goes past the start and that the 0 is
    // not its position.
    for (const char* malo : {"\x81", "\x8D", "\x8F", "\x90", "\x9D", "\x7F", "\x01", "\x1B"})
        EXPECT_EQ(IsText(std::string("ab") + malo), 0) << int(static_cast<unsigned char>(*malo));
    // The explicit length keeps the embedded NUL; built from the literal alone, the string would
    // be just "a" and pass as text.
    EXPECT_EQ(IsText(std::string("a\0b", 3)), 0);
}

}  // namespace
