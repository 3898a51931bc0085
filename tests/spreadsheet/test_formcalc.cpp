/*
 * Drives the spreadsheet window with keys, mouse, clipboard and toolbar, then checks the grid, the
 * sheet behind it, the messages and the files written. The fixture shows a window over a temporary
 * folder, with recorders that keep the messages and answer the file questions. Cells are evaluated
 * as jobs, so a test waits with EsperaFin between entering an expression and reading its result.
 * An entry is read back as its expression from Hoja(), as its whole text from TextoMostrado, or as
 * what fits the cell from TextMatrix. The last test saves pictures on request.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include "core/Dialogos.h"
#include "shell/clsSesion.h"
#include "spreadsheet/ElectorFicheros.h"
#include "spreadsheet/FormCalc.h"
#include "spreadsheet/FormZoom.h"
#include "spreadsheet/HojaCalculo.h"
#include "support/Esperas.h"
#include "widgets/Rejilla.h"
#include "widgets/RejillaVentana.h"

namespace {

// Gives each test its own window, temporary folder and recorders. Settings and the session outlive
// a window, so SetUp and TearDown both clear the settings, and TearDown unsets the folder.
class VentanaCalc : public testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
        // The folder and the number engine are set on the session before the window is built.
        Sesion().setCarpeta(carpeta.path());
        Sesion().ArrancaBigNum();
        NuevaVentana();
    }
    void NuevaVentana(QSize tamano = {1000, 700}) {
        // The new window is built before the assignment destroys the old one. Pointers taken from
        // the old window, such as its zoom or its boxes, must not be used after this call.
        ventana = std::make_unique<FormCalc>();
        ventana->resize(tamano);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        ventana->activateWindow();
        // Keyboard focus needs an active window: without it QApplication::focusWidget() gives no
        // widget and Editor() would return null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        rejilla = ventana->FlexCalc();
        rejilla->setFocus();
    }
    void TearDown() override {
        // The window goes first, then its threads are waited for, and the session's folder is
        // unset after both.
        ventana.reset();
        EXPECT_TRUE(EsperaHilos());
        Sesion().setCarpeta(QString());
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
    }

    // Looks an action up by its object name. A key that names none gives null, so a misspelt one
    // fails at the first use of the pointer.
    QAction* Boton(const char* clave) { return ventana->findChild<QAction*>(clave); }
    // Row and column count the headers as 0, and indiceDe turns them into the model's index. The
    // point is in viewport coordinates, so mouse events that use it go to rejilla->viewport() and
    // not to the grid.
    QPoint Centro(int fila, int col) {
        return rejilla->visualRect(rejilla->ventana()->indiceDe(fila, col)).center();
    }
    // The cell's editor is found as the line edit that has the focus, and the result is null when
    // something else has it. The precision box is a QLineEdit too, so it would also be returned
    // while focused.
    QLineEdit* Editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Types an expression into a cell as the student does: F2, the text, Enter.
    void Entra(int fila, int col, const QString& texto) {
        rejilla->Select(fila, col);
        QTest::keyClick(rejilla, Qt::Key_F2);
        ASSERT_NE(Editor(), nullptr);
        // The editor opens with the cell's present expression, so it is selected for the typed
        // text to replace it.
        Editor()->selectAll();
        QTest::keyClicks(Editor(), texto);
        QTest::keyClick(Editor(), Qt::Key_Return);
        EXPECT_TRUE(EsperaFin(ventana.get()));
        ASSERT_FALSE(rejilla->Editing());
        ASSERT_TRUE(EsperaFin(ventana.get()));
    }

    // The shown text of a cell, and its expression, by name.
    QString Muestra(const char* nombre) {
        // This is the whole text of the value, while the grid's TextMatrix may hold a cut one that
        // ends in an ellipsis.
        return ventana->TextoMostrado(Fila(nombre), Col(nombre));
    }
    QString Expresion(const char* nombre) {
        return ventana->Hoja().Expresion(Fila(nombre), Col(nombre));
    }
    // Names have one capital letter and then the row: "B12" gives row 12 here and column 'B' - 'A'
    // + 1 = 2 in Col. "A0" gives row 0, the header.
    static int Fila(const char* nombre) { return QString(nombre).mid(1).toInt(); }
    static int Col(const char* nombre) { return nombre[0] - 'A' + 1; }
    // A key on the grid, and what it started (cells are evaluated as jobs).
    void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = {}) {
        // The key goes to the grid itself, so this serves when no cell editor is open; the tests
        // send keys for an open editor to Editor().
        QTest::keyClick(rejilla, tecla, mod);
        EXPECT_TRUE(EsperaFin(ventana.get()));
    }
    QString Leido(const QString& ruta) {
        QFile f(ruta);
        // A file that cannot be opened gives this text, so a comparison fails visibly and is not
        // mistaken for an empty file.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : "(no se lee)";
    }

    // Members are destroyed in reverse order, so the folder and the recorders declared here
    // outlive the window.
    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    // A test puts the answer in respuestas before it triggers a file command, with nullopt for a
    // cancelled question. What was asked is then read from preguntas.
    GrabadorFicheros ficheros;
    std::unique_ptr<FormCalc> ventana;
    // Belongs to ventana and is set again by NuevaVentana; it dangles once that window is gone.
    Rejilla* rejilla = nullptr;
};

TEST_F(VentanaCalc, AlAbrirLaHojaTieneSusCabecerasYNingunaCeldaElegida) {
    // The counts include header row 0 and header column 0, so the cells run from A1 to Y99: column
    // 25 is 'A' + 24, which is Y.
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
    // PanelFicha counts pages from 1 while the tab bar counts from 0, so this is the page of the
    // first tab.
    EXPECT_TRUE(ventana->PanelFicha(1)->isVisible());
    auto* barra = ventana->findChild<QToolBar*>("Toolbar");
    for (const auto& [clave, consejo] : std::vector<std::pair<const char*, QString>>{
             {"Abrir", "Abrir una hoja guardada"},
             {"Guardar", "Guardar la hoja en un fichero"},
             {"ExportarCSV", "Exportar a CSV los valores mostrados"}}) {
        ASSERT_NE(Boton(clave), nullptr) << clave;
        EXPECT_EQ(Boton(clave)->toolTip(), consejo);
        EXPECT_EQ(barra->widgetForAction(Boton(clave))->accessibleName(), consejo);
        // With TabFocus a button is reached by the Tab key, but a click on it does not take the
        // focus away from the grid.
        EXPECT_EQ(barra->widgetForAction(Boton(clave))->focusPolicy(), Qt::TabFocus);
    }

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
    // Division stays exact: 1/3 is shown as a fraction until the decimal view is asked for.
    EXPECT_EQ(rejilla->TextMatrix(2, 1), "1/3");

    rejilla->Select(1, 2);
    QTest::keyClick(rejilla, Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    // The editor must open with the expression and not with the 5 that the cell shows, and Escape
    // must bring the 5 back.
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
    // The decimal view uses a comma and is there as soon as the command returns. Recalcular runs a
    // job, hence the wait below, and its result replaces the decimals with the fraction.
    EXPECT_TRUE(rejilla->TextMatrix(2, 1).startsWith("0,3333"));
    Boton("Recalcular")->trigger();
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(rejilla->TextMatrix(2, 1), "1/3");
}

TEST_F(VentanaCalc, ClicDerechoEnC5EligeSoloC5YLaAbreConSuExpresion) {
    Entra(5, 3, "7*6");
    // Another cell is selected first, so the click has to move the selection. Had it stretched the
    // old one, Row and RowSel would differ instead of both being 5.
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

    // The zoom is not refreshed by hand here: moving the current cell must change its title and
    // its text. B2, reached next, is empty, so its title changes and its text is blank.
    QTest::keyClick(rejilla, Qt::Key_Down);
    EXPECT_EQ(zoom->windowTitle(), "Zoom de A2");
    EXPECT_EQ(zoom->txtZoom()->toPlainText(), "1024");
    QTest::keyClick(rejilla, Qt::Key_Right);
    EXPECT_EQ(zoom->windowTitle(), "Zoom de B2");
    EXPECT_EQ(zoom->txtZoom()->toPlainText(), "");

    zoom->SliderZoom()->setValue(30);
    EXPECT_EQ(zoom->txtZoom()->font().pointSize(), 30);

    // Escape hides the zoom and does not destroy it, so the same pointer is used below and the
    // slider still holds 30. Closing it with close() must behave the same way, and both leave the
    // button unchecked.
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
    // The pointer is checked right after close() with no events processed in between, so the zoom
    // must be destroyed during the close itself. The raw zoom pointer is not valid from here on.
    ventana->close();
    EXPECT_TRUE(vigilado.isNull());
}

TEST_F(VentanaCalc, LaPrecisionAceptaUnaExpresionHastaMil) {
    // Starting from 50 makes the 100 that comes from 2*50 visible as a change. It is checked
    // without waiting because a plain expression is applied before trigger() returns.
    Sesion().setPrecision(50);
    auto* caja = ventana->findChild<QLineEdit*>("txtPrecisión");
    caja->setText("2*50");
    Boton("ValidarPrecisión")->trigger();
    EXPECT_EQ(Sesion().Precision(), 100);
    EXPECT_EQ(caja->text(), "2*50");
    EXPECT_TRUE(dialogos.mensajes.empty());

    // A fraction and a word that gives no number leave the precision as it was and raise no
    // message, unlike the number that is too large, tested next.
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

    // Fi() is read as a job of the window; the precision is set when it is back.
    Sesion().setPrecision(50);
    // 101 is prime, so Fi(101) is 100; the precision was put back to 50 for the change to show.
    caja->setText("Fi(101)");
    Boton("ValidarPrecisión")->trigger();
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(Sesion().Precision(), 100);
}

TEST_F(VentanaCalc, UnResultadoEnormeSeRecortaEnLaCeldaYSeCopiaEntero) {
    // 10^99999 is a 1 followed by 99999 zeros, which makes the 100000 characters expected below.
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
    // The help event is built and sent directly, so the test does not depend on how long the mouse
    // rests over the cell. The first line of the tooltip must be 80 digits: a 1 and 79 zeros.
    QHelpEvent ayuda(QEvent::ToolTip, Centro(1, 1), rejilla->viewport()->mapToGlobal(Centro(1, 1)));
    QApplication::sendEvent(rejilla->viewport(), &ayuda);
    EXPECT_TRUE(QToolTip::text().startsWith("1" + QString(79, u'0') + "\n"))
        << QToolTip::text().left(100).toStdString();

    // The clipboard still held the pasted expression, so it is emptied first: the 100000
    // characters can then come from nothing but the copy, which must take the whole result and not
    // the cut text.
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
    // 10 leaves 3 when divided by 7, and the powers of 3 repeat every 6 steps. 99999 leaves 3 when
    // divided by 6, so the result is that of 3^3 = 27, which is 6. A1's cut text could not give
    // this.
    EXPECT_EQ(rejilla->TextMatrix(1, 2), "6");
}

TEST_F(VentanaCalc, EnterBajaYTabuladorAvanzaComoEnUnaHoja) {
    // One key press: the cell it starts from, the text typed before it, if any, and the name of
    // the cell that must be current afterwards.
    struct Caso {
        const char* nombre;
        const char* desde;
        const char* texto;  // typed into the cell's editor first; nullptr: no editor
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        const char* hasta;
    };
    // The order matters, since the cases share one sheet. B2 holds 10 when the Escape case types
    // 11 over it, so 10 is what must remain there.
    const Caso casos[] = {
        {"Enter al editar entra y baja", "B2", "7", Qt::Key_Return, {}, "B3"},
        {"Enter del teclado numérico", "B2", "8", Qt::Key_Enter, Qt::KeypadModifier, "B3"},
        {"Tab al editar entra y avanza", "B2", "9", Qt::Key_Tab, {}, "C2"},
        {"Mayúsculas+Tab al editar entra y retrocede", "B2", "10", Qt::Key_Backtab,
         Qt::ShiftModifier, "A2"},
        {"Escape ni entra ni mueve", "B2", "11", Qt::Key_Escape, {}, "B2"},
        {"Enter en la última fila entra y se queda", "B99", "12", Qt::Key_Return, {}, "B99"},
        {"Tab en la columna Y entra y se queda", "Y5", "13", Qt::Key_Tab, {}, "Y5"},
        {"Enter sin editar baja", "B2", nullptr, Qt::Key_Return, {}, "B3"},
        {"Mayúsculas+Enter sin editar sube", "B2", nullptr, Qt::Key_Return, Qt::ShiftModifier,
         "B1"},
        {"Tab sin editar avanza", "B2", nullptr, Qt::Key_Tab, {}, "C2"},
        {"Mayúsculas+Tab sin editar retrocede", "B2", nullptr, Qt::Key_Backtab, Qt::ShiftModifier,
         "A2"},
        {"Enter desde la cabecera va a A1", "A0", nullptr, Qt::Key_Return, {}, "A1"},
    };
    for (const Caso& caso : casos) {
        rejilla->setFocus();
        rejilla->Select(Fila(caso.desde), Col(caso.desde));
        // Taken before any typing, because this is the value expected after Escape and in the
        // cases with no editor.
        const QString antes = Expresion(caso.desde);
        if (caso.texto) {
            QTest::keyClick(rejilla, Qt::Key_F2);
            ASSERT_NE(Editor(), nullptr) << caso.nombre;
            Editor()->selectAll();
            QTest::keyClicks(Editor(), caso.texto);
            QTest::keyClick(Editor(), caso.tecla, caso.mod);
            EXPECT_TRUE(EsperaFin(ventana.get()));
        } else {
            Tecla(caso.tecla, caso.mod);
        }
        EXPECT_FALSE(rejilla->Editing()) << caso.nombre;
        // Nombre undoes Fila and Col: row 3 and column 2 give "B3".
        EXPECT_EQ(HojaCalculo::Nombre(rejilla->Row(), rejilla->Col()), caso.hasta) << caso.nombre;
        // Escape is the one key in the table that ends an editor without entering its text.
        const bool entra = caso.texto && caso.tecla != Qt::Key_Escape;
        EXPECT_EQ(Expresion(caso.desde), entra ? caso.texto : antes) << caso.nombre;
        if (entra) {
            EXPECT_EQ(Muestra(caso.desde), caso.texto) << caso.nombre;
        }
        // Had Tab moved on to the next control instead of the next cell, the focus would have left
        // the grid and the following case could not type.
        EXPECT_TRUE(rejilla->hasFocus()) << caso.nombre;
    }

    // On the last column Tab leaves the sheet for the next control, as it does elsewhere.
    rejilla->Select(5, 25);
    // No editor is open here. With one open in Y5, as in the table above, Tab enters the text and
    // the focus stays in the grid.
    Tecla(Qt::Key_Tab);
    EXPECT_FALSE(rejilla->hasFocus());
    EXPECT_EQ(rejilla->Col(), 25);
}

TEST_F(VentanaCalc, SuprimirVaciaLaSeleccionYControlZDeshaceLaUltimaEdicion) {
    Entra(1, 1, "2");
    Entra(1, 2, "A1*A1+1");
    Entra(2, 1, "1/3");
    // Undo is a key of the grid, and Tecla also waits for any evaluation that it starts.
    const auto deshaz = [this] { Tecla(Qt::Key_Z, Qt::ControlModifier); };

    rejilla->Select(1, 1);
    Tecla(Qt::Key_Delete);
    EXPECT_FALSE(rejilla->Editing());
    EXPECT_EQ(Expresion("A1"), "");
    EXPECT_EQ(Muestra("A1"), "");
    // Three cells were filled, so B1 and A2 are left. An emptied cell leaves the sheet's variables
    // and is not kept there with a blank value.
    EXPECT_EQ(ventana->Hoja().Variables().Count(), 2);
    rejilla->Select(3, 3);
    deshaz();
    EXPECT_EQ(Expresion("A1"), "2");
    EXPECT_EQ(Muestra("A1"), "2");
    // C3 was selected before the undo, so the undo itself has to bring the selection back to the
    // cell it restores.
    EXPECT_EQ(HojaCalculo::Nombre(rejilla->Row(), rejilla->Col()), "A1");

    // An edit in the cell's editor is undone; one ended with Escape is no edit.
    Entra(1, 1, "5");
    rejilla->Select(1, 1);
    QTest::keyClick(rejilla, Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    // Had the Escape counted as an edit, this undo would be spent on it and A1 would still be 5.
    deshaz();
    EXPECT_EQ(Expresion("A1"), "2");

    // A range empties in one step, and comes back in one, each cell with its old value.
    rejilla->Select(1, 1, 2, 2);
    // The range is A1 to B2, four cells of which B2 was already empty. The single undo below must
    // bring back the other three.
    Tecla(Qt::Key_Backspace);
    for (const char* nombre : {"A1", "B1", "A2"}) EXPECT_EQ(Expresion(nombre), "") << nombre;
    deshaz();
    EXPECT_EQ(Muestra("A1"), "2");
    EXPECT_EQ(Muestra("B1"), "5");
    EXPECT_EQ(Muestra("A2"), "1/3");

    // Back past the first edit, and then nothing more happens.
    for (int i = 0; i < 5; ++i) deshaz();
    // The undone steps are gone from the history, so the first three entries were all that
    // remained: three of the five undos emptied the cells and the last two found nothing to do.
    for (const char* nombre : {"A1", "B1", "A2"}) EXPECT_EQ(Expresion(nombre), "") << nombre;
    EXPECT_EQ(ventana->Hoja().Variables().Count(), 0);
}

TEST_F(VentanaCalc, PegarSinNadaEnElPortapapelesNoCambiaLaCelda) {
    Entra(1, 1, "7");
    rejilla->Select(1, 1);
    // The second text has an empty first line and an expression on the next. It must count as
    // nothing to paste too, and not put A1+1 into A1.
    for (const char* vacio : {"", "\nA1+1"}) {
        QApplication::clipboard()->setText(vacio);
        QTest::keySequence(rejilla, QKeySequence::Paste);
        EXPECT_TRUE(EsperaFin(ventana.get()));
        EXPECT_EQ(Expresion("A1"), "7") << vacio;
        EXPECT_EQ(Muestra("A1"), "7") << vacio;
    }
    // clear() leaves the clipboard with no text at all, which is a different state from the empty
    // string set above.
    QApplication::clipboard()->clear();
    QTest::keySequence(rejilla, QKeySequence::Paste);
    EXPECT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(Muestra("A1"), "7");

    // A paste is an edit that undo takes back.
    QApplication::clipboard()->setText("A1*6");
    rejilla->Select(1, 2);
    QTest::keySequence(rejilla, QKeySequence::Paste);
    EXPECT_TRUE(EsperaFin(ventana.get()));
    // A1 holds 7, so the pasted A1*6 gives 42.
    EXPECT_EQ(Muestra("B1"), "42");
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Expresion("B1"), "");
    EXPECT_EQ(Muestra("A1"), "7");
}

TEST_F(VentanaCalc, LaHojaGuardadaSeAbreConSusExpresionesYSusValores) {
    Entra(2, 1, "2^10");
    Entra(1, 2, "A2/3");  // names a cell that the file writes after it
    Entra(1, 1, " 1/3 + 1/6");
    Entra(3, 3, "mcd(84; 120)");
    rejilla->Select(1, 2);
    Boton("ValorDecimal")->trigger();  // a view, not an expression: it is not saved
    const QString ruta = carpeta.filePath("hoja.txt");
    // The answer must be in place before the trigger, because the command asks for the file while
    // it runs.
    ficheros.respuestas = {ruta};
    Boton("Guardar")->trigger();
    ASSERT_EQ(ficheros.preguntas.size(), 1u);
    EXPECT_TRUE(ficheros.preguntas[0].guardar);
    EXPECT_EQ(ficheros.preguntas[0].titulo, "Guardar la hoja");
    // Cells go out row by row and from left to right, not in the order they were entered: A2 was
    // typed first and comes third. Each line is name=expression, and the space that A1's
    // expression starts with is kept.
    EXPECT_EQ(Leido(ruta), "A1= 1/3 + 1/6\nB1=A2/3\nA2=2^10\nC3=mcd(84; 120)\n");
    EXPECT_EQ(ventana->Fichero(), ruta);

    // Another session: its own cells give way to the file's.
    NuevaVentana();
    // E5 is not in the file and must vanish when it is opened, while A1 is in it and must be
    // replaced.
    Entra(5, 5, "99");
    Entra(1, 1, "4");
    ficheros.respuestas = {ruta};
    Boton("Abrir")->trigger();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    EXPECT_FALSE(ficheros.preguntas.back().guardar);
    EXPECT_EQ(Expresion("A1"), " 1/3 + 1/6");
    EXPECT_EQ(Muestra("A1"), "1/2");
    // The line of B1 comes before the one of A2 that it names, so 1024/3 shows that the values do
    // not depend on the order of the lines.
    EXPECT_EQ(Muestra("B1"), "1024/3");
    EXPECT_EQ(Muestra("A2"), "1024");
    // 84 is 12*7 and 120 is 12*10, and 7 and 10 share no factor, so the result is 12.
    EXPECT_EQ(Muestra("C3"), "12");
    EXPECT_EQ(Expresion("E5"), "");
    EXPECT_EQ(Muestra("E5"), "");
    EXPECT_EQ(ventana->Fichero(), ruta);
    EXPECT_TRUE(dialogos.mensajes.empty());

    // The next file command offers the same file.
    ficheros.respuestas = {std::nullopt};
    Boton("Guardar")->trigger();
    // The question starts from the path opened before, which also shows that opening a file sets
    // the one offered for saving.
    EXPECT_EQ(ficheros.preguntas.back().inicial, ruta);

    // Opening is one step that undo takes back whole.
    rejilla->setFocus();
    Tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Muestra("A1"), "4");
    EXPECT_EQ(Muestra("E5"), "99");
    for (const char* nombre : {"B1", "A2", "C3"}) EXPECT_EQ(Expresion(nombre), "") << nombre;
}

TEST_F(VentanaCalc, UnFicheroQueNoSirveNoCambiaLaHojaYLoDice) {
    struct Caso {
        const char* nombre;
        std::optional<QByteArray> contenido;  // nullopt: there is no such file
        const char* mensaje;                  // how the message starts; nullptr: none
        Icono icono;
        const char* a1;  // A1's expression afterwards
    };
    // In the second case the byte F1 would have to be followed by continuation bytes in UTF-8, and
    // the letter o is not one. In the third, hola has no equals sign and ZZ9 lies outside the
    // sheet, but the good line A1=6 is still read, so A1 ends as 6.
    const Caso casos[] = {
        {"no existe", std::nullopt, "No se puede leer el fichero ", Icono::Critico, "5"},
        {"no es UTF-8", QByteArray("A1=a\xF1o\n"), "El fichero ", Icono::Exclamacion, "5"},
        {"líneas que no son celdas", QByteArray("A1=6\nhola\nZZ9=1\n"),
         "2 de las líneas del fichero no son de la forma celda=expresión y no se han leído.",
         Icono::Exclamacion, "6"},
    };
    for (const Caso& caso : casos) {
        // A1 goes back to 5 before every case, so a 6 can come from nothing but the file.
        Entra(1, 1, "5");
        // The recorder gathers messages across the cases, and the check below expects exactly one.
        dialogos.mensajes.clear();
        const QString ruta = carpeta.filePath(QString("caso %1.txt").arg(caso.nombre));
        if (caso.contenido) {
            // The file is closed when this block ends, so its bytes are written out before Abrir
            // reads it.
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*caso.contenido);
        }
        ficheros.respuestas = {ruta};
        Boton("Abrir")->trigger();
        EXPECT_TRUE(EsperaFin(ventana.get()));
        EXPECT_EQ(Expresion("A1"), caso.a1) << caso.nombre;
        ASSERT_EQ(dialogos.mensajes.size(), 1u) << caso.nombre;
        EXPECT_TRUE(dialogos.mensajes[0].texto.startsWith(caso.mensaje))
            << dialogos.mensajes[0].texto.toStdString();
        EXPECT_EQ(dialogos.mensajes[0].icono, caso.icono) << caso.nombre;
        EXPECT_EQ(dialogos.mensajes[0].titulo, "Abrir una hoja") << caso.nombre;
    }

    // Cancelling changes nothing and says nothing.
    dialogos.mensajes.clear();
    for (const char* boton : {"Abrir", "Guardar", "ExportarCSV"}) {
        // The answer is set again for each button, as each command asks its own question.
        ficheros.respuestas = {std::nullopt};
        Boton(boton)->trigger();
    }
    EXPECT_EQ(Expresion("A1"), "6");
    EXPECT_TRUE(dialogos.mensajes.empty());

    // A file that cannot be written is said so, and is not offered next time.
    const QString antes = ventana->Fichero();
    ficheros.respuestas = {carpeta.filePath("no hay tal carpeta/hoja.txt")};
    Boton("Guardar")->trigger();
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_TRUE(dialogos.mensajes[0].texto.startsWith("No se puede escribir el fichero "));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Critico);
    // A failed save must leave the last good path in place as the one to offer.
    EXPECT_EQ(ventana->Fichero(), antes);
}

TEST_F(VentanaCalc, ElCsvLlevaLoQueMuestraLaHoja) {
    Entra(1, 1, "1/3");
    Entra(1, 3, "2^10");
    Entra(2, 2, "1/0");
    rejilla->Select(1, 1);
    Boton("ValorDecimal")->trigger();
    ASSERT_TRUE(Muestra("A1").startsWith("0,333"));
    const QString ruta = carpeta.filePath("valores.csv");
    ficheros.respuestas = {ruta};
    Boton("ExportarCSV")->trigger();
    // This window has neither opened nor saved a file, so the export proposes a default name.
    EXPECT_TRUE(ficheros.preguntas.back().inicial.endsWith("/hoja.csv"));
    // The fields run to the last used column, C, in both rows, with empty cells left blank. A1 is
    // quoted because its decimal comma would otherwise split the field, and 1/0 goes out as the
    // word the sheet shows. Lines end in CR LF.
    EXPECT_EQ(Leido(ruta), "\"" + Muestra("A1") + "\",,1024\r\n,Error,\r\n");

    // With the expressions on show, they are what goes out.
    Boton("MostrarExpresiones")->trigger();
    ficheros.respuestas = {ruta};
    Boton("ExportarCSV")->trigger();
    // These expressions hold no comma, so no field needs quotes.
    EXPECT_EQ(Leido(ruta), "1/3,,2^10\r\n,1/0,\r\n");
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaCalc, LasColumnasSeEnsanchanArrastrandoYSeAjustanConDobleClic) {
    Entra(1, 1, "2^100");  // 31 digits: cut at the usual width
    const QString cortado = rejilla->TextMatrix(1, 1);
    ASSERT_TRUE(cortado.endsWith(QChar(0x2026)));
    QHeaderView* cabecera = rejilla->horizontalHeader();
    QWidget* zona = cabecera->viewport();
    // Gives the last pixel inside a column's right edge, where the header takes a press as the
    // start of a resize. The header's sections start at 0 for column A, hence col - 1.
    const auto borde = [&](int col) {
        const int seccion = col - 1;
        return QPoint(
            cabecera->sectionViewportPosition(seccion) + cabecera->sectionSize(seccion) - 1,
            zona->height() / 2);
    };
    // Kept for two checks: the drag must add 60 to it, and the empty column C must return to it at
    // the end.
    const int antes = rejilla->anchoPixeles(1);
    QTest::mousePress(zona, Qt::LeftButton, {}, borde(1));
    // A drag needs a move with the left button held, so the event is built by hand: no button
    // changes during a move, but Left is listed among those that are down.
    QMouseEvent mueve(QEvent::MouseMove, borde(1) + QPoint(60, 0),
                      zona->mapToGlobal(borde(1) + QPoint(60, 0)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(zona, &mueve);
    QTest::mouseRelease(zona, Qt::LeftButton, {}, borde(1) + QPoint(60, 0));
    EXPECT_EQ(rejilla->anchoPixeles(1), antes + 60);
    EXPECT_GT(rejilla->TextMatrix(1, 1).size(), cortado.size());

    // A double click on the border fits the column to the whole value and edits no cell.
    rejilla->Select(2, 2);
    QTest::mouseDClick(zona, Qt::LeftButton, {}, borde(1));
    // The grid's text equals the whole value, so all 31 digits fit and nothing is cut.
    EXPECT_EQ(rejilla->TextMatrix(1, 1), Muestra("A1"));
    EXPECT_FALSE(rejilla->Editing());
    // A value too long for the view fits to the view's width, and an empty column goes back
    // to the usual width.
    Entra(1, 2, "10^999");
    // 10^999 has 1000 digits, far more than the view can show. The width must stop at that of the
    // view, yet fill more than half of it.
    QTest::mouseDClick(zona, Qt::LeftButton, {}, borde(2));
    EXPECT_LE(rejilla->anchoPixeles(2), rejilla->viewport()->width());
    EXPECT_GT(rejilla->anchoPixeles(2), rejilla->viewport()->width() / 2);
    QTest::mouseDClick(zona, Qt::LeftButton, {}, borde(3));
    EXPECT_EQ(rejilla->anchoPixeles(3), antes);
    EXPECT_FALSE(rejilla->Editing());
}

TEST_F(VentanaCalc, LaCeldaActualLlevaUnMarcoConFocoOSinEl) {
    rejilla->Select(3, 2);
    // Takes a fresh picture on each call and reads one pixel, just inside the cell's left edge at
    // half its height, where the frame is drawn and the text in the middle does not reach.
    const auto borde = [this](int fila, int col) {
        const QImage imagen = rejilla->viewport()->grab().toImage();
        const QRect celda = rejilla->visualRect(rejilla->ventana()->indiceDe(fila, col));
        return imagen.pixel(celda.left() + 1, celda.center().y());
    };
    const QPalette colores = rejilla->palette();
    EXPECT_EQ(borde(3, 2), colores.color(QPalette::Highlight).rgb());
    // The cell below is not the current one, so the colour must come from the frame and not from
    // the grid as a whole.
    EXPECT_NE(borde(4, 2), colores.color(QPalette::Highlight).rgb());
    // The focus moves to the precision box while B3 stays current, and its frame must remain.
    ventana->findChild<QLineEdit*>("txtPrecisión")->setFocus();
    ASSERT_FALSE(rejilla->hasFocus());
    EXPECT_EQ(borde(3, 2), colores.color(QPalette::Highlight).rgb());
}

TEST_F(VentanaCalc, UnaEvaluacionLargaNoBloqueaYSeDetiene) {
    // φ of a 70-digit product of two primes takes seconds; its sieve runs in the
    // factorization's child program.
    const QString hija = QCoreApplication::applicationDirPath() + "/../bin/quelda-num";
    // A QUELDA_NUM that is already set is used as it is. Otherwise the program is looked for next
    // to the tests' own folder, and the test is skipped if it is not there.
    if (qEnvironmentVariableIsEmpty("QUELDA_NUM") && !QFile::exists(hija))
        GTEST_SKIP() << "falta quelda-num";
    // Set before the first long cell is entered, and it stays set for the rest of the test
    // process.
    if (qEnvironmentVariableIsEmpty("QUELDA_NUM")) qputenv("QUELDA_NUM", hija.toLocal8Bit());
    const QString largo = "Fi((10^34+193)*(10^35+69))";
    struct Caso {
        const char* nombre;
        bool cerrar;  // close the window, or press Escape
    };
    // Escape comes first because the window can still be used after it. Closing hides the window,
    // so no case could type into it afterwards.
    for (const Caso c : {Caso{"Escape", false}, Caso{"cerrar", true}}) {
        Entra(1, 1, "7");
        rejilla->Select(1, 1);
        // The keys are sent one by one here because Entra waits for the evaluation to end, and
        // this test has to act while it is still running.
        QTest::keyClick(rejilla, Qt::Key_F2);
        ASSERT_NE(Editor(), nullptr);
        Editor()->selectAll();
        QTest::keyClicks(Editor(), largo);
        QTest::keyClick(Editor(), Qt::Key_Return);
        // The handler has returned: the sheet is off while the job works.
        EXPECT_TRUE(ventana->Calculando()) << c.nombre;
        EXPECT_FALSE(rejilla->isEnabled()) << c.nombre;
        QCoreApplication::processEvents();
        if (c.cerrar) {
            // close() must be accepted even with a job at work. The window object lives on in
            // ventana, so its sheet can still be read below.
            EXPECT_TRUE(ventana->close());
            EXPECT_FALSE(ventana->isVisible());
        } else {
            QTest::keyClick(ventana.get(), Qt::Key_Escape);
        }
        EXPECT_TRUE(EsperaHilos(10000)) << c.nombre << ": the job did not hear the stop";
        // A stopped cell keeps what it had.
        EXPECT_EQ(ventana->Hoja().Expresion(1, 1), "7") << c.nombre;
        // The expression and its result must both stay, so that a stop does not leave a new
        // expression beside an old value.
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
    // Without the variable the test is skipped, so an ordinary run writes no pictures.
    const QString destino = qEnvironmentVariable("QUELDA_CAPTURAS");
    if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
    // The help page is found from the path of this source file, so the source tree must be present
    // when the test runs.
    const QDir ayuda(QFileInfo(QStringLiteral(__FILE__)).dir().filePath("../../resources/Doc"));
    QDir(carpeta.path()).mkpath("Doc");
    for (const char* f : {"MiniCal.html", "quelda.css"})
        QFile::copy(ayuda.filePath(f), QDir(carpeta.path()).filePath(QString("Doc/") + f));
    // SetUp has already made a window, but this one is larger and is built once the help files are
    // in the session's folder.
    NuevaVentana({1280, 860});
    Sesion().setPrecision(30);
    // The cells of column A come before those in B and D that name them, as each entry is
    // evaluated before the next one is typed.
    const std::pair<const char*, const char*> celdas[] = {
        {"A1", "2^100"},    {"A2", "1/3+1/6"},      {"A3", "1/7"},         {"A4", "17 mod 5"},
        {"A5", "Fi(100)"},  {"A6", "mcd(84; 120)"}, {"B1", "A1 mod 1000"}, {"B2", "A2*4"},
        {"B3", "A3*7"},     {"C1", "2^1000"},       {"C2", "-7/3"},        {"C3", "1/0"},
        {"D1", "0,25+1/8"}, {"D2", "A1*A1+1"},
    };
    for (const auto& [nombre, texto] : celdas)
        Entra(QString(nombre).mid(1).toInt(), nombre[0] - 'A' + 1, texto);
    // Row 2 selects column C, where -7/3 is, and row 3 selects column A, where 1/7 is, so the
    // picture has two decimals among the fractions.
    for (int fila : {2, 3}) {
        rejilla->Select(fila, fila == 2 ? 3 : 1);
        Boton("ValorDecimal")->trigger();
    }
    // C1 holds 2^1000, whose 302 digits give the zoom a long value to show.
    rejilla->Select(1, 3);
    Boton("Zoom")->trigger();
    ventana->Zoom()->SliderZoom()->setValue(14);
    // Pending layout and paint events are handled before the windows are grabbed, here and ahead
    // of the later pictures.
    QApplication::processEvents();
    QDir().mkpath(destino);
    ventana->grab().save(destino + "/hoja.png");
    ventana->Zoom()->grab().save(destino + "/zoom.png");
    Boton("MostrarExpresiones")->trigger();
    QApplication::processEvents();
    ventana->grab().save(destino + "/expresiones.png");
    // Pages count from 1, so 2 is the help page.
    ventana->MuestraFicha(2);
    QApplication::processEvents();
    ventana->grab().save(destino + "/ayuda.png");
}

}  // namespace
