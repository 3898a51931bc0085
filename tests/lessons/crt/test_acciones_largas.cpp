/*
 * Checks what is left on the FormTCR page after the reading of a number written with Fi() has been
 * stopped. Responde and ConModulo build the steps that fill the page, and Intacta builds the check
 * made after the button presses. The test hands them over as rows to CompruebaAccionesLargas,
 * together with a function that creates the window.
 */
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "lessons/crt/FormTCR.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

namespace {

// The count is set before the click, which reads it to propose the system; the answer goes in
// last.
Paso Responde(const QString& respuesta) {
    return [respuesta](VentanaLeccion* v) {
        v->findChild<QLineEdit*>(QStringLiteral("txtNumEcuaciones"))->setText(QStringLiteral("3"));
        v->findChild<QAbstractButton*>(QStringLiteral("cmdProblema1"))->click();
        v->findChild<QPlainTextEdit*>(QStringLiteral("txtSol1"))->setPlainText(respuesta);
    };
}

// A proposed system whose second modulus the student has changed.
Paso ConModulo(const QString& modulo) {
    // Responde goes first because its click fills the grid, and the new modulus has to replace a
    // proposed one.
    return Y({Responde(QStringLiteral("23")), [modulo](VentanaLeccion* v) {
                  v->findChild<Rejilla*>(QStringLiteral("FlexTCR"))->setTextMatrix(2, 1, modulo);
              }});
}

// A stopped reading leaves the page as it was, its stop back to its own look.
Paso Intacta(const char* boton, const QString& aspecto) {
    // The step runs after Intacta has returned, so it captures by copy; for boton that copies just
    // the pointer, which is enough for the string literals passed here.
    return [boton, aspecto](VentanaLeccion* v) {
        auto* b = v->findChild<QAbstractButton*>(QString::fromUtf8(boton));
        // A button without text is compared by its tooltip.
        EXPECT_EQ(b->text().isEmpty() ? b->toolTip() : b->text(), aspecto);
        EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(v->findChild<QLineEdit*>(QStringLiteral("txtNumEcuaciones"))->isEnabled());
        EXPECT_TRUE(v->findChild<QLabel*>(QStringLiteral("lblVeredicto"))->text().isEmpty());
    };
}

TEST(AccionesLargasTCR, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    CompruebaAccionesLargas(
        [] { return new FormTCR; },
        {{"respuesta con Fi()", Responde(kFiLargo), Responde(QStringLiteral("23")),
          Pulsa("cmdSol1"), Pulsa("cmdSol1"), Intacta("cmdSol1", QStringLiteral("Comprobar"))},
         {"nº de ecuaciones con Fi()", Escribe("txtNumEcuaciones", kFiLargo),
          Escribe("txtNumEcuaciones", kFiCorto), Pulsa("cmdProblema1"), Pulsa("cmdProblema1"),
          Y({Intacta("cmdProblema1", QStringLiteral("Proponer")),
             [](VentanaLeccion* v) {
                 // An empty first modulus means that no system was proposed.
                 EXPECT_TRUE(
                     v->findChild<Rejilla*>(QStringLiteral("FlexTCR"))->TextMatrix(1, 1).isEmpty());
             }})},
         {"resolver con Fi() en la rejilla", ConModulo(kFiLargo), ConModulo(kFiCorto),
          Pulsa("cmdResolver1"), Pulsa("cmdResolver1"),
          Y({Intacta("cmdResolver1", QStringLiteral("Resolver")),
             [](VentanaLeccion* v) {
                 // Still the answer typed by Responde, not one written by the solver.
                 EXPECT_EQ(v->findChild<QPlainTextEdit*>(QStringLiteral("txtSol1"))->toPlainText(),
                           QStringLiteral("23"));
             }})},
         {"comprobar con Fi() en la rejilla", ConModulo(kFiLargo), ConModulo(kFiCorto),
          Pulsa("cmdSol1"), Pulsa("cmdSol1"), Intacta("cmdSol1", QStringLiteral("Comprobar"))}});
}

}  // namespace
