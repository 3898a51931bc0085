/*
 * Runs the enciphering button of FormRSA through the shared checks for long actions, with a long
 * and a short text. Afterwards the button must show its usual caption and be enabled again.
 */
#include <gtest/gtest.h>

#include "lessons/rsa/ComunRSA.h"
#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

#include "lessons/rsa/FormRSA.h"
#include "shell/clsSesion.h"

namespace {

class AccionesLargasRSA : public CarpetasRSA {};

Paso Texto(int caracteres) {
    return [caracteres](VentanaLeccion* v) {
        v->findChild<QPlainTextEdit*>(QStringLiteral("txtTextoOriginal"))
            ->setPlainText(QString(caracteres, u'x'));
    };
}

TEST_F(AccionesLargasRSA, CerrarDobleClicYDosVentanas) {
    // A checked key for the session's own user is set up before any window opens.
    ClsRSA mia;
    FijaClave(mia, Sesion().UserName());
    // One packet a character: a long text is a long run of modular powers.
    CompruebaAccionesLargas(
        [] { return new FormRSA; },
        {{"codificar", Texto(400000), Texto(3), Pulsa("cmdCodificar"), Pulsa("cmdCodificar"),
          [](VentanaLeccion* v) {
              auto* boton = v->findChild<QAbstractButton*>(QStringLiteral("cmdCodificar"));
              EXPECT_EQ(boton->text(), QStringLiteral("Codificar"));
              EXPECT_TRUE(boton->isEnabled());
          }}});
}

}  // namespace
