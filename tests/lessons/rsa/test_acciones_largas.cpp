#include <gtest/gtest.h>

#include "lessons/rsa/ComunRSA.h"
#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "bignum/ModBigNum.h"
#include "lessons/rsa/FormClaveRSA.h"
#include "lessons/rsa/FormRSA.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

namespace {

class AccionesLargasRSA : public CarpetasRSA {};

Paso Texto(int caracteres) {
    return [caracteres](VentanaLeccion* v) {
        v->findChild<QPlainTextEdit*>(QStringLiteral("txtTextoOriginal"))
            ->setPlainText(QString(caracteres, u'x'));
    };
}

// The end of an edit of a box of the key, which reads the key's boxes and checks the key.
Paso TerminaEdicion(const char* caja) {
    return [caja](VentanaLeccion* v) {
        emit v->findChild<QLineEdit*>(QString::fromUtf8(caja))->editingFinished();
    };
}

Paso Escape() {
    return [](VentanaLeccion* v) {
        v->activateWindow();
        QTest::keyClick(v, Qt::Key_Escape);
    };
}

// A stopped reading or check leaves the stored key as it was, and the page on.
void ClaveIntacta(VentanaLeccion* v) {
    auto* ventana = static_cast<FormRSA*>(v);
    EXPECT_EQ(ventana->Clave->q(1), kP1);
    EXPECT_TRUE(ventana->Clave->ClaveOK());
    EXPECT_FALSE(v->findChild<QLineEdit*>(QStringLiteral("txtT"))->text().isEmpty());
    EXPECT_TRUE(v->findChild<QLineEdit*>(QStringLiteral("txtQ(2)"))->isEnabled());
}

// luis's message to me selected in the mailbox list, and my private exponent typed.
Paso Exponente(const QString& texto) {
    return [texto](VentanaLeccion* v) {
        v->findChild<QAction*>(QStringLiteral("revisar"))->trigger();
        EXPECT_TRUE(EsperaFin(v));  // the mailbox is read by a job
        auto* lista = v->findChild<Rejilla*>(QStringLiteral("FlexMensajes"));
        for (int f = 1; f < lista->Rows(); ++f)
            if (lista->TextMatrix(f, 1) == QStringLiteral("luis")) lista->setRow(f);
        static_cast<FormRSA*>(v)->VentanaClave()->TxtDestT->setText(texto);
    };
}

void Recibe(VentanaLeccion* v) {
    v->findChild<QAction*>(QStringLiteral("recibir"))->trigger();
}

TEST_F(AccionesLargasRSA, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    ClsRSA mia;
    FijaClave(mia, Sesion().UserName());
    auto publicada = std::make_shared<ClsRSA>();
    publicada->setQ(0, mia.q(0));
    publicada->setS(mia.s());
    publicada->setR(1);
    ASSERT_FALSE(EnviaMensaje(publicada, QStringLiteral("luis"), Sesion().UserName(),
                              QStringLiteral("Cita"), QStringLiteral("Hola"))
                     .isEmpty());
    // Tested for primality, 2^11213 − 1 takes the best part of a second.
    const QString mersenne = EvaluaExpresion(QStringLiteral("2^11213-1"));
    // One packet a character: a long text is a long run of modular powers.
    CompruebaAccionesLargas(
        [] { return new FormRSA; },
        {{"codificar", Texto(400000), Texto(3), Pulsa("cmdCodificar"), Pulsa("cmdCodificar"),
          [](VentanaLeccion* v) {
              auto* boton = v->findChild<QAbstractButton*>(QStringLiteral("cmdCodificar"));
              EXPECT_EQ(boton->text(), QStringLiteral("Codificar"));
              EXPECT_TRUE(boton->isEnabled());
          }},
         {"q(1) con Fi()", ::Escribe("txtQ(1)", kFiLargo), ::Escribe("txtQ(1)", kFiCorto),
          TerminaEdicion("txtQ(1)"), Escape(), ClaveIntacta},
         {"s con Fi()", ::Escribe("txtS", kFiLargo), ::Escribe("txtS", kFiCorto),
          TerminaEdicion("txtS"), Escape(), ClaveIntacta},
         {"clave de primos grandes", ::Escribe("txtQ(1)", mersenne), ::Escribe("txtQ(1)", kP2),
          TerminaEdicion("txtQ(1)"), Escape(), ClaveIntacta},
         {"exponente privado con Fi()", Exponente(kFiLargo), Exponente(kFiCorto), Recibe, Recibe,
          [](VentanaLeccion* v) {
              EXPECT_TRUE(v->findChild<QPlainTextEdit*>(QStringLiteral("txtDestTextoOriginal"))
                              ->toPlainText()
                              .isEmpty());
              EXPECT_TRUE(v->findChild<Rejilla*>(QStringLiteral("FlexMensajes"))->isEnabled());
          }}});
}

}  // namespace
