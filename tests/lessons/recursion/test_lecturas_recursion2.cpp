// "Recursión modular" reading a box that calls Fi: stopped, closed mid-reading, or in two
// windows.
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "lessons/recursion/FormRecursion2.h"

namespace {

// A stopped reading leaves the window as it opened: no sequence, and its boxes and buttons
// ready again.
void SinSucesion(VentanaLeccion* v) {
    // A modulus of 0 is how a window without a sequence is recognised.
    EXPECT_EQ(static_cast<FormRecursion2*>(v)->Sucesion().Modulo(), 0);
    for (const char* boton : {"cmdFunción", "cmdCalcular"}) {
        // Searching by the base class finds the button whatever its concrete type.
        auto* b = v->findChild<QAbstractButton*>(QString::fromUtf8(boton));
        EXPECT_EQ(b->toolTip(), QStringLiteral("Calcular")) << boton;
        EXPECT_TRUE(b->isEnabled()) << boton;
    }
    for (const char* caja : {"txtAlfa", "txtF2", "txtMódulo"})
        EXPECT_TRUE(v->findChild<QLineEdit*>(QString::fromUtf8(caja))->isEnabled()) << caja;
}

TEST(AccionesLargasRecursionModular, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    // Builds one case for a box and the button that reads it: the long text to be interrupted, the
    // short one that can finish, the press that starts the reading, the press that stops it, and
    // the check afterwards. The press is given twice because the same button does both.
    const auto fila = [](const char* nombre, const char* caja, const char* boton) {
        return AccionLarga{nombre,
                           Escribe(caja, kFiLargo),
                           Escribe(caja, kFiCorto),
                           Pulsa(boton),
                           Pulsa(boton),
                           SinSucesion};
    };
    // The windows come from a factory because the checks need new ones, two at a time in one of
    // them. The modulus box appears twice, as both buttons read it.
    CompruebaAccionesLargas([] { return new FormRecursion2; },
                            {
                                fila("α = Fi(…)", "txtAlfa", "cmdFunción"),
                                fila("β = Fi(…)", "TxtBeta", "cmdFunción"),
                                fila("f(1) = Fi(…)", "TxtF1", "cmdFunción"),
                                fila("f(2) = Fi(…)", "txtF2", "cmdFunción"),
                                fila("módulo = Fi(…) con la función", "txtMódulo", "cmdFunción"),
                                fila("módulo = Fi(…)", "txtMódulo", "cmdCalcular"),
                            });
}

}  // namespace
