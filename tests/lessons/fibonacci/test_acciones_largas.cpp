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
    auto n = [](const char* valor) {
        return [valor](VentanaLeccion* v) {
            v->findChild<QLineEdit*>(QStringLiteral("TxtN"))->setText(QString::fromLatin1(valor));
        };
    };
    auto boton = [](VentanaLeccion* v) {
        v->findChild<QAbstractButton*>(QStringLiteral("BtnFibR"))->click();
    };
    CompruebaAccionesLargas(
        [] { return new FormRecursion1; },
        {{"FibR(40)", n("40"), n("5"), boton, boton, [](VentanaLeccion* v) {
              EXPECT_EQ(v->findChild<QAbstractButton*>(QStringLiteral("BtnFibR"))->toolTip(),
                        QStringLiteral("Calcular FibR"));
          }}});
}

}  // namespace
