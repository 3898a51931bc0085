/*
 * Checks ZEval, which works on integers, and QEval, which works on exact fractions, by comparing
 * result texts with expected ones. Most tests are tables run by Comprueba(), which calls Evalua()
 * through a function pointer so that both evaluators share the same checks. A failure is
 * represented as nullopt, and Evalua() also checks that it leaves the result text empty. The last
 * tests cover the limits: nesting depth, results of a million digits and huge exponents.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bignum/BigNum.h"

namespace {

// nullopt: the evaluation must fail.
struct Caso {
    // A std::string rather than a C string, so that an expression can hold a zero byte.
    std::string expresion;
    std::optional<std::string> esperado;
};

const std::nullopt_t kFalla = std::nullopt;

using Evaluador = int (*)(const std::string&, std::string&);

std::optional<std::string> Evalua(Evaluador evalua, const std::string& expresion) {
    // Starts with a text that no evaluation gives, so a failing evaluator that forgets to clear
    // its result is noticed.
    std::string r = "sin tocar";
    if (!evalua(expresion, r)) {
        EXPECT_EQ(r, "") << "a failure leaves the result empty: " << expresion;
        return std::nullopt;
    }
    return r;
}

// Gives QEval the exact signature that Evaluador asks for.
int QEvalInt(const std::string& e, std::string& r) {
    return QEval(e, r);
}

std::optional<std::string> EnZ(const std::string& e) {
    return Evalua(ZEval, e);
}
std::optional<std::string> EnQ(const std::string& e) {
    return Evalua(QEvalInt, e);
}

void Comprueba(Evaluador evalua, std::initializer_list<Caso> casos) {
    // EXPECT rather than ASSERT, so one wrong row does not hide the rest; the expression is
    // printed to tell which one it was.
    for (const Caso& c : casos) EXPECT_EQ(Evalua(evalua, c.expresion), c.esperado) << c.expresion;
}

std::string Repite(const std::string& trozo, size_t veces) {
    std::string r;
    for (size_t i = 0; i < veces; ++i) r += trozo;
    return r;
}

// Several rows tell one grouping from the other: 2^3^2 is 2^9 = 512 and not 8^2 = 64, 10-4-3 is 3
// and not 9, and 2*3%4 is 6%4 = 2 and not 2*3 = 6. A leading minus binds less tightly than the
// power, so -2^2 is -4, yet signs are accepted right after an operator, as in 2*-3.
TEST(ZEval, PrecedenciaYAsociatividad) {
    Comprueba(ZEval, {
                         {"1+2*3", "7"},
                         {"(1+2)*3", "9"},
                         {"10-4-3", "3"},
                         {"100/10/5", "2"},
                         {"2^3^2", "512"},
                         {"-2^2", "-4"},
                         {"(-2)^2", "4"},
                         {"2*-3", "-6"},
                         {"--3", "3"},
                         {"+-+3", "-3"},
                         {"-3^2*2", "-18"},
                         {"2*3%4", "2"},
                         {"2^-(-3)", "8"},
                         {"0^0", "1"},
                         {"12345678901234567890*98765432109876543210",
                          "1219326311370217952237463801111263526900"},
                     });
}

// The quotient and the remainder follow separate rules when the divisor is negative. Rounding 7/-3
// down gives -3, which would leave 7 - 9 = -2, but 7%-3 must be 1.
TEST(ZEval, CocienteHaciaMenosInfinitoYRestoNoNegativo) {
    Comprueba(ZEval, {
                         {"7/2", "3"},
                         {"-7/2", "-4"},
                         {"7/-2", "-4"},
                         {"-7/-2", "3"},
                         {"7%3", "1"},
                         {"-7%3", "2"},
                         {"7%-3", "1"},
                         {"-7%-3", "2"},
                         {"6%3", "0"},
                     });
}

// The three kinds of brackets are interchangeable as long as each pair matches, function names
// ignore case, and a comma or a semicolon separates arguments. The values of fi are those of
// Euler's totient: fi(36) = 12, and fi(97) = 96 because 97 is prime.
TEST(ZEval, CorchetesBlancosYFunciones) {
    Comprueba(ZEval, {
                         {"[1+2]*{3}", "9"},
                         {"{[(2)]}", "2"},
                         {" 1 +\t2\r\n*3 ", "7"},
                         {"0+(\r\n5\r\n-\r\n1)", "4"},
                         {"Fi(1)", "1"},
                         {"fi(36)", "12"},
                         {"FI[97]", "96"},
                         {"2*fi{ 9 }+1", "13"},
                         {"mcd(12, 18)", "6"},
                         {"MCD{12;18}", "6"},
                         {"Mcd[ -4 , 0 ]", "4"},
                         {"mcd(0;0)", "0"},
                         {"mcd(4,6)", "2"},  // no decimal commas among integers
                         {"mcd(fi(36), 8)", "4"},
                     });
}

// 1^-1 fails here although its value is whole: the integer evaluator refuses negative exponents,
// while QEval gives 1. Vertical tab and byte A0 do not count as blanks. The last row passes its
// length, 4, because a plain literal would end at the zero byte and leave a valid "1".
TEST(ZEval, TextosQueFallan) {
    Comprueba(ZEval, {
                         {"", kFalla},           {"  \r\n", kFalla},
                         {"2+", kFalla},         {"1 +* 2", kFalla},
                         {"2 3", kFalla},        {"(1]", kFalla},
                         {"[1)", kFalla},        {"(1", kFalla},
                         {"1)", kFalla},         {"()", kFalla},
                         {"7/0", kFalla},        {"7%0", kFalla},
                         {"0/0", kFalla},        {"1,5", kFalla},
                         {"1.5", kFalla},        {".5", kFalla},
                         {"2^-1", kFalla},       {"1^-1", kFalla},
                         {"foo(3)", kFalla},     {"x", kFalla},
                         {"fi 3", kFalla},       {"fi(0)", kFalla},
                         {"fi(-5)", kFalla},     {"fi(1, 2)", kFalla},
                         {"fi2(3)", kFalla},     {"mcd(1)", kFalla},
                         {"mcd(1,2,3)", kFalla}, {"mcd(1 2)", kFalla},
                         {"3!", kFalla},         {"1\v+1", kFalla},
                         {"1\xA0+1", kFalla},    {std::string("1\0+1", 4), kFalla},
                     });
}

// Results are in lowest terms, with the sign on the numerator and no denominator when it is 1.
// Operations reserved for integers look at the value and not at how it was written: (6/2)%4 is 3%4
// = 3, and fi(36/3) is fi(12) = 4. The exponent groups first, so 2^-2^2 is 2^-4 = 1/16.
TEST(QEval, RacionalesExactos) {
    Comprueba(QEvalInt,
              {
                  {"1/4+1/4", "1/2"},  {"-3/4", "-3/4"},    {"3/-4", "-3/4"},   {"6/3", "2"},
                  {"7/2", "7/2"},      {"-7/2", "-7/2"},    {"2^-1", "1/2"},    {"2^-2^2", "1/16"},
                  {"(2/3)^-2", "9/4"}, {"(-2)^-3", "-1/8"}, {"1^-1", "1"},      {"(-1)^-3", "-1"},
                  {"(6/2)%4", "3"},    {"-7%3", "2"},       {"7%-3", "1"},      {"fi(36/3)", "4"},
                  {"mcd(4, 6)", "2"},  {"mcd(4;6)", "2"},   {"mcd(4 ,6)", "2"},
              });
}

// Inside a function's brackets a comma always separates arguments; outside, it is the
// decimal comma wherever a point may stand.
TEST(QEval, ComaEntreArgumentosYComaDecimal) {
    Comprueba(QEvalInt, {
                            {"mcd(4,6)", "2"},
                            {"mcd(36,48)", "12"},
                            {"mcd(36,48)*1,5", "18"},
                            {"1,5+mcd(2*3,9)", "9/2"},
                            {"mcd(36,48)*,5", "6"},
                            {"(,5+2,)*2", "5"},
                            {"mcd(fi(7),4)", "2"},
                            {"fi(2,5)", kFalla},
                            {"mcd((1,5)*2,3)", kFalla},
                            {"mcd(,5;2)", kFalla},
                            {"fi(3,)", kFalla},
                        });
}

// Decimals become exact fractions: 0,4472 is 4472/10000, reduced by 8 to 559/1250. Digits may be
// missing on one side of the mark, and the number is read whole before the power, so 0,5^2 is 1/4.
TEST(QEval, FraccionesDecimales) {
    Comprueba(QEvalInt, {
                            {"0,4472", "559/1250"},
                            {"0.4472", "559/1250"},
                            {".5", "1/2"},
                            {",5", "1/2"},
                            {"-.25", "-1/4"},
                            {"-,25", "-1/4"},
                            {"5.", "5"},
                            {"3,", "3"},
                            {"3,+1", "4"},
                            {"1,5", "3/2"},
                            {"-1,25", "-5/4"},
                            {"0,1+0,2", "3/10"},
                            {"2,50*2", "5"},
                            {"0,5^2", "1/4"},
                        });
}

// The divisor 1/2-0,5 is zero only once computed, so division has to check the value. A lone mark
// without digits is not a number, nor is one with two marks or with a blank after the comma.
TEST(QEval, TextosQueFallan) {
    Comprueba(QEvalInt, {
                            {"1/0", kFalla},
                            {"1/(1/2-0,5)", kFalla},
                            {"0^-1", kFalla},
                            {"2^(1/2)", kFalla},
                            {"(1/2)%3", kFalla},
                            {"3%(1/2)", kFalla},
                            {"mcd(1/2; 2)", kFalla},
                            {"fi(1/2)", kFalla},
                            {".", kFalla},
                            {",", kFalla},
                            {"-,", kFalla},
                            {"1,,5", kFalla},
                            {",5,5", kFalla},
                            {"1.5.2", kFalla},
                            {"1, 5", kFalla},
                            {"(1]", kFalla},
                            {"foo(3)", kFalla},
                            {"", kFalla},
                        });
}

TEST(Limites, AnidamientoProfundoFallaSinDesbordarLaPila) {
    // Deep enough to exhaust the stack of a parser that recurses without a limit. Each line below
    // nests in a different way: parentheses, unclosed brackets, signs, right-grouping powers and
    // function calls.
    const size_t n = 100000;
    for (Evaluador e : {ZEval, QEvalInt}) {
        EXPECT_EQ(Evalua(e, std::string(n, '(') + "1" + std::string(n, ')')), kFalla);
        EXPECT_EQ(Evalua(e, std::string(n, '[') + "1"), kFalla);
        EXPECT_EQ(Evalua(e, std::string(n, '-') + "1"), kFalla);
        EXPECT_EQ(Evalua(e, Repite("2^", n) + "2"), kFalla);
        EXPECT_EQ(Evalua(e, Repite("fi(", n) + "1" + std::string(n, ')')), kFalla);
    }
    // Reasonable nesting still works, and long flat texts are not nesting.
    EXPECT_EQ(EnZ(std::string(300, '(') + "1" + std::string(300, ')')), "1");
    // An even number of minus signs cancels out, so the result is 1.
    EXPECT_EQ(EnZ(std::string(300, '-') + "1"), "1");
    EXPECT_EQ(EnZ(Repite("1+", n) + "0"), std::to_string(n));
}

TEST(Limites, ResultadosDeMasDeUnMillonDeCifrasFallan) {
    for (Evaluador e : {ZEval, QEvalInt}) {
        // A result with hundreds of billions of digits must be refused without computing it first.
        EXPECT_EQ(Evalua(e, "2^(2^40)"), kFalla);
        EXPECT_EQ(Evalua(e, "2^(10^30)"), kFalla);
        // 10^1000000 has 1,000,001 digits, one more than allowed, while 10^999999 has exactly a
        // million. The next three lines go over the limit by multiplying or squaring that largest
        // power.
        EXPECT_EQ(Evalua(e, "10^1000000"), kFalla);
        EXPECT_EQ(Evalua(e, "(10^999999)^2"), kFalla);
        EXPECT_EQ(Evalua(e, "10^999999*10^999999"), kFalla);
        EXPECT_EQ(Evalua(e, "10^999999*10"), kFalla);
    }
    const std::optional<std::string> millon = EnZ("10^999999");
    // Stops the test here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(millon);
    EXPECT_EQ(*millon, std::string("1").append(999999, '0'));

    // The largest value that fits: a million nines.
    const std::string nueves(1000000, '9');
    // 9·10^999999 + 10^999999 - 1 is 10^1000000 - 1, a million nines; adding 1 gives one digit too
    // many.
    EXPECT_EQ(EnZ("10^999999*9+(10^999999-1)"), nueves);
    EXPECT_EQ(EnZ("10^999999*9+(10^999999-1)+1"), kFalla);
    EXPECT_EQ(EnZ(nueves), nueves);
    // The sign does not count as a digit. The limit also holds for numbers written out in full, as
    // the next line shows.
    EXPECT_EQ(EnZ("-" + nueves), "-" + nueves);
    EXPECT_EQ(EnZ(std::string("1").append(1000000, '0')), kFalla);

    // Numerator and denominator each obey the limit.
    EXPECT_EQ(EnQ("1/10^1000000"), kFalla);
    EXPECT_EQ(EnQ("10^-1000000"), kFalla);
    EXPECT_EQ(EnQ("1/10^999999"), "1/1" + std::string(999999, '0'));
    // The value is 1/10^1000000, whose denominator has 1,000,001 digits.
    EXPECT_EQ(EnQ("0," + std::string(999999, '0') + "1"), kFalla);
}

// These exponents do not fit in a machine word, but the results stay small: for base -1 only the
// parity matters, odd for 10^100+1 and even for 10^100. Zero to a negative power remains a
// division by zero.
TEST(Limites, BasesTrivialesConExponentesEnormes) {
    for (Evaluador e : {ZEval, QEvalInt}) {
        EXPECT_EQ(Evalua(e, "0^(10^100)"), "0");
        EXPECT_EQ(Evalua(e, "1^(10^100)"), "1");
        EXPECT_EQ(Evalua(e, "(-1)^(10^100+1)"), "-1");
        EXPECT_EQ(Evalua(e, "(-1)^(10^100)"), "1");
    }
    EXPECT_EQ(EnQ("(-1)^-(10^100+1)"), "-1");
    EXPECT_EQ(EnQ("0^-(10^100)"), kFalla);
}

TEST(Limites, PotenciaGrandeCompleta) {
    const std::optional<std::string> r = EnZ("3^1000000");
    ASSERT_TRUE(r);
    // 1000000 · log10(3) is about 477121.25, hence 477,122 digits. Last digits of powers of 3
    // repeat every four (3, 9, 7, 1), and 1000000 is a multiple of 4, so the last one is 1.
    EXPECT_EQ(r->size(), 477122u);
    EXPECT_EQ(r->substr(0, 10), "1797710116");
    EXPECT_EQ(r->back(), '1');
    EXPECT_EQ(EnQ("3^1000000/3^999999"), "3");
}

}  // namespace
