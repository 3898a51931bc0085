/*
 * Checks what three pages of FormEuclides show after the reading of a number written with Fi() has
 * been stopped. The steps put the text in place, send the signal or click that makes the window
 * read it, and then stop it with Escape or a second click. The last step of each row looks at the
 * page.
 */
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "lessons/euclid/FormEuclides.h"
#include "widgets/Rejilla.h"

namespace {

Rejilla* Tabla(VentanaLeccion* v) {
    return v->findChild<Rejilla*>(QStringLiteral("FlexEuclides"));
}

QLineEdit* Caja(VentanaLeccion* v, const char* nombre) {
    return v->findChild<QLineEdit*>(QString::fromUtf8(nombre));
}

// The dividend cell as the editor leaves it, and the end of that edit.
Paso Dividendo(const QString& texto) {
    return [texto](VentanaLeccion* v) { Tabla(v)->setTextMatrix(1, 1, texto); };
}
// Writing the cell from code is not an edit, so the signal is emitted by hand for the cell that
// Dividendo filled.
void TerminaEdicion(VentanaLeccion* v) {
    emit Tabla(v)->AfterEdit(1, 1);
}

// a of the change-giving page, typed without being heard yet (b is 3); the keystroke that
// is heard.
Paso ImporteA(const QString& texto) {
    return [texto](VentanaLeccion* v) {
        Caja(v, "txtNº(1)")->setText(QStringLiteral("3"));
        // Blocks the signals of this box until the lambda ends, so the window hears of b but not
        // yet of a.
        QSignalBlocker callada(Caja(v, "txtNº(0)"));
        Caja(v, "txtNº(0)")->setText(texto);
    };
}
void Teclea(VentanaLeccion* v) {
    QLineEdit* a = Caja(v, "txtNº(0)");
    // Setting the same text again would emit nothing, so the signal is sent directly with the text
    // already in the box.
    emit a->textChanged(a->text());
}

void Escape(VentanaLeccion* v) {
    // Qt matches shortcuts against the active window, so the window is activated before the key is
    // sent.
    v->activateWindow();
    QTest::keyClick(v, Qt::Key_Escape);
}

TEST(AccionesLargasEuclides, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    CompruebaAccionesLargas(
        [] { return new FormEuclides; },
        {{"tabla: dividendo con Fi()", Dividendo(kFiLargo), Dividendo(kFiCorto), TerminaEdicion,
          Escape,
          [](VentanaLeccion* v) {
              // The cell keeps what it showed, and nothing was computed.
              EXPECT_EQ(Tabla(v)->TextMatrix(1, 1), QString());
              // The header and the input row: no division was added.
              EXPECT_EQ(Tabla(v)->Rows(), 2);
              EXPECT_TRUE(Tabla(v)->isEnabled());
          }},
         {"ecuación diofántica: a con Fi()", ImporteA(kFiLargo), ImporteA(kFiCorto), Teclea, Escape,
          [](VentanaLeccion* v) {
              // The caption the label has while there is no verdict.
              EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblSoluciones"))->text(),
                        QStringLiteral("Soluciones"));
              EXPECT_TRUE(Caja(v, "txtNº(0)")->isEnabled());
          }},
         {"cuestión: a con Fi()", Escribe("txtP1(0)", kFiLargo), Escribe("txtP1(0)", kFiCorto),
          Pulsa("cmdProblema"), Pulsa("cmdProblema"), [](VentanaLeccion* v) {
              auto* boton = v->findChild<QAbstractButton*>(QStringLiteral("cmdProblema"));
              EXPECT_EQ(boton->toolTip(), QStringLiteral("Comprobar"));
              EXPECT_TRUE(boton->isEnabled());
              EXPECT_TRUE(Caja(v, "TxtN")->isEnabled());
          }}});
}

}  // namespace
