/*
 * Hands the shared long-action checks the recursion window, the ways to write 40 or 5 in its box
 * and to press its button, and a last test that the tooltip is back to its resting text.
 */
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include "lessons/fibonacci/FormRecursion1.h"
#include "shell/clsSesion.h"

namespace {

TEST(AccionesLargasFibR, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    CompruebaAccionesLargas(
        [] { return new FormRecursion1; },
        {{"FibR(40)", Escribe("TxtN", "40"), Escribe("TxtN", "5"), Pulsa("BtnFibR"),
          Pulsa("BtnFibR"), [](VentanaLeccion* v) {
              EXPECT_EQ(v->findChild<QAbstractButton*>(QStringLiteral("BtnFibR"))->toolTip(),
                        QStringLiteral("Calcular FibR"));
          }}});
}

}  // namespace
