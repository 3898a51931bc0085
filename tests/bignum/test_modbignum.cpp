/*
 * Pins down the text wrappers around the big-number evaluator, where numbers travel as strings and
 * a failure comes back as kError, an empty string, a zero Moneda or an exception, depending on the
 * function. Tests on the Envoltorios fixture first run InitBigNum, then call a wrapper and compare
 * its text. The fixture's dialog recorder shows whether a failure was silent or also told the
 * user. Messages pile up within a test, so each check for an empty list must stand before the call
 * that is expected to warn.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "core/ErrorDesbordamiento.h"

namespace {

class Envoltorios : public testing::Test {
protected:
    void SetUp() override { InitBigNum(100); }
    // Belongs to the fixture, which gtest builds anew for each test, so no message carries over
    // from one test to the next.
    GrabadorDialogos dialogos;
};

struct CasoMod {
    const char* entrada;
    const char* salida;
};

TEST(ReescrituraMod, SoloLosOperadoresRodeadosDeVecinosPermitidos) {
    // Blanks, line breaks, digits, brackets and either end of the text may stand beside the
    // operator; a letter may not. In "7mod3mod2" the first replacement is at index 1, so the scan
    // resumes at 4 of "7%3mod2", already past the second "mod" at 3.
    const CasoMod casos[] = {
        {"7 mod 3", "7 % 3"},
        {"7MOD3", "7%3"},
        {"x mod 3", "x % 3"},
        {"xmod 3", "xmod 3"},
        {"7 modx", "7 modx"},
        {"7 modulo 3", "7 modulo 3"},
        {"mod 3", "% 3"},
        {"(8)Mod[3]", "(8)%[3]"},
        {"7mod3mod2", "7%3mod2"},  // the scan resumes three characters after a replacement
        {"1\r\nmod\r\n2", "1\r\n%\r\n2"},
        {"7 mod", "7 %"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReescribeMod(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida))
            << c.entrada;
}

TEST_F(Envoltorios, EvaluaExpresionReescribeElTextoDelLlamador) {
    // A named variable is needed here, because the rewritten text is read back from it after the
    // call.
    QString s = QStringLiteral("17 MOD 5");
    EXPECT_EQ(EvaluaExpresion(s), QStringLiteral("2"));
    EXPECT_EQ(s, QStringLiteral("17 % 5"));
    EXPECT_EQ(EvaluaExpresion(QStringLiteral("   ")), QString());
    // Only the first operator is rewritten, and the leftover "mod2" makes the whole expression
    // fail.
    EXPECT_EQ(EvaluaExpresion(QStringLiteral("7mod3mod2")), kError);
    EXPECT_EQ(EvaluaExpresion(QStringLiteral("1/4+1/4")), QStringLiteral("1/2"));
    // No bound is given, and the last argument asks for an integer: 3.5 loses its fraction and
    // gives 3.
    EXPECT_EQ(EvaluaExpresion(QStringLiteral("7/2"), std::nullopt, true), QStringLiteral("3"));
    EXPECT_EQ(EvaluaExpresion(QStringLiteral("1000+\r\n24")), QStringLiteral("1024"));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

// The text must not close the "0+(" … ")" around it: unbalanced text is an error.
// The program's own expressions take integers only: nothing typed, no Fi() of it, gets in.
TEST_F(Envoltorios, EvaluaConEnterosSoloAdmiteEnteros) {
    struct Caso {
        const char* plantilla;
        QStringList valores;
        const char* resultado;
    };
    QStringList diez;
    for (int i = 1; i <= 10; ++i) diez << QString::number(i);
    for (const Caso& c : {
             Caso{"(%1)*(%2)", {"3", "-4"}, "-12"},
             Caso{"((%1)-1)*((%2)-1)", {"11", "13"}, "120"},
             Caso{"%1*%2*%3*%4*%5*%6*%7*%8*%9*%10", diez, "3628800"},
             Caso{"Fi(%1)", {"7"}, "6"},  // the template's own function
             Caso{"(%1)*(%2)", {"Fi(7)", "2"}, "Error"},
             Caso{"%1", {"2^3"}, "Error"},
             Caso{"%1", {" 5"}, "Error"},
             Caso{"%1", {""}, "Error"},
             Caso{"%1", {"-"}, "Error"},
             Caso{"%1*%2", {"5"}, "Error"},
         }) {
        SCOPED_TRACE(c.plantilla);
        EXPECT_EQ(EvaluaConEnteros(QString::fromLatin1(c.plantilla), c.valores),
                  QString::fromLatin1(c.resultado));
    }
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(Envoltorios, TextoDesequilibradoEsError) {
    // Taken unchecked inside the wrapping, "2)+(4" would read 0+(2)+(4) and give 6. Counting
    // brackets is not enough either: ")(" has one of each, and "(2]" closes with the wrong kind.
    const CasoMod casos[] = {
        {"2)+(4", "Error"}, {"1)*(0", "Error"}, {"(2", "Error"},           {"2]", "Error"},
        {"(2]", "Error"},   {")(", "Error"},    {"mcd(4,6))+(1", "Error"}, {"[(2)]*{3}", "6"},
        {"((1)+(2))", "3"}, {"mcd(4,6)", "2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EvaluaExpresion(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.salida))
            << c.entrada;
}

TEST_F(Envoltorios, LaCotaAvisaYDaError) {
    EXPECT_EQ(EvaluaExpresion(QStringLiteral("2000"), 2000), QStringLiteral("2000"));
    // The bound applies to the value, 1999.5, not to the numerator; the line above shows that the
    // bound itself is allowed.
    EXPECT_EQ(EvaluaExpresion(QStringLiteral("3999/2"), 2000), QStringLiteral("3999/2"));
    EXPECT_TRUE(dialogos.mensajes.empty());

    EXPECT_EQ(EvaluaExpresion(QStringLiteral("2000+1"), 2000), kError);
    // Must be an ASSERT: the next lines index the first message, which would be out of range in an
    // empty list.
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("El mayor número permitido es 2000"));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Número demasiado grande"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);

    // The bound is a double, but this one is below 2^53 and so exact; the message must show all
    // its digits, without an exponent.
    EXPECT_EQ(EvaluaExpresion(QStringLiteral("922337203685478"), 922337203685477.0), kError);
    EXPECT_EQ(dialogos.mensajes.back().texto,
              QStringLiteral("El mayor número permitido es 922337203685477"));
}

TEST_F(Envoltorios, ADecimalEscribeComaDecimal) {
    EXPECT_EQ(ADecimal(QStringLiteral("1/4")), QStringLiteral("0,25"));
    EXPECT_EQ(ADecimal(QStringLiteral("13/4")), QStringLiteral("3,25"));
    // The sign must survive even though the integer part is zero.
    EXPECT_EQ(ADecimal(QStringLiteral("-1/4")), QStringLiteral("-0,25"));
    EXPECT_EQ(ADecimal(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(ADecimal(QStringLiteral("Error")), kError);
}

TEST_F(Envoltorios, EvaluaMonedaDaCeroSiNoEvalua) {
    EXPECT_EQ(EvaluaMoneda(QStringLiteral("1000+24"), 922337203685477.0), Moneda(1024));
    EXPECT_EQ(EvaluaMoneda(QStringLiteral("-7"), 100), Moneda(-7));
    EXPECT_EQ(EvaluaMoneda(QStringLiteral("2+"), 100), Moneda());
    EXPECT_EQ(EvaluaMoneda(QStringLiteral(""), 100), Moneda());
    // Fractions count as values, rounded half to even to ten-thousandths.
    EXPECT_EQ(EvaluaMoneda(QStringLiteral("1/3"), 100), Moneda::DesdeBruto(3333));
    EXPECT_EQ(EvaluaMoneda(QStringLiteral("1/16"), 100), Moneda::DesdeBruto(625));
    // 1/32 is 312.5 ten-thousandths, a tie that goes to the even 312; 1/16 is exactly 625.
    EXPECT_EQ(EvaluaMoneda(QStringLiteral("1/32"), 100), Moneda::DesdeBruto(312));
    EXPECT_TRUE(dialogos.mensajes.empty());
    EXPECT_EQ(EvaluaMoneda(QStringLiteral("101"), 100), Moneda());
    EXPECT_EQ(dialogos.mensajes.size(), 1u);
    // The largest whole amount whose ten-thousandths fit a signed 64-bit integer:
    // 9223372036854770000 against 9223372036854775807.
    EXPECT_EQ(EvaluaMoneda(QStringLiteral("922337203685477"), 922337203685477.0),
              Moneda::DesdeEntero(922337203685477));
}

TEST_F(Envoltorios, EvaluaMonedaFueraDeRangoEsDesbordamiento) {
    // The value passes the bound of 1e17, so no dialog cuts it short; it is too large for a
    // Moneda, and that throws instead of giving zero.
    EXPECT_THROW(EvaluaMoneda(QStringLiteral("10^16"), 1e17), ErrorDesbordamiento);
}

TEST(LimpiezaDeBuffer, CortaEnElPrimerNulYRecortaBlancos) {
    QString lleno = QStringLiteral("  12  ");
    lleno.append(QString(20, QChar(0)));
    EXPECT_EQ(LimpiaBuffer(lleno), QStringLiteral("12"));
    EXPECT_EQ(LimpiaBuffer(QStringLiteral("  34 ")), QStringLiteral("34"));
    // The cut comes at the NUL in front, so the "5" behind it is never seen.
    EXPECT_EQ(LimpiaBuffer(QString(QChar(0)) + QStringLiteral("5")), QString());
}

TEST(Aleatorio, EnteroAleatorioEnSuIntervalo) {
    for (int i = 0; i < 200; ++i) EXPECT_EQ(EnteroAleatorio(1, 1), 1);
    for (int i = 0; i < 200; ++i) {
        const int32_t r = EnteroAleatorio(-3, 5);
        EXPECT_GE(r, -3);
        EXPECT_LE(r, 5);
    }
    // The ends are 4294967294 apart, more than an int32_t holds.
    EXPECT_THROW(EnteroAleatorio(-2147483647, 2147483647), ErrorDesbordamiento);
}

TEST_F(Envoltorios, LosDemasEnvoltoriosDanErrorAlFallar) {
    EXPECT_EQ(Mcd(QStringLiteral("12"), QStringLiteral("18")), QStringLiteral("6"));
    EXPECT_EQ(Mcd(QStringLiteral("x"), QStringLiteral("18")), kError);
    // The remainder takes the sign of the modulus here: -7 = -3*3 + 2.
    EXPECT_EQ(Resto(QStringLiteral("-7"), QStringLiteral("3")), QStringLiteral("2"));
    EXPECT_EQ(Resto(QStringLiteral("7"), QStringLiteral("0")), kError);
    EXPECT_EQ(PotenciaModular(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("7")),
              QStringLiteral("4"));
    EXPECT_EQ(PotenciaModular(QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("0")),
              kError);
    EXPECT_EQ(EnBase(16, QStringLiteral("255")), QStringLiteral("FF"));
    EXPECT_EQ(EnBase(37, QStringLiteral("255")), kError);
    EXPECT_EQ(InversoModular(QStringLiteral("3"), QStringLiteral("7")), QStringLiteral("5"));
    // 2 and 4 share a factor, so there is no inverse; that gives an empty text, not kError.
    EXPECT_EQ(InversoModular(QStringLiteral("2"), QStringLiteral("4")), QString());
    EXPECT_EQ(RestoChino({QStringLiteral("2"), QStringLiteral("3")},
                         {QStringLiteral("3"), QStringLiteral("5")}),
              QStringLiteral("8"));
    // x = 1 satisfies both congruences, yet the call fails because 4 and 6 are not coprime.
    EXPECT_EQ(RestoChino({QStringLiteral("1"), QStringLiteral("1")},
                         {QStringLiteral("4"), QStringLiteral("6")}),
              kError);
    EXPECT_EQ(FiEuler(QStringLiteral("36")), QStringLiteral("12"));
    EXPECT_EQ(FiEuler(QStringLiteral("0")), kError);
    // The search is strict: 13 is prime itself but is not returned.
    EXPECT_EQ(SiguientePrimo(QStringLiteral("13")), QStringLiteral("17"));
    EXPECT_EQ(PrimoAleatorio(1), QString());

    QString x, y, g;
    ASSERT_TRUE(McdExtendido(QStringLiteral("1605"), QStringLiteral("585"), x, y, g));
    EXPECT_EQ(g, QStringLiteral("15"));
    // Many pairs x, y satisfy the identity, so the test checks the sum and not particular
    // coefficients.
    EXPECT_EQ(x.toLongLong() * 1605 + y.toLongLong() * 585, 15);
    EXPECT_FALSE(McdExtendido(QStringLiteral("a"), QStringLiteral("585"), x, y, g));
}

TEST_F(Envoltorios, FactorizaDevuelveTextosDelMismoLargo) {
    QStringList p, e;
    EXPECT_EQ(Factoriza(QStringLiteral("360"), p, e), 1);
    // Primes and exponents pair up by index: 2^3 * 3^2 * 5^1 = 360.
    EXPECT_EQ(p, (QStringList{"2", "3", "5"}));
    EXPECT_EQ(e, (QStringList{"3", "2", "1"}));
}

}  // namespace
