#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "lessons/primes/FormPrimos.h"
#include "shell/clsSesion.h"

namespace {

void Escribe(VentanaLeccion* v, const char* caja, const QString& texto) {
    v->findChild<QLineEdit*>(QString::fromUtf8(caja))->setText(texto);
}
void Pulsa(VentanaLeccion* v, const char* boton) {
    v->findChild<QAbstractButton*>(QString::fromUtf8(boton))->click();
}
void Marca(VentanaLeccion* v, const QString& opcion) {
    v->findChild<QRadioButton*>(opcion)->setChecked(true);
}

AccionLarga PaginaTest(const char* nombre, const char* boton, const char* larga,
                       const char* corta) {
    return {
        nombre,
        [=](VentanaLeccion* v) { Escribe(v, "txtNúmero", QString::fromLatin1(larga)); },
        [=](VentanaLeccion* v) { Escribe(v, "txtNúmero", QString::fromLatin1(corta)); },
        [=](VentanaLeccion* v) { Pulsa(v, boton); },
        [=](VentanaLeccion* v) { Pulsa(v, boton); },
        [=](VentanaLeccion* v) {
            // A stop is no verdict: the page is as it was.
            auto* etiqueta = v->findChild<QLabel*>(QStringLiteral("LabelPrimo"));
            EXPECT_EQ(etiqueta->text(), QStringLiteral("Pulse en el botón para ver si es primo"));
            EXPECT_EQ(v->findChild<QAbstractButton*>(QString::fromLatin1(boton))->text(),
                      QString::fromUtf8(boton == std::string("cmdEsPrimo") ? "¿Es primo?"
                                                                           : "Siguiente primo"));
        }};
}

AccionLarga Criba(const char* nombre, int tipo, const char* larga) {
    return {nombre,
            [=](VentanaLeccion* v) {
                Marca(v, QStringLiteral("optTipoCriba(%1)").arg(tipo));
                Escribe(v, "txtMaxPrimo", QString::fromLatin1(larga));
            },
            [=](VentanaLeccion* v) {
                Marca(v, QStringLiteral("optTipoCriba(%1)").arg(tipo));
                Escribe(v, "txtMaxPrimo", QStringLiteral("100"));
            },
            [](VentanaLeccion* v) { Pulsa(v, "BtnCriba"); },
            [](VentanaLeccion* v) { Pulsa(v, "BtnCriba"); },
            [](VentanaLeccion* v) {
                EXPECT_EQ(v->findChild<QAbstractButton*>(QStringLiteral("BtnCriba"))->toolTip(),
                          QStringLiteral("Realizar la criba"));
            }};
}

AccionLarga Factoriza(const char* nombre, int algoritmo, const char* larga) {
    return {nombre,
            [=](VentanaLeccion* v) {
                Marca(v, QStringLiteral("OptAlgoritmo(%1)").arg(algoritmo));
                Escribe(v, "txtN", QString::fromLatin1(larga));
            },
            [=](VentanaLeccion* v) {
                Marca(v, QStringLiteral("OptAlgoritmo(%1)").arg(algoritmo));
                Escribe(v, "txtN", QStringLiteral("360"));
            },
            [](VentanaLeccion* v) { Pulsa(v, "BtnFactoriza"); },
            [](VentanaLeccion* v) { Pulsa(v, "BtnFactoriza"); },
            [](VentanaLeccion* v) {
                EXPECT_EQ(v->findChild<QAbstractButton*>(QStringLiteral("BtnFactoriza"))->toolTip(),
                          QStringLiteral("Factorizar"));
            }};
}

TEST(AccionesLargasPrimos, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    CompruebaAccionesLargas(
        [] { return new FormPrimos; },
        {
            // A Mersenne prime of 6,533 digits, and the next prime after 1,501 digits.
            PaginaTest("¿Es primo?", "cmdEsPrimo", "2^21701-1", "97"),
            PaginaTest("Siguiente primo", "cmdSigPrimo", "10^1500+1", "100"),
            Criba("criba propia", 0, "400000000"),
            Criba("lista de la biblioteca", 1, "2147483647"),
            Factoriza("algoritmo ingenuo", 0, "922337203685461"),
            Factoriza("algoritmo avanzado", 2, "(10^34+193)*(10^35+69)"),
        });
}

}  // namespace
