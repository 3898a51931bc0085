// A picture of the window with a proposed and solved system, for looking at: skipped unless
// QUELDA_CAPTURAS names a folder.
#include <gtest/gtest.h>

#include "support/Esperas.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "lessons/crt/FormTCR.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

namespace {

TEST(CapturasTCR, PropuestoYResuelto) {
    const QString destino = qEnvironmentVariable("QUELDA_CAPTURAS");
    if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
    QDir().mkpath(destino);
    InitBigNum(100);
    GrabadorDialogos dialogos;
    Sesion().setCarpeta(qEnvironmentVariable("QUELDA_CARPETA", QDir::tempPath()));
    FormTCR v;
    v.resize(1280, 860);
    v.show();
    v.findChild<QLineEdit*>(QStringLiteral("txtNumEcuaciones"))->setText(QStringLiteral("4"));
    v.findChild<QPushButton*>(QStringLiteral("cmdProblema1"))->click();
    v.findChild<QPlainTextEdit*>(QStringLiteral("txtSol1"))->setPlainText(QStringLiteral("123456"));
    QApplication::processEvents();
    EXPECT_TRUE(v.grab().save(QDir(destino).filePath(QStringLiteral("tcr_propuesto.png"))));
    // A right answer that is not the least one, and the verdict that names the least.
    auto* rejilla = v.findChild<Rejilla*>(QStringLiteral("FlexTCR"));
    QStringList residuos, modulos;
    for (int f = 1; f <= 4; ++f)
        residuos << rejilla->TextMatrix(f, 0), modulos << rejilla->TextMatrix(f, 1);
    v.findChild<QPlainTextEdit*>(QStringLiteral("txtSol1"))
        ->setPlainText(RestoChino(residuos, modulos) + QStringLiteral("+3*") + modulos.join(u'*'));
    v.findChild<QPushButton*>(QStringLiteral("cmdSol1"))->click();
    ASSERT_TRUE(EsperaFin(&v));
    QApplication::processEvents();
    EXPECT_TRUE(v.grab().save(QDir(destino).filePath(QStringLiteral("tcr_comprobado.png"))));
    v.findChild<QPushButton*>(QStringLiteral("cmdResolver1"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(v.grab().save(QDir(destino).filePath(QStringLiteral("tcr_resuelto.png"))));
    // The help page, as the main window's placeholder would show it.
    QTextBrowser ayuda;
    ayuda.resize(1000, 1400);
    ayuda.setSource(QUrl::fromLocalFile(v.URL()));
    ayuda.show();
    QApplication::processEvents();
    EXPECT_TRUE(ayuda.grab().save(QDir(destino).filePath(QStringLiteral("tcr_ayuda.png"))));
    Sesion().setCarpeta(QString());
}

}  // namespace
