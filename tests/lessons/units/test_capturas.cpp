// Pictures of every page with a worked case, for looking at: skipped unless QUELDA_CAPTURAS
// names a folder (QUELDA_CARPETA may name a working folder with the help pages).
#include <gtest/gtest.h>

#include "support/Esperas.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "core/Moneda.h"
#include "lessons/units/FormUnidades.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

namespace {

// Fills the Euler table, question 2 and the answer boxes of one window, then saves one picture for
// each of the five pages.
TEST(CapturasUnidades, CadaFichaConUnEjemplo) {
    const QString destino = qEnvironmentVariable("QUELDA_CAPTURAS");
    if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
    QDir().mkpath(destino);
    InitBigNum(100);
    GrabadorDialogos dialogos;
    Sesion().setCarpeta(qEnvironmentVariable("QUELDA_CARPETA", QDir::tempPath()));
    FormUnidades v;
    v.resize(1280, 860);
    v.show();
    auto* fi = v.findChild<Rejilla*>(QStringLiteral("FlexEulerFi"));
    const char* ejemplos[] = {"12", "97", "2^32", "1", "10^20+1", "(2^61-1)*(2^31-1)"};
    int fila = 1;
    for (const char* e : ejemplos) {
        fi->setTextMatrix(fila, 0, QString::fromUtf8(e));
        // Setting the text does not stand for an edit, so the signal is emitted for the same row,
        // and only then does fila move on.
        emit fi->AfterEdit(fila++, 0);
    }
    v.findChild<QLineEdit*>(QStringLiteral("TxtA"))->setText(QStringLiteral("4"));
    v.findChild<QLineEdit*>(QStringLiteral("TxtB"))->setText(QStringLiteral("6"));
    v.findChild<QPushButton*>(QStringLiteral("cmdSol2"))->click();
    // The table and question 2 must be finished before the pictures, or they would show empty
    // results.
    ASSERT_TRUE(EsperaFin(&v));
    auto* inversos = v.findChild<Rejilla*>(QStringLiteral("FlexInversos"));
    // Ticks the row that really is wrong and enters the true modulus below, so the page shows a
    // correct answer, though it is not submitted.
    inversos->setCellChecked(v.FilaErronea, 0, MarcaCelda::Marcada);
    v.findChild<QLineEdit*>(QStringLiteral("TxtN"))->setText(v.ModuloProblema1().ATexto());
    v.findChild<QLineEdit*>(QStringLiteral("txtExponente"))->setText(QStringLiteral("12345"));
    for (int i = 1; i <= 5; ++i) {
        v.MuestraFicha(i);
        // Lets the page change be laid out and painted before it is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(
            v.grab().save(QDir(destino).filePath(QStringLiteral("unidades_%1.png").arg(i))));
    }
    // The session outlives this test, so its folder is reset for those that follow.
    Sesion().setCarpeta(QString());
}

}  // namespace
