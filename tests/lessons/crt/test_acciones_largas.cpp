/*
 * Hands the remainder-system window to the shared checks for long-running actions, with one costly
 * answer, one quick answer and the click that starts the check.
 */
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "lessons/crt/FormTCR.h"
#include "shell/clsSesion.h"

namespace {

// The returned step holds its own copy of the answer, since it runs after this call ends. The
// answer goes in last because proposing a system clears the box.
std::function<void(VentanaLeccion*)> Responde(const QString& respuesta) {
    return [respuesta](VentanaLeccion* v) {
        v->findChild<QLineEdit*>(QStringLiteral("txtNumEcuaciones"))->setText(QStringLiteral("3"));
        v->findChild<QAbstractButton*>(QStringLiteral("cmdProblema1"))->click();
        v->findChild<QPlainTextEdit*>(QStringLiteral("txtSol1"))->setPlainText(respuesta);
    };
}

TEST(AccionesLargasTCR, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    CompruebaAccionesLargas(
        [] { return new FormTCR; },
        {{"respuesta con Fi()",
          Responde(QStringLiteral("Fi((10^34+193)*(10^35+69))")),
          Responde(QStringLiteral("23")),
          [](VentanaLeccion* v) {
              v->findChild<QAbstractButton*>(QStringLiteral("cmdSol1"))->click();
          },
          {}}});
}

}  // namespace
