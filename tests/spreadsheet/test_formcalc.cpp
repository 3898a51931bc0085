#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "support/Esperas.h"
#include "core/Dialogos.h"
#include "shell/clsSesion.h"
#include "spreadsheet/FormCalc.h"
#include "spreadsheet/FormZoom.h"
#include "widgets/Rejilla.h"
#include "widgets/RejillaVentana.h"

namespace {

class VentanaCalc : public testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
        Sesion().setCarpeta(carpeta.path());
        Sesion().ArrancaBigNum();
        ventana = std::make_unique<FormCalc>();
        ventana->resize(1000, 700);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        rejilla = ventana->FlexCalc();
        rejilla->setFocus();
    }
    void TearDown() override {
        ventana.reset();
        EXPECT_TRUE(EsperaHilos());
        Sesion().setCarpeta(QString());
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
    }

    QAction* Boton(const char* clave) { return ventana->findChild<QAction*>(clave); }
    QPoint Centro(int fila, int col) {
        return rejilla->visualRect(rejilla->ventana()->indiceDe(fila, col)).center();
    }
    QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Types an expression into a cell as the student does: F2, the text, Enter.
    void Entra(int fila, int col, const QString& texto) {
        rejilla->Select(fila, col);
        QTest::keyClick(rejilla, Qt::Key_F2);
        ASSERT_NE(Editor(), nullptr);
        Editor()->selectAll();
        QTest::keyClicks(Editor(), texto);
        QTest::keyClick(Editor(), Qt::Key_Return);
        ASSERT_FALSE(rejilla->Editing());
        ASSERT_TRUE(EsperaFin(ventana.get()));
    }

    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    std::unique_ptr<FormCalc> ventana;
    Rejilla* rejilla = nullptr;
};

TEST_F(VentanaCalc, AlAbrirLaHojaTieneSusCabecerasYNingunaCeldaElegida) {
    EXPECT_EQ(rejilla->Rows(), 100);
    EXPECT_EQ(rejilla->Cols(), 26);
    EXPECT_EQ(rejilla->TextMatrix(0, 1), "A");
    EXPECT_EQ(rejilla->TextMatrix(0, 25), "Y");
    EXPECT_EQ(rejilla->TextMatrix(99, 0), "99");
    EXPECT_TRUE(rejilla->CellFontBold(0, 0));
    EXPECT_TRUE(rejilla->CellFontBold(42, 0));
    EXPECT_TRUE(Boton("MostrarResultados")->isChecked());
    EXPECT_FALSE(Boton("MostrarExpresiones")->isChecked());
    EXPECT_EQ(ventana->findChild<QLineEdit*>("txtPrecisión")->text(), "100");
    auto* pestanas = ventana->findChild<QTabBar*>("tsTema");
    EXPECT_EQ(pestanas->tabText(0), "Hoja de cálculo");
    EXPECT_EQ(pestanas->tabText(1), "Ayuda");
    EXPECT_TRUE(ventana->PanelFicha(1)->isVisible());

    // Nothing is current yet: the two cell commands do nothing, the zoom starts empty.
    Boton("Recalcular")->trigger();
    Boton("ValorDecimal")->trigger();
    EXPECT_EQ(ventana->Hoja().Variables().Count(), 0);
    Boton("Zoom")->trigger();
    ASSERT_NE(ventana->Zoom(), nullptr);
    EXPECT_TRUE(ventana->Zoom()->isVisible());
    EXPECT_EQ(ventana->Zoom()->windowTitle(), "Zoom");
    EXPECT_EQ(ventana->Zoom()->txtZoom()->toPlainText(), "");
}

TEST_F(VentanaCalc, SeEditaLaExpresionYSeMuestraElResultado) {
    Entra(1, 1, "2");
    Entra(1, 2, "A1*A1+1");
    Entra(2, 1, "1/3");
    EXPECT_EQ(rejilla->TextMatrix(1, 2), "5");
    EXPECT_EQ(rejilla->TextMatrix(2, 1), "1/3");

    rejilla->Select(1, 2);
    QTest::keyClick(rejilla, Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "A1*A1+1");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_EQ(rejilla->TextMatrix(1, 2), "5");

    Boton("MostrarExpresiones")->trigger();
    EXPECT_EQ(rejilla->TextMatrix(1, 2), "A1*A1+1");
    EXPECT_TRUE(Boton("MostrarExpresiones")->isChecked());
    EXPECT_FALSE(Boton("MostrarResultados")->isChecked());
    Boton("MostrarResultados")->trigger();
    EXPECT_EQ(rejilla->TextMatrix(1, 2), "5");

    rejilla->Select(2, 1);
    Boton("ValorDecimal")->trigger();
    EXPECT_TRUE(rejilla->TextMatrix(2, 1).startsWith("0,3333"));
    Boton("Recalcular")->trigger();
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(rejilla->TextMatrix(2, 1), "1/3");
}

TEST_F(VentanaCalc, ClicDerechoEnC5EligeSoloC5YLaAbreConSuExpresion) {
    Entra(5, 3, "7*6");
    rejilla->Select(2, 2);
    QTest::mouseClick(rejilla->viewport(), Qt::RightButton, {}, Centro(5, 3));
    EXPECT_EQ(rejilla->Row(), 5);
    EXPECT_EQ(rejilla->Col(), 3);
    EXPECT_EQ(rejilla->RowSel(), 5);
    EXPECT_EQ(rejilla->ColSel(), 3);
    ASSERT_TRUE(rejilla->Editing());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "7*6");
}

TEST_F(VentanaCalc, ElZoomSigueALaCeldaActualYSubeElBotonAlCerrarse) {
    Entra(1, 1, "1/3");
    Entra(2, 1, "2^10");
    rejilla->Select(1, 1);
    Boton("Zoom")->trigger();
    FormZoom* zoom = ventana->Zoom();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->windowTitle(), "Zoom de A1");
    EXPECT_EQ(zoom->txtZoom()->toPlainText(), "1/3");
    EXPECT_TRUE(zoom->txtZoom()->isReadOnly());
    EXPECT_TRUE(zoom->windowFlags() & Qt::WindowStaysOnTopHint);

    QTest::keyClick(rejilla, Qt::Key_Down);
    EXPECT_EQ(zoom->windowTitle(), "Zoom de A2");
    EXPECT_EQ(zoom->txtZoom()->toPlainText(), "1024");
    QTest::keyClick(rejilla, Qt::Key_Right);
    EXPECT_EQ(zoom->windowTitle(), "Zoom de B2");
    EXPECT_EQ(zoom->txtZoom()->toPlainText(), "");

    zoom->SliderZoom()->setValue(30);
    EXPECT_EQ(zoom->txtZoom()->font().pointSize(), 30);

    QTest::keyClick(zoom->txtZoom(), Qt::Key_Escape);
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_FALSE(Boton("Zoom")->isChecked());
    Boton("Zoom")->trigger();
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->SliderZoom()->value(), 30);
    zoom->close();
    EXPECT_FALSE(Boton("Zoom")->isChecked());
    Boton("Zoom")->trigger();
    EXPECT_TRUE(zoom->isVisible());

    // Closing the spreadsheet takes its zoom window with it.
    QPointer<FormZoom> vigilado = zoom;
    ventana->close();
    EXPECT_TRUE(vigilado.isNull());
}

TEST_F(VentanaCalc, LaPrecisionAceptaUnaExpresionHastaMil) {
    Sesion().setPrecision(50);
    auto* caja = ventana->findChild<QLineEdit*>("txtPrecisión");
    caja->setText("2*50");
    Boton("ValidarPrecisión")->trigger();
    EXPECT_EQ(Sesion().Precision(), 100);
    EXPECT_EQ(caja->text(), "2*50");
    EXPECT_TRUE(dialogos.mensajes.empty());

    for (const char* malo : {"1/3", "abc"}) {
        caja->setText(malo);
        Boton("ValidarPrecisión")->trigger();
        EXPECT_EQ(Sesion().Precision(), 100) << malo;
    }
    EXPECT_TRUE(dialogos.mensajes.empty());

    caja->setText("1001");
    Boton("ValidarPrecisión")->trigger();
    EXPECT_EQ(Sesion().Precision(), 100);
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_TRUE(dialogos.mensajes[0].texto.startsWith("El mayor número permitido es "));
    EXPECT_EQ(dialogos.mensajes[0].titulo, "Número demasiado grande");
}

TEST_F(VentanaCalc, UnResultadoEnormeSeRecortaEnLaCeldaYSeCopiaEntero) {
    QApplication::clipboard()->setText("10^99999");
    rejilla->Select(1, 1);
    QTest::keySequence(rejilla, QKeySequence::Paste);
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(ventana->Hoja().Expresion(1, 1), "10^99999");
    EXPECT_EQ(ventana->TextoMostrado(1, 1).size(), 100000);
    EXPECT_LT(rejilla->TextMatrix(1, 1).size(), 40);
    EXPECT_TRUE(rejilla->TextMatrix(1, 1).endsWith(QChar(0x2026)));

    // The tooltip of the cut cell starts with the digits the cell could not show.
    QTest::mouseMove(rejilla->viewport(), Centro(1, 1));
    QHelpEvent ayuda(QEvent::ToolTip, Centro(1, 1), rejilla->viewport()->mapToGlobal(Centro(1, 1)));
    QApplication::sendEvent(rejilla->viewport(), &ayuda);
    EXPECT_TRUE(QToolTip::text().startsWith("1" + QString(79, u'0') + "\n"))
        << QToolTip::text().left(100).toStdString();

    QApplication::clipboard()->clear();
    QTest::keySequence(rejilla, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text().size(), 100000);
    Boton("Zoom")->trigger();
    EXPECT_EQ(ventana->Zoom()->txtZoom()->toPlainText().size(), 100000);

    // Pasting into another cell enters it, names and all.
    QApplication::clipboard()->setText("A1 mod 7");
    rejilla->Select(1, 2);
    QTest::keySequence(rejilla, QKeySequence::Paste);
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(rejilla->TextMatrix(1, 2), "6");
}

TEST_F(VentanaCalc, UnaEvaluacionLargaNoBloqueaYSeDetiene) {
    // φ of a 70-digit product of two primes takes seconds; its sieve runs in the
    // factorization's child program.
    const QString hija = QCoreApplication::applicationDirPath() + "/../bin/quelda-num";
    if (qEnvironmentVariableIsEmpty("QUELDA_NUM") && !QFile::exists(hija))
        GTEST_SKIP() << "falta quelda-num";
    if (qEnvironmentVariableIsEmpty("QUELDA_NUM")) qputenv("QUELDA_NUM", hija.toLocal8Bit());
    const QString largo = "Fi((10^34+193)*(10^35+69))";
    struct Caso {
        const char* nombre;
        bool cerrar;  // close the window, or press Escape
    };
    for (const Caso c : {Caso{"Escape", false}, Caso{"cerrar", true}}) {
        Entra(1, 1, "7");
        rejilla->Select(1, 1);
        QTest::keyClick(rejilla, Qt::Key_F2);
        ASSERT_NE(Editor(), nullptr);
        Editor()->selectAll();
        QTest::keyClicks(Editor(), largo);
        QTest::keyClick(Editor(), Qt::Key_Return);
        // The handler has returned: the sheet is off while the job works.
        EXPECT_TRUE(ventana->Calculando()) << c.nombre;
        EXPECT_FALSE(rejilla->isEnabled()) << c.nombre;
        QTest::qWait(100);
        if (c.cerrar) {
            EXPECT_TRUE(ventana->close());
            EXPECT_FALSE(ventana->isVisible());
        } else {
            QTest::keyClick(ventana.get(), Qt::Key_Escape);
        }
        EXPECT_TRUE(EsperaHilos(10000)) << c.nombre << ": the job did not hear the stop";
        // A stopped cell keeps what it had.
        EXPECT_EQ(ventana->Hoja().Expresion(1, 1), "7") << c.nombre;
        EXPECT_EQ(ventana->Hoja().Resultado(1, 1), "7") << c.nombre;
        if (!c.cerrar) {
            EXPECT_TRUE(rejilla->isEnabled());
            EXPECT_EQ(rejilla->TextMatrix(1, 1), "7");
        }
    }
}

}  // namespace

namespace {

// Pictures of the window with a worked sheet, for looking at: QUELDA_CAPTURAS=/tmp/carpeta.
TEST_F(VentanaCalc, Capturas) {
    const QString destino = qEnvironmentVariable("QUELDA_CAPTURAS");
    if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
    const QDir ayuda(QFileInfo(QStringLiteral(__FILE__)).dir().filePath("../../resources/Doc"));
    QDir(carpeta.path()).mkpath("Doc");
    for (const char* f : {"MiniCal.html", "quelda.css"})
        QFile::copy(ayuda.filePath(f), QDir(carpeta.path()).filePath(QString("Doc/") + f));
    ventana = std::make_unique<FormCalc>();
    ventana->resize(1280, 860);
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    rejilla = ventana->FlexCalc();
    ventana->activateWindow();
    rejilla->setFocus();
    Sesion().setPrecision(30);
    const std::pair<const char*, const char*> celdas[] = {
        {"A1", "2^100"},    {"A2", "1/3+1/6"},      {"A3", "1/7"},         {"A4", "17 mod 5"},
        {"A5", "Fi(100)"},  {"A6", "mcd(84; 120)"}, {"B1", "A1 mod 1000"}, {"B2", "A2*4"},
        {"B3", "A3*7"},     {"C1", "2^1000"},       {"C2", "-7/3"},        {"C3", "1/0"},
        {"D1", "0,25+1/8"}, {"D2", "A1*A1+1"},
    };
    for (const auto& [nombre, texto] : celdas)
        Entra(QString(nombre).mid(1).toInt(), nombre[0] - 'A' + 1, texto);
    for (int fila : {2, 3}) {
        rejilla->Select(fila, fila == 2 ? 3 : 1);
        Boton("ValorDecimal")->trigger();
    }
    rejilla->Select(1, 3);
    Boton("Zoom")->trigger();
    ventana->Zoom()->SliderZoom()->setValue(14);
    QTest::qWait(200);
    QDir().mkpath(destino);
    ventana->grab().save(destino + "/hoja.png");
    ventana->Zoom()->grab().save(destino + "/zoom.png");
    Boton("MostrarExpresiones")->trigger();
    QTest::qWait(50);
    ventana->grab().save(destino + "/expresiones.png");
    ventana->MuestraFicha(2);
    QTest::qWait(200);
    ventana->grab().save(destino + "/ayuda.png");
}

}  // namespace
