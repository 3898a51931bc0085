/*
 * Drives one FormEuclides window through its four pages and saves a PNG of each state. Three
 * lambdas do the work: one edits the step table through its editor, one fills a text box, and one
 * shows a page, waits for its calculation and takes the picture. The pictures share the same
 * window, so each one depends on what was typed before it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include "core/Dialogos.h"
#include "lessons/euclid/FormEuclides.h"
#include "shell/clsSesion.h"
#include "support/Esperas.h"
#include "widgets/Rejilla.h"

// Pictures of every page with the worked examples typed in, for a person to look at:
//   QUELDA_CAPTURAS=/tmp/x QUELDA_CARPETA=<working folder> test_euclid --gtest_filter=Capturas*
// Skipped unless QUELDA_CAPTURAS names a folder.
TEST(Capturas, PaginasConLosEjemplos) {
    const QString destino = qEnvironmentVariable("QUELDA_CAPTURAS");
    if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no indicado";
    QDir().mkpath(destino);
    GrabadorDialogos dialogos;
    // Kept because the current directory belongs to the whole process and is changed below.
    const QString anterior = QDir::currentPath();
    if (qEnvironmentVariableIsSet("QUELDA_CARPETA")) {
        Sesion().setCarpeta(qEnvironmentVariable("QUELDA_CARPETA"));
        QDir::setCurrent(Sesion().carpeta());  // the clips are relative to it
    }
    FormEuclides ventana;
    ventana.resize(1280, 860);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    auto* tabla = ventana.findChild<Rejilla*>(QStringLiteral("FlexEuclides"));
    // The editor is found through the keyboard focus, so the table's page has to be showing. A
    // failed ASSERT_NE leaves this lambda but not the test.
    auto edita = [&](int col, const QString& texto) {
        tabla->Select(1, col);
        tabla->EditCell();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(texto);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    auto caja = [&](const QString& nombre, const QString& texto) {
        ventana.findChild<QLineEdit*>(nombre)->setText(texto);
    };
    auto guarda = [&](int ficha, const QString& nombre) {
        ventana.MuestraFicha(ficha);
        // The picture waits for a pending calculation and then for the repaint events; taken
        // earlier, it could show the state before them.
        EXPECT_TRUE(EsperaFin(&ventana));
        QApplication::processEvents();
        EXPECT_TRUE(ventana.grab().save(QDir(destino).filePath(nombre)));
    };

    guarda(1, QStringLiteral("euclid_1_intro.png"));
    auto* intro = ventana.findChild<QTextBrowser*>(QStringLiteral("wbIntro"));
    // The scroll range is read after the first picture, when the page has already been shown and
    // laid out.
    intro->verticalScrollBar()->setValue(intro->verticalScrollBar()->maximum() / 2);
    guarda(1, QStringLiteral("euclid_1_intro_medio.png"));
    intro->verticalScrollBar()->setValue(intro->verticalScrollBar()->maximum());
    guarda(1, QStringLiteral("euclid_1_intro_fin.png"));
    ventana.MuestraFicha(2);
    edita(1, QStringLiteral("1605"));
    edita(2, QStringLiteral("585"));
    guarda(2, QStringLiteral("euclid_2_tabla.png"));
    ventana.CambiaVariante();
    // Changing the variant does not recompute the table; entering the same divisor again does.
    edita(2, QStringLiteral("585"));
    guarda(2, QStringLiteral("euclid_2_reducidos.png"));

    // 2x + 3y = 12 has three solutions without negatives: (0, 4), (3, 2) and (6, 0).
    caja(QStringLiteral("txtNº(0)"), QStringLiteral("2"));
    caja(QStringLiteral("txtNº(1)"), QStringLiteral("3"));
    caja(QStringLiteral("txtNº(2)"), QStringLiteral("12"));
    guarda(3, QStringLiteral("euclid_3_diofantica.png"));
    // x + y = 1500 has 1501 solutions, enough for the grid to leave out the middle ones.
    caja(QStringLiteral("txtNº(0)"), QStringLiteral("1"));
    caja(QStringLiteral("txtNº(1)"), QStringLiteral("1"));
    caja(QStringLiteral("txtNº(2)"), QStringLiteral("1500"));
    guarda(3, QStringLiteral("euclid_3_muchas.png"));

    // Dividing these two consecutive Fibonacci numbers takes 44 divisions, so the picture shows a
    // right answer.
    caja(QStringLiteral("TxtN"), QStringLiteral("44"));
    caja(QStringLiteral("txtP1(0)"), QStringLiteral("1836311903"));
    caja(QStringLiteral("txtP1(1)"), QStringLiteral("1134903170"));
    // The page comes first because the mouse click needs a visible button.
    ventana.MuestraFicha(4);
    QTest::mouseClick(ventana.findChild<QPushButton*>(QStringLiteral("cmdProblema")),
                      Qt::LeftButton);
    guarda(4, QStringLiteral("euclid_4_cuestiones.png"));
    Sesion().setCarpeta(QString());
    QDir::setCurrent(anterior);
}
