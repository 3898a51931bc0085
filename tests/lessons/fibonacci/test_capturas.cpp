// Pictures of every page with a worked case, for looking at: skipped unless QUELDA_CAPTURAS
// names a folder (QUELDA_CARPETA may name a working folder with the help pages).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "lessons/fibonacci/FormFibonacci.h"
#include "lessons/fibonacci/FormRecursion1.h"
#include "shell/clsSesion.h"
#include "support/Esperas.h"
#include "widgets/Animacion.h"

namespace {

// Points the session and the process at the working folder for each test and puts the process back
// afterwards. Without a destination SetUp skips, which leaves out the test body but still runs
// TearDown.
class Capturas : public testing::Test {
protected:
    void SetUp() override {
        destino = qEnvironmentVariable("QUELDA_CAPTURAS");
        if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
        QDir().mkpath(destino);
        InitBigNum(100);
        Sesion().setCarpeta(qEnvironmentVariable("QUELDA_CARPETA", QDir::tempPath()));
        // The clips are named relative to the working folder, the program's current one.
        anterior = QDir::currentPath();
        QDir::setCurrent(Sesion().carpeta());
    }
    void TearDown() override {
        // Empty when SetUp skipped before noting the folder; there is then nothing to go back to.
        if (!anterior.isEmpty()) QDir::setCurrent(anterior);
        Sesion().setCarpeta(QString());
    }
    // Pending events are handled first so that a page just selected is laid out before it is
    // grabbed. A failed save is reported without stopping the pictures that follow.
    void Guarda(QWidget& v, const QString& nombre) {
        QApplication::processEvents();
        EXPECT_TRUE(v.grab().save(QDir(destino).filePath(nombre)));
    }
    static void Escribe(QWidget& v, const char* caja, const char* texto) {
        v.findChild<QLineEdit*>(QString::fromUtf8(caja))->setText(QString::fromUtf8(texto));
    }
    QString destino;
    QString anterior;
    GrabadorDialogos dialogos;
};

TEST_F(Capturas, Fibonacci) {
    FormFibonacci v;
    v.resize(1280, 860);
    v.show();
    Escribe(v, "txtCoeficiente", "0,4472");
    Escribe(v, "txtExponente", "0,4812");
    v.findChild<QPushButton*>(QStringLiteral("BtnExp"))->click();
    // F(46)/46, about 39,9 million, typed as a division: the box takes expressions as well as
    // plain numbers.
    Escribe(v, "TxtZoomX", "1836311903/46");
    v.findChild<QPushButton*>(QStringLiteral("BtnZoom"))->click();
    // Leaves the pointer over the plot so that the pictures include its reading.
    v.Plano().MuevePuntero({3400, 1500});
    for (int i = 1; i <= 3; ++i) {
        v.MuestraFicha(i);
        Guarda(v, QStringLiteral("fibonacci_%1.png").arg(i));
        if (i == 2) {
            // The success clip a few frames on, on its own picture.
            auto* clip = v.findChild<Animacion*>();
            ASSERT_NE(clip, nullptr);
            // Ends at frame 5 or when the clip stops, whichever comes first, so a clip that
            // finishes early doesn't use up the five seconds.
            EXPECT_TRUE(EsperaA(
                [&] { return clip->FotogramaActual() >= 5 || !clip->EnReproduccion(); }, 5000));
            Guarda(v, QStringLiteral("fibonacci_2_eureka.png"));
        }
    }
}

TEST_F(Capturas, Recursion) {
    FormRecursion1 v;
    v.resize(1280, 860);
    v.show();
    // No n is typed, so the run uses the one the window opens with. Its delivery is awaited before
    // the exponential is asked for, as the two don't overlap.
    v.BtnFibR_Click();
    ASSERT_TRUE(EsperaFin(&v));
    Escribe(v, "txtCoeficiente", "0,4472");
    Escribe(v, "txtExponente", "0,4812");
    v.BtnExp_Click();
    v.Plano().MuevePuntero({2500, 2000});
    auto* dialogo = v.findChild<QTabWidget*>(QStringLiteral("TabFibonacci"));
    for (int i = 0; i < 2; ++i) {
        dialogo->setCurrentIndex(i);
        Guarda(v, QStringLiteral("recursion_%1.png").arg(i + 1));
    }
}

TEST_F(Capturas, AyudaDeRecursion) {
    QTextBrowser pagina;
    pagina.resize(1000, 1400);
    // The path hangs from the session's folder, so QUELDA_CARPETA has to name one with Doc inside
    // for the page to appear. Guarda checks that a picture was saved, not what it shows.
    pagina.setSource(
        QUrl::fromLocalFile(Sesion().carpeta() + QStringLiteral("/Doc/Recursión1.html")));
    pagina.show();
    Guarda(pagina, QStringLiteral("ayuda_recursion.png"));
}

}  // namespace
