/*
 * Checks that texts on screen are replaced by their entries in a language file. The fixture writes
 * a small file to a temporary folder, points the program at it and then chooses English through
 * the -i: option. One test sends real widgets through TraductorVentanas; another asks
 * PiezasSinTraduccion which pieces of a text lack an entry. The file path and the language outlast
 * a test, so TearDown resets both. The last test needs no file: it goes through Qt's own
 * translator chain.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "shell/ModGlobal.h"
#include "shell/Traduccion.h"
#include "shell/TraduccionesQt.h"
#include "widgets/Rejilla.h"

namespace {

// A language file of the test's own, in UTF-8.
class Traduccion : public testing::Test {
protected:
    void SetUp() override {
        fichero_ = carpeta_.filePath(QStringLiteral("Quelda.txt"));
        FijaFicheroIdioma(fichero_);
        QFile f(fichero_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A line is split at "=", so a text that contains one is entered by its pieces: the rule
        // for h(n) is keyed only up to h(n+1). The # takes the place of a number on both sides.
        f.write(
            QStringLiteral(
                "[English]\r\n"
                "Calcular=Calculate\r\n"
                "Detener cálculo=Stop the calculation\r\n"
                "Si h(n) es par, h(n+1)=If h(n) is even, h(n+1)\r\n"
                "Busca dos primos cuyo producto tenga # dígitos.=Find two primes whose product has "
                "# digits.\r\n"
                "Paso=Step\r\nCociente=Quotient\r\nIntroducción=Introduction\r\nValores=Values\r\n"
                "Primera línea=First line\r\nSegunda línea=Second line\r\n")
                .toUtf8());
        // Closing flushes the buffer, so whoever reads the file once the language is chosen finds
        // it whole.
        f.close();
        LeeOpcionIdioma({QStringLiteral("-i:English")});
    }
    // Runs before carpeta_ is destroyed and its folder deleted, so the program is not left
    // pointing at a file that is gone.
    void TearDown() override {
        LeeOpcionIdioma({});
        FijaFicheroIdioma({});
    }
    QTemporaryDir carpeta_;
    QString fichero_;
};

// What a window shows after its texts went through the language file: whole texts, texts
// with "=" piece by piece, texts filled in with numbers, several lines, tabs and grid headers;
// the tooltip stays as the program set it (a start/stop button reads its state from it).
TEST_F(Traduccion, LosTextosDeUnaVentanaSeMuestranTraducidos) {
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* boton = new QPushButton(QStringLiteral("Calcular"), &ventana);
    // This text does have an entry in the file. If it is still Spanish afterwards, the tooltip was
    // passed over, not merely unknown.
    boton->setToolTip(QStringLiteral("Detener cálculo"));
    auto* regla = new QLabel(QStringLiteral("Si h(n) es par, h(n+1)=h(n)/2"), &ventana);
    // Looked up with # for 152; the number then goes back into the translation, giving "has 152
    // digits."
    auto* cifras =
        new QLabel(QStringLiteral("Busca dos primos cuyo producto tenga 152 dígitos."), &ventana);
    auto* lineas = new QLabel(QStringLiteral("Primera línea\nSegunda línea"), &ventana);
    auto* fichas = new QTabBar(&ventana);
    fichas->addTab(QStringLiteral("Introducción"));
    fichas->addTab(QStringLiteral("Valores"));
    auto* rejilla = new Rejilla(&ventana);
    rejilla->setRows(3);
    rejilla->setCols(2);
    rejilla->setFixedRows(1);
    rejilla->setTextMatrix(0, 0, QStringLiteral("Paso"));
    rejilla->setTextMatrix(0, 1, QStringLiteral("Cociente"));
    rejilla->setTextMatrix(1, 1, QStringLiteral("Calcular"));  // a data cell is data
    // The comma makes both calls the loop body: each widget is laid out and then translated on its
    // own.
    for (QWidget* w : {static_cast<QWidget*>(boton), static_cast<QWidget*>(regla),
                       static_cast<QWidget*>(cifras), static_cast<QWidget*>(lineas),
                       static_cast<QWidget*>(fichas), static_cast<QWidget*>(rejilla)})
        capa->addWidget(w), TraductorVentanas::Traduce(w);

    EXPECT_EQ(boton->text(), QStringLiteral("Calculate"));
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Detener cálculo"));
    EXPECT_EQ(regla->text(), QStringLiteral("If h(n) is even, h(n+1)=h(n)/2"));
    EXPECT_EQ(cifras->text(), QStringLiteral("Find two primes whose product has 152 digits."));
    EXPECT_EQ(lineas->text(), QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(fichas->tabText(0), QStringLiteral("Introduction"));
    EXPECT_EQ(fichas->tabText(1), QStringLiteral("Values"));
    EXPECT_EQ(rejilla->TextMatrix(0, 0), QStringLiteral("Step"));
    EXPECT_EQ(rejilla->TextMatrix(0, 1), QStringLiteral("Quotient"));
    EXPECT_EQ(rejilla->TextMatrix(1, 1), QStringLiteral("Calcular"));

    // Translated once, a text stays as it is (no repaint keeps rewriting it).
    TraductorVentanas::Traduce(boton);
    EXPECT_EQ(boton->text(), QStringLiteral("Calculate"));
    ventana.show();
    const QStringList vistos = TextosVisibles(&ventana);
    EXPECT_TRUE(vistos.contains(QStringLiteral("Detener cálculo")));
    EXPECT_TRUE(vistos.contains(QStringLiteral("Step")));
    // The button now reads "Calculate", so "Calcular" could only come from data cell (1, 1), which
    // still holds it.
    EXPECT_FALSE(
        vistos.contains(QStringLiteral("Calcular")));  // grid data is not a text to translate
}

// The list the coverage check prints: exactly the keys to add, lone letters and symbols aside.
TEST_F(Traduccion, PiezasQueFaltanEnElFichero) {
    struct Caso {
        const char* texto;
        QStringList faltan;
    };
    // "Calculate" lacks nothing because it is already a translation. With "=", each side is judged
    // alone: of "mcd(a,b) = " only the left part is reported. With several lines, only those
    // without an entry come back.
    const Caso casos[] = {
        {"Calcular", {}},
        {"Calculate", {}},
        {"Busca dos primos cuyo producto tenga 7 dígitos.", {}},
        {"Resto", {QStringLiteral("Resto")}},
        {"α =", {}},
        {"q(1)=", {}},
        {"Si h(n) es impar, h(n+1)=3 h(n)+1", {QStringLiteral("Si h(n) es impar, h(n+1)")}},
        {"mcd(a,b) = ", {QStringLiteral("mcd(a,b)")}},
        {"Primera línea\nTercera línea", {QStringLiteral("Tercera línea")}},
        {"y = α e<sup>βx</sup>", {QStringLiteral("α e<sup>βx</sup>")}},
        {"y = α·x", {}},
        {"Zoom eje X", {QStringLiteral("Zoom eje X")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PiezasSinTraduccion(QString::fromUtf8(c.texto)), c.faltan) << c.texto;
}

TEST(TraduccionesQt, LasClasesDeEntradaDelSelectorDeCarpetas) {
    TraduccionesQt traducciones;
    QCoreApplication::installTranslator(&traducciones);
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
              QStringLiteral("Carpeta"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"),
              QStringLiteral("Unidad"));
    // A text the translator does not know falls through to its source, here "Back".
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Back"), QStringLiteral("Back"));
    // The translator is a local object, so it leaves the application before it goes out of scope.
    QCoreApplication::removeTranslator(&traducciones);
}

}  // namespace
