/*
 * Builds the primes window on the real working folder, drives each page through its own boxes and
 * buttons, and saves a picture after each worked example. The steps share one window, so they run
 * in page order, and a picture shows whatever the preceding clicks left there. The checks only
 * confirm that runs finish and that one stage appears; judging the pictures is left to a person.
 */
#include <gtest/gtest.h>

#include "support/Esperas.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "lessons/primes/FormPrimos.h"
#include "shell/clsSesion.h"

// Pictures of every page with worked examples, for a person to look at; runs only when
// QUELDA_CAPTURAS names a folder. The working folder is the build's (clips and help pages).
TEST(CapturasPrimos, CadaPagina) {
    const QString destino = qEnvironmentVariable("QUELDA_CAPTURAS");
    if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
    QDir().mkpath(destino);
    const QString trabajo = QFileInfo(qEnvironmentVariable("QUELDA_NUM")).absolutePath();
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(trabajo);
    Sesion().setCarpeta(trabajo);
    InitBigNum(100);
    GrabadorDialogos dialogos;
    {
        // The inner scope destroys the window before the session folder and the current directory
        // are put back.
        FormPrimos ventana;
        ventana.resize(1280, 860);
        ventana.show();
        auto caja = [&](const char* nombre) {
            return ventana.findChild<QLineEdit*>(QString::fromUtf8(nombre));
        };
        // Waits for the run to end, so the next picture shows a result and not work in progress.
        auto pulsa = [&](const char* nombre) {
            ventana.findChild<QAbstractButton*>(QString::fromUtf8(nombre))->click();
            EXPECT_TRUE(EsperaFin(&ventana));
        };
        // The events are processed between changing page and grabbing, so that pending layout and
        // painting are done before the picture is taken.
        auto guarda = [&](int ficha, const QString& nombre) {
            ventana.MuestraFicha(ficha);
            QApplication::processEvents();
            ventana.grab().save(QDir(destino).filePath(nombre));
        };
        guarda(1, QStringLiteral("primos1_intro.png"));
        pulsa("BtnCriba");
        guarda(2, QStringLiteral("primos2_criba.png"));
        caja("txtNúmero")->setText(QStringLiteral("1000000007"));
        pulsa("cmdEsPrimo");
        guarda(3, QStringLiteral("primos3_test.png"));
        caja("txtN")->setText(QStringLiteral("2^67-1"));
        pulsa("BtnFactoriza");
        guarda(4, QStringLiteral("primos4_factorizacion.png"));
        caja("txtN")->setText(QStringLiteral("24*(10^19+51)*(10^20+39)"));
        // The tiny budget leaves the 40-digit part unsplit, which is the incomplete result wanted
        // here. It is restored at once because the next factorization must run long enough to
        // reach ECM.
        const double presupuesto = PresupuestoFactorizacion();
        FijaPresupuestoFactorizacion(0.001);
        pulsa("BtnFactoriza");
        FijaPresupuestoFactorizacion(presupuesto);
        guarda(4, QStringLiteral("primos4b_incompleta.png"));
        // While the library works: its stage beside the options.
        caja("txtN")->setText(QStringLiteral("(10^34+193)*(10^35+69)"));
        // Clicked directly and not through pulsa, which would wait for the end and miss the stage
        // text.
        ventana.findChild<QAbstractButton*>(QStringLiteral("BtnFactoriza"))->click();
        auto* etapa = ventana.findChild<QLabel*>(QStringLiteral("lblEtapa"));
        EXPECT_TRUE(EsperaA([&] { return etapa->text().startsWith(QStringLiteral("ECM")); }));
        ventana.grab().save(QDir(destino).filePath(QStringLiteral("primos4c_en_marcha.png")));
        EXPECT_TRUE(EsperaFin(&ventana));
        caja("txtPrimo(0)")->setText(QStringLiteral("2"));
        caja("txtPrimo(1)")->setText(QStringLiteral("3"));
        pulsa("cmdProblema");
        guarda(5, QStringLiteral("primos5_cuestiones.png"));
    }
    Sesion().setCarpeta(QString());
    QDir::setCurrent(anterior);
}
