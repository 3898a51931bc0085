/*
 * Checks the program's shared helpers: the language option and translated texts, numbers read from
 * text, file lookup, rounding, the fixed-point remainder and factorisation. The language is global
 * state that LeeOpcionIdioma sets and Texto uses, so the tests that change it end by going back to
 * Español. The numeric tests are mostly tables of input and expected result.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ErrorDesbordamiento.h"
#include "shell/ModGlobal.h"

namespace {

TEST(OpcionIdioma, LaUltimaOpcionGanaSinImportarMayusculas) {
    LeeOpcionIdioma({QStringLiteral("-I:English")});
    EXPECT_EQ(Idioma(), QStringLiteral("English"));
    LeeOpcionIdioma({QStringLiteral("otro"), QStringLiteral("-i:Català")});
    EXPECT_EQ(Idioma(), QStringLiteral("Català"));
    // Two options inside one argument are both seen, and the later one wins.
    LeeOpcionIdioma({QStringLiteral("-i:uno -i:dos")});
    EXPECT_EQ(Idioma(), QStringLiteral("dos"));
    // Arguments without the option reset the language to Español instead of keeping the previous
    // one.
    LeeOpcionIdioma({QStringLiteral("otro")});
    EXPECT_EQ(Idioma(), QStringLiteral("Español"));
    LeeOpcionIdioma({});
    EXPECT_EQ(Idioma(), QStringLiteral("Español"));
}

TEST(TextoTraducido, SinFicheroDevuelveLaClave) {
    EXPECT_EQ(Texto(QStringLiteral("Calculadora")), QStringLiteral("Calculadora"));
}

TEST(TextoTraducido, LeeLaSeccionDelIdioma) {
    const QString fichero = QDir(CarpetaInstalacion()).filePath(QStringLiteral("Quelda.txt"));
    // Stops the test if the installation folder already has a Quelda.txt, which the code below
    // would overwrite and then delete.
    ASSERT_FALSE(QFile::exists(fichero));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[English]\r\nCalculadora=Calculator\r\n");
    f.close();
    LeeOpcionIdioma({QStringLiteral("-i:english")});
    EXPECT_EQ(Texto(QStringLiteral("calculadora")), QStringLiteral("Calculator"));
    // A key that the section lacks comes back as it was given, just as when there is no file.
    EXPECT_EQ(Texto(QStringLiteral("Hoja de cálculo")), QStringLiteral("Hoja de cálculo"));
    LeeOpcionIdioma({});
    EXPECT_EQ(Texto(QStringLiteral("Calculadora")), QStringLiteral("Calculadora"));
    QFile::remove(fichero);
}

TEST(ValorNumericoDeTexto, NumeroOCero) {
    EXPECT_DOUBLE_EQ(ValorNumerico(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(ValorNumerico(QStringLiteral(" 100 ")), 100);
    EXPECT_DOUBLE_EQ(ValorNumerico(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(ValorNumerico(QString()), 0);
}

TEST(Existencia, FicheroCarpetaYSeparadorDoble) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("ClipArt"));
    QFile f(dir.filePath(QStringLiteral("ClipArt/escudo.avi")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(ExisteFichero(dir.path() + QStringLiteral("/\\ClipArt\\escudo.avi")));
    EXPECT_TRUE(ExisteFichero(dir.path() + QStringLiteral("\\CLIPART\\ESCUDO.AVI")));
    EXPECT_TRUE(ExisteFichero(dir.path() + QStringLiteral("/ClipArt")));
    EXPECT_FALSE(ExisteFichero(dir.path() + QStringLiteral("/ClipArt/otro.avi")));
}

TEST(Redondeos, RedondeaYTecho) {
    // Redondea takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Techo goes up to the
    // next whole number, so 2.1 gives 3 but -2.5 gives -2.
    const struct {
        double x;
        int32_t redondea, techo;
    } casos[] = {{2.5, 3, 3},   {-2.5, -3, -2}, {2.0, 2, 2},  {2.1, 2, 3},
                 {-2.49, -2, -2}, {0.5, 1, 1},  {-0.4, 0, 0}, {2147483647.0, 2147483647, 2147483647}};
    for (const auto& c : casos) {
        EXPECT_EQ(Redondea(c.x), c.redondea) << c.x;
        EXPECT_EQ(Techo(c.x), c.techo) << c.x;
    }
    // 2147483647 is the largest int32_t; half a unit more goes to 2147483648 in both functions,
    // which must throw instead of wrapping round.
    EXPECT_THROW(Redondea(2147483647.5), ErrorDesbordamiento);
    EXPECT_THROW(Techo(2147483647.5), ErrorDesbordamiento);
    EXPECT_THROW(Redondea(-3e10), ErrorDesbordamiento);
}

TEST(RestoDeComaFija, NoNegativoParaDivisorPositivo) {
    // The C++ remainder of -7 by 3 would be -1; here it is 2, because -7 = 3 · (-3) + 2.
    EXPECT_EQ(ModMoneda(Moneda(-7), Moneda(3)), Moneda(2));
    EXPECT_EQ(ModMoneda(Moneda(7), Moneda(3)), Moneda(1));
    EXPECT_EQ(ModMoneda(Moneda(9), Moneda(3)), Moneda(0));
    EXPECT_EQ(ModMoneda(Moneda::DesdeEntero(922337203685477), Moneda(10)), Moneda(7));
    EXPECT_THROW(ModMoneda(Moneda(1), Moneda(0)), ErrorDesbordamiento);
}

TEST(DivisionesSucesivas, Factoriza) {
    // Each factor is a prime with its exponent, in rising order: 360 = 2³ · 3² · 5. The number 1
    // has an empty list, and 999999000001 is prime, so it comes back whole after no smaller
    // divisor has been found.
    const struct {
        int64_t n;
        std::vector<std::pair<int64_t, int>> factores;
    } casos[] = {
        {1, {}},
        {360, {{2, 3}, {3, 2}, {5, 1}}},
        {49, {{7, 2}}},
        {97, {{97, 1}}},
        {2, {{2, 1}}},
        {25, {{5, 2}}},
        {999999000001, {{999999000001, 1}}},
        {600851475143, {{71, 1}, {839, 1}, {1471, 1}, {6857, 1}}},
    };
    for (const auto& c : casos) {
        const auto lista = FactorizaDivisiones(Moneda::DesdeEntero(c.n));
        // The count is asserted first because the loop uses it to index the expected factors; a
        // longer list would read past their end.
        ASSERT_EQ(lista->Count(), int(c.factores.size())) << c.n;
        for (int i = 0; i < lista->Count(); ++i) {
            // Item counts from 1, while the expected vector counts from 0.
            EXPECT_EQ(lista->Item(i + 1)->Primo, Moneda::DesdeEntero(c.factores[size_t(i)].first)) << c.n;
            EXPECT_EQ(lista->Item(i + 1)->exponente, c.factores[size_t(i)].second) << c.n;
        }
    }
}

}  // namespace
