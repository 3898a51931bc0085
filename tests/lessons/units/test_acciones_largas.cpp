/*
 * Puts the slow calculations of the units window through one shared check,
 * CompruebaAccionesLargas. Each case is a row of small steps, functions that receive the window: a
 * slow input, a quick input, the action that starts the work, the one that stops it and a look at
 * what is left. Celda and ParadaIntacta build such steps for the φ table and for the picture
 * buttons.
 */
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "lessons/units/FormUnidades.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

namespace {

// A 70-digit semiprime: its φ takes seconds, in the factorization's child program.
const QString kLargo = QStringLiteral("(10^34+193)*(10^35+69)");

Paso Celda(const QString& texto) {
    // The text is captured by value because the step runs after Celda has returned.
    return [texto](VentanaLeccion* v) {
        v->findChild<Rejilla*>(QStringLiteral("FlexEulerFi"))->setTextMatrix(1, 0, texto);
    };
}

// A stopped reading leaves its page on, and its picture button ready to start again.
Paso ParadaIntacta(const char* boton, const char* caja, const char* accion) {
    // The copy takes the pointers, not the characters, so the arguments must outlive the step; the
    // string literals passed below do.
    return [=](VentanaLeccion* v) {
        auto* b = v->findChild<QAbstractButton*>(QString::fromUtf8(boton));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(accion));
        EXPECT_TRUE(b->isEnabled());
        EXPECT_TRUE(v->findChild<QLineEdit*>(QString::fromUtf8(caja))->isEnabled());
    };
}

TEST(AccionesLargasUnidades, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    // Emits the end-of-edit signal by hand for row 1, column 0, the same cell that Celda fills.
    auto editaCelda = [](VentanaLeccion* v) {
        emit v->findChild<Rejilla*>(QStringLiteral("FlexEulerFi"))->AfterEdit(1, 0);
    };
    // In the button rows the same click is given twice, since the button that starts the work also
    // stops it. The table has no such button, so its row leaves that step empty and has no closing
    // check.
    CompruebaAccionesLargas(
        [] { return new FormUnidades; },
        {
            {"tabla de φ",
             Celda(QStringLiteral("Fi(") + kLargo + u')'),
             Celda(QStringLiteral("36")),
             editaCelda,
             {}},
            {"cuestión 1", Escribe("TxtN", kFiLargo), Escribe("TxtN", QStringLiteral("7")),
             Pulsa("cmdSol1"), Pulsa("cmdSol1"), ParadaIntacta("cmdSol1", "TxtN", "Comprobar")},
            {"cuestión 2", Y({Escribe("TxtA", kLargo), Escribe("TxtB", QStringLiteral("6"))}),
             Y({Escribe("TxtA", QStringLiteral("4")), Escribe("TxtB", QStringLiteral("6"))}),
             Pulsa("cmdSol2"), Pulsa("cmdSol2"),
             [](VentanaLeccion* v) {
                 auto* boton = v->findChild<QAbstractButton*>(QStringLiteral("cmdSol2"));
                 EXPECT_EQ(boton->toolTip(), QStringLiteral("Calcular"));
                 EXPECT_TRUE(boton->isEnabled());
                 EXPECT_TRUE(v->findChild<QLineEdit*>(QStringLiteral("TxtA"))->isEnabled());
                 // Stopped during φ(a): nothing of a result as if it had ended.
                 EXPECT_EQ(v->findChild<QLineEdit*>(QStringLiteral("txtProducto(0)"))->text(),
                           QString());
             }},
            {"cuestión 2 con Fi()",
             Y({Escribe("TxtA", kFiLargo), Escribe("TxtB", QStringLiteral("6"))}),
             Y({Escribe("TxtA", kFiCorto), Escribe("TxtB", QStringLiteral("6"))}), Pulsa("cmdSol2"),
             Pulsa("cmdSol2"),
             Y({ParadaIntacta("cmdSol2", "TxtA", "Calcular"),
                [](VentanaLeccion* v) {
                    // φ(a) is the first result of the question, so a stop while a itself is being
                    // evaluated must leave even that box empty.
                    EXPECT_EQ(v->findChild<QLineEdit*>(QStringLiteral("TxtFiA"))->text(),
                              QString());
                }})},
            {"nuevo problema con Fi()", Escribe("txtNumBits", kFiLargo),
             Escribe("txtNumBits", kFiCorto), Pulsa("cmdProb3"), Pulsa("cmdProb3"),
             ParadaIntacta("cmdProb3", "txtNumBits", "Nuevo problema")},
            {"cuestión 3 con Fi()", Escribe("txtExponente", kFiLargo),
             Escribe("txtExponente", kFiCorto), Pulsa("cmdSol3"), Pulsa("cmdSol3"),
             ParadaIntacta("cmdSol3", "txtExponente", "Comprobar")},
        });
}

}  // namespace
