/*
 * Tests the FormEuclides window through its own controls: step table, variant button, equation
 * boxes and question page. The fixture gives each test a new window, a temporary working folder
 * and an empty record of messages. Edita enters a table cell through the real editor, which is
 * what starts a calculation, and the tests then read the grid, the labels and the recorded
 * messages. Numbers written with Fi() finish later, so those tests wait with EsperaFin before they
 * look.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/Dialogos.h"
#include "lessons/euclid/FormEuclides.h"
#include "shell/clsSesion.h"
#include "support/Esperas.h"
#include "widgets/Animacion.h"
#include "widgets/Rejilla.h"
#include "widgets/RejillaVentana.h"

namespace {

// The window on its own, at the size of a maximized lesson, in a working folder of its own.
class VentanaEuclides : public testing::Test {
protected:
    // The folder is set before the window is built, so the window starts with it. The two pointers
    // are taken once the window is exposed and belong to it, so they are valid until TearDown
    // destroys it.
    void SetUp() override {
        Sesion().setCarpeta(carpeta.path());
        ventana = std::make_unique<FormEuclides>();
        ventana->resize(1280, 860);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        tabla = Hijo<Rejilla>("FlexEuclides");
        resultado = Hijo<QLabel>("lblExtEuclides");
    }
    void TearDown() override {
        // The window goes first, while the session still points to its folder; the folder itself
        // is deleted later, with the fixture.
        ventana.reset();
        Sesion().setCarpeta(QString());
    }

    template <class T>
    T* Hijo(const char* nombre) {
        // EXPECT_NE is used because an ASSERT cannot return from a function that has a result. A
        // wrong name or type is reported here, but the caller still receives null.
        T* w = ventana->findChild<T*>(QString::fromUtf8(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }

    // Edits a cell of the step table as the student does: the editor, the text, Enter.
    void Edita(int fila, int col, const QString& texto) {
        // The table has to be on the visible page for its editor to take the focus, which is how
        // the editor is found below.
        ventana->MuestraFicha(2);
        tabla->Select(fila, col);
        tabla->EditCell();
        // The assertions here leave Edita, not the test that called it, so that test goes on after
        // a failure.
        ASSERT_TRUE(tabla->Editing());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // A reopened cell offers its previous expression; selecting it makes the typed text
        // replace it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // The texts of one grid row from left to right; row 0 is the header and row 1 the one with the
    // editable numbers.
    QStringList Fila(int fila) const {
        QStringList textos;
        for (int c = 0; c < tabla->Cols(); ++c) textos << tabla->TextMatrix(fila, c);
        return textos;
    }

    void ClicPanelVariante() { QTest::mouseClick(Hijo<QToolButton>("rr"), Qt::LeftButton); }

    // GoogleTest builds a new fixture for each test, so the folder is unique and the message count
    // starts at zero.
    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    std::unique_ptr<FormEuclides> ventana;
    Rejilla* tabla = nullptr;
    QLabel* resultado = nullptr;
};

TEST_F(VentanaEuclides, AbreEnLaIntroduccionConLaTablaVacia) {
    auto* pestanas = Hijo<QTabBar>("tsTema");
    ASSERT_EQ(pestanas->count(), 4);
    // Tab indexes start at 0 and FichaActual at 1, so this tab is page 3.
    EXPECT_EQ(pestanas->tabText(2), QStringLiteral("Ecuación diofántica"));
    EXPECT_EQ(ventana->FichaActual(), 1);
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Euclides"));
    EXPECT_EQ(tabla->Rows(), 2);
    EXPECT_EQ(Fila(0), QStringList({"Iteración", "Dividendo", "Divisor", "Cociente", "Resto",
                                    "Coef. 1", "Coef. 2"}));
    EXPECT_TRUE(resultado->text().isEmpty());
    EXPECT_EQ(Hijo<QToolButton>("rr")->text(), QStringLiteral("Algoritmo estándard"));
    for (const char* nombre : {"txtNº(0)", "txtNº(2)", "TxtN", "txtP1(1)"})
        EXPECT_TRUE(Hijo<QLineEdit>(nombre)->text().isEmpty());
}

// 1605 = 2·585 + 435, 585 = 435 + 150, 435 = 2·150 + 135, 150 = 135 + 15 and 135 = 9·15: five
// divisions, which with the header and iteration 0 make seven rows.
TEST_F(VentanaEuclides, TablaEstandarConIdentidadYResaltado) {
    Edita(1, 1, QStringLiteral("1605"));
    Edita(1, 2, QStringLiteral("585"));
    ASSERT_EQ(tabla->Rows(), 7);
    EXPECT_EQ(Fila(1), QStringList({"0", "1605", "585", "0", "585", "0", "1"}));
    // The coefficients express the remainder in terms of the two inputs: (-1)·1605 + 3·585 = 150.
    EXPECT_EQ(Fila(3), QStringList({"2", "585", "435", "1", "150", "-1", "3"}));
    EXPECT_EQ(Fila(6), QStringList({"5", "135", "15", "9", "0", "39", "-107"}));
    EXPECT_EQ(resultado->text(), QStringLiteral("(-4) · 1.605 + 11 · 585 = 15"));
    // Row 5 holds the last nonzero remainder, 15, and its coefficients -4 and 11, which are the
    // ones in the identity; the dividend cell is coloured too.
    for (auto [f, c] : {std::pair{5, 4}, std::pair{5, 5}, std::pair{5, 6}, std::pair{1, 1}})
        EXPECT_TRUE(tabla->CellBackColor(f, c).isValid()) << f << "," << c;
    EXPECT_FALSE(tabla->CellBackColor(3, 4).isValid());
    // The selection ends on the second coefficient of that row.
    EXPECT_EQ(tabla->Row(), 5);
    EXPECT_EQ(tabla->Col(), 6);
}

TEST_F(VentanaEuclides, SignosDivisorQueDivideYCeroQueNoCalcula) {
    Edita(1, 1, QStringLiteral("-1605"));
    Edita(1, 2, QStringLiteral("585"));
    // The divisions use 1605, whose coefficient is -4; the sign of the dividend passes to the
    // coefficient, and 4·(-1605) + 11·585 is still 15.
    EXPECT_EQ(resultado->text(), QStringLiteral("4 · (-1.605) + 11 · 585 = 15"));
    EXPECT_EQ(tabla->TextMatrix(1, 1), QStringLiteral("-1605"));
    // Row 1 keeps the number as typed, while the first division works with its absolute value.
    EXPECT_EQ(tabla->TextMatrix(2, 1), QStringLiteral("1605"));

    Edita(1, 1, QStringLiteral("10"));
    Edita(1, 2, QStringLiteral("5"));
    // One exact division, 10 = 2·5, so the greatest common divisor comes from iteration 0, where 5
    // = 0·10 + 1·5.
    EXPECT_EQ(tabla->Rows(), 3);
    EXPECT_EQ(resultado->text(), QStringLiteral("0 · 10 + 1 · 5 = 5"));

    // A zero or unreadable divisor becomes 0 and leaves the last table and label.
    Edita(1, 2, QStringLiteral("x+"));
    EXPECT_EQ(tabla->TextMatrix(1, 2), QStringLiteral("0"));
    EXPECT_EQ(tabla->Rows(), 3);
    EXPECT_EQ(resultado->text(), QStringLiteral("0 · 10 + 1 · 5 = 5"));
}

TEST_F(VentanaEuclides, ReeditarOfreceLaExpresionYSoloDosCeldasSeEditan) {
    Edita(1, 1, QStringLiteral("1000+24"));
    EXPECT_EQ(tabla->TextMatrix(1, 1), QStringLiteral("1024"));
    tabla->Select(1, 1);
    tabla->EditCell();
    ASSERT_TRUE(tabla->Editing());
    // The cell shows the value, but the editor gets back the expression it came from.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(),
              QStringLiteral("1000+24"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(tabla->TextMatrix(1, 1), QStringLiteral("1024"));

    // A press of the left button opens the editor on the cell under the pointer.
    const QModelIndex divisor = tabla->ventana()->indiceDe(1, 2);
    // The rectangle of the cell is in viewport coordinates, so the click is sent to the viewport
    // and not to the grid.
    QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(divisor).center());
    QApplication::processEvents();
    ASSERT_TRUE(tabla->Editing());
    EXPECT_EQ(tabla->Col(), 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("585"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tabla->Rows(), 6);  // 1024 and 585: four divisions
    // In row 1 just columns 1 and 2 accept an edit; these are its quotient and remainder and two
    // cells of later rows, which hold results.
    for (auto [f, c] : {std::pair{1, 3}, std::pair{1, 4}, std::pair{2, 1}, std::pair{3, 2}}) {
        tabla->Select(f, c);
        tabla->EditCell();
        EXPECT_FALSE(tabla->Editing()) << f << "," << c;
    }
}

TEST_F(VentanaEuclides, LaVarianteEsperaALaSiguienteEdicion) {
    Edita(1, 1, QStringLiteral("1605"));
    Edita(1, 2, QStringLiteral("585"));
    ClicPanelVariante();
    EXPECT_EQ(Hijo<QToolButton>("rr")->text(), QStringLiteral("Algoritmo de los restos reducidos"));
    EXPECT_TRUE(ventana->RestosReducidos());
    EXPECT_EQ(tabla->Rows(), 7);  // not recomputed yet

    // The same divisor entered again still counts as an edit, and this time the new variant does
    // the computing.
    Edita(1, 2, QStringLiteral("585"));
    // With the nearest quotient, 1605 = 3·585 - 150, 585 = 4·150 - 15 and 150 = 10·15: three
    // divisions instead of five. Quotients and coefficients stay blank in this variant.
    ASSERT_EQ(tabla->Rows(), 5);
    EXPECT_EQ(Fila(1), QStringList({"0", "1605", "585", "", "585", "", ""}));
    EXPECT_EQ(Fila(2), QStringList({"1", "1605", "585", "", "-150", "", ""}));
    EXPECT_EQ(Fila(4), QStringList({"3", "150", "15", "", "0", "", ""}));
    EXPECT_EQ(resultado->text(), QStringLiteral("El MCD es 15"));
    // The highlight moves to row 3, whose remainder -15 is the last nonzero one.
    EXPECT_TRUE(tabla->CellBackColor(3, 4).isValid());

    ClicPanelVariante();
    EXPECT_EQ(Hijo<QToolButton>("rr")->text(), QStringLiteral("Algoritmo estándard"));
    EXPECT_FALSE(ventana->RestosReducidos());
}

TEST_F(VentanaEuclides, DecimalesConComaYFraccionMinima) {
    Edita(1, 1, QStringLiteral("0,75"));
    Edita(1, 2, QStringLiteral("1/2"));
    // Both inputs are shown as decimals with a comma, so 1/2 reads 0,5. Then 0,75 = 1·0,5 + 0,25
    // and 0,5 = 2·0,25, which makes 0,25 the common divisor.
    EXPECT_EQ(Fila(1), QStringList({"0", "0,75", "0,5", "0", "0,5", "0", "1"}));
    EXPECT_EQ(Fila(2), QStringList({"1", "0,75", "0,5", "1", "0,25", "1", "-1"}));
    EXPECT_EQ(resultado->text(), QStringLiteral("1 · 0,75 + (-1) · 0,5 = 0,25"));

    // The quotient is far past the fixed point; the table is still exact.
    Edita(1, 1, QStringLiteral("922337203685477"));
    Edita(1, 2, QStringLiteral("0,0001"));
    ASSERT_EQ(tabla->Rows(), 3);
    // The single division is exact: 922337203685477 / 0,0001 = 9223372036854770000, and the same
    // number with its sign changed is the second coefficient.
    EXPECT_EQ(Fila(2), QStringList({"1", "922337203685477", "0,0001", "9223372036854770000", "0",
                                    "1", "-9223372036854770000"}));
    EXPECT_EQ(resultado->text(), QStringLiteral("0 · 922.337.203.685.477 + 1 · 0,0001 = 0,0001"));
}

TEST_F(VentanaEuclides, RestosReducidosCercaDeLaCota) {
    ClicPanelVariante();
    Edita(1, 1, QStringLiteral("1605"));
    Edita(1, 2, QStringLiteral("585"));
    EXPECT_EQ(resultado->text(), QStringLiteral("El MCD es 15"));
    // F(60) and F(59): the table is recomputed in full, never left as it was.
    Edita(1, 1, QStringLiteral("1548008755920"));
    Edita(1, 2, QStringLiteral("956722026041"));
    // Each remainder is two places further down the Fibonacci sequence, F(57), F(55) and so on to
    // F(1), and then 0: about 30 divisions, well over the ten rows asked for below.
    EXPECT_EQ(resultado->text(), QStringLiteral("El MCD es 1"));
    EXPECT_EQ(tabla->TextMatrix(tabla->Rows() - 1, 4), QStringLiteral("0"));
    // The last nonzero remainder may be 1 or -1 in this variant, so the sign is removed before
    // comparing.
    EXPECT_EQ(tabla->TextMatrix(tabla->Rows() - 2, 4).remove(u'-'), QStringLiteral("1"));
    EXPECT_GT(tabla->Rows(), 10);
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaEuclides, MensajesDeCota) {
    Edita(1, 1, QStringLiteral("10^15"));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Número demasiado grande"));
    EXPECT_TRUE(
        dialogos.mensajes[0].texto.startsWith(QStringLiteral("El mayor número permitido es ")));
    // The refused number is replaced by 0 in its cell.
    EXPECT_EQ(tabla->TextMatrix(1, 1), QStringLiteral("0"));

    // Within the standard bound but above a fifth of it: the least-absolute-remainder variant
    // refuses it at the next computation and keeps the table.
    Edita(1, 1, QStringLiteral("500000000000000"));
    Edita(1, 2, QStringLiteral("3"));
    // Three divisions, with remainders 2, 1 and 0, plus the header and iteration 0.
    EXPECT_EQ(tabla->Rows(), 5);
    ClicPanelVariante();
    // Escape on a reopened cell is no edit: nothing is recomputed, no message repeats.
    tabla->Select(1, 1);
    tabla->EditCell();
    ASSERT_TRUE(tabla->Editing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(tabla->TextMatrix(1, 1), QStringLiteral("500000000000000"));
    Edita(1, 2, QStringLiteral("7"));
    ASSERT_EQ(dialogos.mensajes.size(), 2u);
    // The bound of this variant is written as a whole number.
    EXPECT_EQ(dialogos.mensajes[1].texto,
              QStringLiteral("El mayor número permitido es 184467440737095"));
    // The old table for 3 is still there, as the first division's divisor shows, although the
    // input cell was changed to 7.
    EXPECT_EQ(tabla->Rows(), 5);
    EXPECT_EQ(tabla->TextMatrix(2, 2), QStringLiteral("3"));

    // A very negative number is refused as a too large one (then the dividend above this
    // variant's bound is refused again).
    Edita(1, 2, QStringLiteral("-10^20"));
    // One message for the divisor just typed and another for the dividend, on top of the two
    // earlier ones.
    ASSERT_EQ(dialogos.mensajes.size(), 4u);
    EXPECT_EQ(dialogos.mensajes[2].titulo, QStringLiteral("Número demasiado grande"));
    EXPECT_EQ(tabla->TextMatrix(1, 2), QStringLiteral("0"));
}

// A number typed as Fi() of something is read as a job of the window; each page computes
// when its value is back.
TEST_F(VentanaEuclides, LosNumerosConFiSeLeenEnFondo) {
    Edita(1, 1, QStringLiteral("Fi(1606)"));  // φ(2·11·73) = 720
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(tabla->TextMatrix(1, 1), QStringLiteral("720"));
    Edita(1, 2, QStringLiteral("585"));
    // 720 = 585 + 135, 585 = 4·135 + 45 and 135 = 3·45. Just the end of the identity is compared,
    // which is the common divisor.
    EXPECT_TRUE(resultado->text().endsWith(QStringLiteral(" = 45")))
        << resultado->text().toStdString();

    ventana->MuestraFicha(3);
    Hijo<QLineEdit>("txtNº(0)")->setText(QStringLiteral("Fi(7)"));
    Hijo<QLineEdit>("txtNº(1)")->setText(QStringLiteral("4"));
    Hijo<QLineEdit>("txtNº(2)")->setText(QStringLiteral("10"));
    // The wait comes after the three boxes are filled, so the result uses them all: 6x + 4y = 10
    // has the single solution x = 1, y = 1.
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(Hijo<QLabel>("lblSoluciones")->text(), QStringLiteral("Solución única"));

    ventana->MuestraFicha(4);
    // Fi(5) = 4, and 8 and 5 need four divisions, with remainders 3, 2, 1 and 0, so the answer is
    // right.
    Hijo<QLineEdit>("TxtN")->setText(QStringLiteral("Fi(5)"));
    Hijo<QLineEdit>("txtP1(0)")->setText(QStringLiteral("8"));
    Hijo<QLineEdit>("txtP1(1)")->setText(QStringLiteral("5"));
    QTest::mouseClick(Hijo<QPushButton>("cmdProblema"), Qt::LeftButton);
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_TRUE(Hijo<Animacion>("ccrpAnimation")->Fichero().contains(QStringLiteral("EUREKA")));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

// ---- the change-giving page ----

TEST_F(VentanaEuclides, EcuacionDiofanticaAlTeclear) {
    ventana->MuestraFicha(3);
    // Looks the box up by its index: 0 is a, 1 is b and 2 is c in ax + by = c.
    auto caja = [this](int i) {
        return ventana->findChild<QLineEdit*>(QStringLiteral("txtNº(%1)").arg(i));
    };
    auto* rejilla = Hijo<Rejilla>("FlexEcuación");
    auto* veredicto = Hijo<QLabel>("lblSoluciones");
    auto* texto = Hijo<QPlainTextEdit>("TxtSoluciones");
    EXPECT_EQ(rejilla->TextMatrix(0, 1), QStringLiteral("x billetes de importe a"));
    QTest::keyClicks(caja(0), QStringLiteral("2"));
    EXPECT_EQ(veredicto->text(), QStringLiteral("Soluciones"));  // b still empty
    QTest::keyClicks(caja(1), QStringLiteral("1+2"));
    // 2x + 3y = 0 has just x = 0, y = 0 when neither may be negative.
    EXPECT_EQ(veredicto->text(), QStringLiteral("Solución única"));  // an empty c reads as 0
    QTest::keyClicks(caja(2), QStringLiteral("12"));
    // The header repeats the expression as typed, not its value 3.
    EXPECT_EQ(rejilla->TextMatrix(0, 2), QStringLiteral("Nº de billetes de 1+2"));
    EXPECT_EQ(veredicto->text(), QStringLiteral("3 soluciones"));
    // k = 4, 5 and 6 give (0, 4), (3, 2) and (6, 0); a smaller k makes x negative and a larger one
    // y.
    EXPECT_EQ(texto->toPlainText(),
              QStringLiteral("x = -12 + 3·k\ny = 12 - 2·k\n\nk entero en \n[4, 6]"));
    ASSERT_EQ(rejilla->Rows(), 4);
    EXPECT_EQ(rejilla->TextMatrix(3, 1), QStringLiteral("6"));

    caja(2)->setText(QStringLiteral("1500"));
    caja(0)->setText(QStringLiteral("1"));
    caja(1)->setText(QStringLiteral("1"));
    EXPECT_EQ(veredicto->text(), QStringLiteral("1.501 soluciones"));
    // A long list is cut in the middle: the header, 500 rows, a row of dots at 501 and 500 more
    // rows. The numbering resumes at 1.002 in row 502 and so reaches 1.501 in the last one.
    ASSERT_EQ(rejilla->Rows(), 1002);
    EXPECT_EQ(rejilla->TextMatrix(501, 0), QString(43, QChar(0x00B7)));
    EXPECT_EQ(rejilla->TextMatrix(502, 0), QStringLiteral("1.002"));

    // The engine's quotient is far past the fixed point here.
    caja(0)->setText(QStringLiteral("922337203685477"));
    caja(1)->setText(QStringLiteral("0,0001"));
    caja(2)->setText(QStringLiteral("1"));
    // One unit of a already exceeds c, so x is 0 and y = 1 / 0,0001 = 10000.
    EXPECT_EQ(veredicto->text(), QStringLiteral("Solución única"));
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("x = 0\ny = 10.000"));

    caja(2)->setText(QStringLiteral("-1"));
    // Without solutions the earlier result is cleared: the caption returns, the text is emptied
    // and the grid keeps its header row.
    EXPECT_EQ(veredicto->text(), QStringLiteral("Soluciones"));
    EXPECT_TRUE(texto->toPlainText().isEmpty());
    EXPECT_EQ(rejilla->Rows(), 1);
}

// ---- the question page ----

TEST_F(VentanaEuclides, CuestionDeLasDivisiones) {
    ventana->MuestraFicha(4);
    auto* boton = Hijo<QPushButton>("cmdProblema");
    auto* clip = Hijo<Animacion>("ccrpAnimation");
    // Fills the three boxes, presses the button and returns the file name of the clip then loaded,
    // which tells a right answer (EUREKA) from a wrong one (ERROR).
    auto Prueba = [&](const char* n, const char* a, const char* b) {
        Hijo<QLineEdit>("TxtN")->setText(QString::fromUtf8(n));
        Hijo<QLineEdit>("txtP1(0)")->setText(QString::fromUtf8(a));
        Hijo<QLineEdit>("txtP1(1)")->setText(QString::fromUtf8(b));
        QTest::mouseClick(boton, Qt::LeftButton);
        return clip->Fichero();
    };
    EXPECT_TRUE(Prueba("", "", "").contains(QStringLiteral("EUREKA")));  // 0 divisions, n = 0
    // These are F(46) and F(45); consecutive Fibonacci numbers go down one place per division,
    // which takes 44 here.
    EXPECT_TRUE(Prueba("44", "1836311903", "1134903170").contains(QStringLiteral("EUREKA")));
    // With the smaller number first, the first division has quotient 0 and just swaps them, so 44
    // becomes wrong and 45 right.
    EXPECT_TRUE(Prueba("44", "1134903170", "1836311903").contains(QStringLiteral("ERROR")));
    EXPECT_TRUE(Prueba("45", "1134903170", "1836311903").contains(QStringLiteral("EUREKA")));
    // The division is exact, so there is just one, however large its quotient.
    EXPECT_TRUE(Prueba("1", "922337203685477", "0,0001").contains(QStringLiteral("EUREKA")));
    EXPECT_TRUE(Prueba("101", "5", "3").contains(QStringLiteral("ERROR")));
    // The earlier questions gave no message, so the one recorded comes from the last.
    ASSERT_EQ(dialogos.mensajes.size(), 1u);  // n above 100
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Número demasiado grande"));
}

}  // namespace
