/*
 * Feeds two slow calculations of the spreadsheet window, a cell and the precision box, to a shared
 * check as a table. Each row gives a name, a setter with a long Fi() and one with a short input,
 * two actions on the window, and what must hold after a stop.
 */
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "bignum/BigNum.h"
#include "shell/clsSesion.h"
#include "spreadsheet/FormCalc.h"
#include "spreadsheet/FormZoom.h"
#include "widgets/Rejilla.h"

namespace {

std::function<void(VentanaLeccion*)> Celda(const QString& texto) {
    // The text goes straight into A1 without an editor, which is why the row below emits AfterEdit
    // for that cell itself.
    return [texto](VentanaLeccion* v) {
        static_cast<FormCalc*>(v)->FlexCalc()->setTextMatrix(1, 1, texto);
    };
}

void ValidaPrecision(VentanaLeccion* v) {
    v->findChild<QAction*>(QStringLiteral("ValidarPrecisión"))->trigger();
}

TEST(AccionesLargasHoja, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    // The precision belongs to the session and not to the window, so it is read first, compared
    // after a stop and put back at the end.
    const int32_t precision = Sesion().Precision();
    CompruebaAccionesLargas(
        [] { return new FormCalc; },
        {{"celda con Fi()", Celda(QStringLiteral("Fi((10^34+193)*(10^35+69))")),
          Celda(QStringLiteral("2^10")),
          [](VentanaLeccion* v) { emit static_cast<FormCalc*>(v)->FlexCalc()->AfterEdit(1, 1); },
          [](VentanaLeccion* v) {
              v->activateWindow();
              QTest::keyClick(v, Qt::Key_Escape);
          },
          [](VentanaLeccion* v) {
              // A stopped cell keeps what it had: nothing.
              EXPECT_EQ(static_cast<FormCalc*>(v)->Hoja().Expresion(1, 1), QString());
              EXPECT_TRUE(static_cast<FormCalc*>(v)->FlexCalc()->isEnabled());
          }},
         {"precisión con Fi()", Escribe("txtPrecisión", kFiLargo),
          Escribe("txtPrecisión", kFiCorto), ValidaPrecision, ValidaPrecision,
          [precision](VentanaLeccion* v) {
              // A stopped reading sets nothing, and gives the window back.
              EXPECT_EQ(Sesion().Precision(), precision);
              EXPECT_TRUE(v->findChild<QLineEdit*>(QStringLiteral("txtPrecisión"))->isEnabled());
              EXPECT_TRUE(static_cast<FormCalc*>(v)->FlexCalc()->isEnabled());
          }}});
    Sesion().setPrecision(precision);
}

}  // namespace
