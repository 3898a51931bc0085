#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "lessons/primes/FormPrimos.h"
#include "shell/clsSesion.h"

namespace {

AccionLarga PaginaTest(const char* nombre, const char* boton, const QString& larga,
                       const QString& corta) {
    return {
        nombre,
        Escribe("txtNúmero", larga),
        Escribe("txtNúmero", corta),
        Pulsa(boton),
        Pulsa(boton),
        [=](VentanaLeccion* v) {
            // A stop is no verdict: the page is as it was.
            auto* etiqueta = v->findChild<QLabel*>(QStringLiteral("LabelPrimo"));
            EXPECT_EQ(etiqueta->text(), QStringLiteral("Pulse en el botón para ver si es primo"));
            EXPECT_EQ(v->findChild<QAbstractButton*>(QString::fromLatin1(boton))->text(),
                      QString::fromUtf8(boton == std::string("cmdEsPrimo") ? "¿Es primo?"
                                                                           : "Siguiente primo"));
        }};
}

// An action of a page with a choice of algorithm: the option, the box, the button that starts
// and stops it, and the tooltip the button has back after a stop.
AccionLarga ConOpcion(const char* nombre, const QString& opcion, const char* caja,
                      const QString& larga, const QString& corta, const char* boton,
                      const char* consejo) {
    return {nombre,
            Y({Marca(opcion), Escribe(caja, larga)}),
            Y({Marca(opcion), Escribe(caja, corta)}),
            Pulsa(boton),
            Pulsa(boton),
            [=](VentanaLeccion* v) {
                EXPECT_EQ(v->findChild<QAbstractButton*>(QString::fromLatin1(boton))->toolTip(),
                          QString::fromUtf8(consejo));
            }};
}

AccionLarga Criba(const char* nombre, int tipo, const QString& larga) {
    return ConOpcion(nombre, QStringLiteral("optTipoCriba(%1)").arg(tipo), "txtMaxPrimo", larga,
                     QStringLiteral("100"), "BtnCriba", "Realizar la criba");
}

AccionLarga Factoriza(const char* nombre, int algoritmo, const QString& larga) {
    return ConOpcion(nombre, QStringLiteral("OptAlgoritmo(%1)").arg(algoritmo), "txtN", larga,
                     QStringLiteral("360"), "BtnFactoriza", "Factorizar");
}

// The bits box reads its count as it changes: typing is the start, and only closing stops
// it. The row's text waits on the window until it is typed.
AccionLarga AlEscribirBits(const char* nombre) {
    const char* const kPorEscribir = "porEscribir";
    auto guarda = [kPorEscribir](const QString& texto) {
        return [=](VentanaLeccion* v) { v->setProperty(kPorEscribir, texto); };
    };
    return {nombre, guarda(kFiLargo), guarda(kFiCorto),
            [kPorEscribir](VentanaLeccion* v) {
                Escribe("txtNumBits", v->property(kPorEscribir).toString())(v);
            },
            Paso{}};
}

// The bits box as it is once its own reading has delivered a count the button takes: the
// click reads the text again.
Paso BitsLeidos(const QString& texto) {
    return [texto](VentanaLeccion* v) {
        auto* caja = v->findChild<QLineEdit*>(QStringLiteral("txtNumBits"));
        caja->setText(QStringLiteral("10"));
        const QSignalBlocker sinAviso(caja);
        caja->setText(texto);
    };
}

// The question's two boxes, one of them long to read or to tell prime; the second is read
// once the first has been told prime.
AccionLarga Cuestion(const char* nombre, const QString& primero, const QString& segundo) {
    return {nombre,
            Y({Escribe("txtPrimo(0)", primero), Escribe("txtPrimo(1)", segundo)}),
            Y({Escribe("txtPrimo(0)", QStringLiteral("2")),
               Escribe("txtPrimo(1)", QStringLiteral("3"))}),
            Pulsa("cmdProblema"),
            Pulsa("cmdProblema"),
            [](VentanaLeccion* v) {
                EXPECT_EQ(v->findChild<QAbstractButton*>(QStringLiteral("cmdProblema"))->toolTip(),
                          QStringLiteral("Factorizar"));
                EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("LabelProducto"))->text(),
                          QStringLiteral("Producto en binario"));
            }};
}

TEST(AccionesLargasPrimos, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    CompruebaAccionesLargas(
        [] { return new FormPrimos; },
        {
            // A Mersenne prime of 6,533 digits, and the next prime after 1,501 digits.
            PaginaTest("¿Es primo?", "cmdEsPrimo", QStringLiteral("2^21701-1"),
                       QStringLiteral("97")),
            PaginaTest("Siguiente primo", "cmdSigPrimo", QStringLiteral("10^1500+1"),
                       QStringLiteral("100")),
            Criba("criba propia", 0, QStringLiteral("400000000")),
            Criba("lista de la biblioteca", 1, QStringLiteral("2147483647")),
            Factoriza("algoritmo ingenuo", 0, QStringLiteral("922337203685461")),
            Factoriza("algoritmo avanzado", 2, QStringLiteral("(10^34+193)*(10^35+69)")),
            // The questions page tells its primes in a job too.
            Cuestion("cuestión con un primo de Mersenne", QStringLiteral("2^21701-1"),
                     QStringLiteral("3")),
        });
}

// Every box of the window that takes an expression and starts work, holding a φ that reads
// for the whole budget: the window answers, closes at once, and its button stops the reading.
TEST(AccionesLargasPrimos, CajasConFiEscrito) {
    EntornoDeCalculo entorno;
    CompruebaAccionesLargas(
        [] { return new FormPrimos; },
        {
            PaginaTest("¿Es primo? de Fi", "cmdEsPrimo", kFiLargo, kFiCorto),
            PaginaTest("siguiente primo de Fi", "cmdSigPrimo", kFiLargo, kFiCorto),
            AlEscribirBits("nº de bits al escribir"),
            {"primo con Fi bits", BitsLeidos(kFiLargo), BitsLeidos(kFiCorto), Pulsa("cmdNumBits"),
             Pulsa("cmdNumBits"),
             [](VentanaLeccion* v) {
                 EXPECT_EQ(v->findChild<QAbstractButton*>(QStringLiteral("cmdNumBits"))->toolTip(),
                           QStringLiteral("Busca un primo con ese nº de bits"));
             }},
            Criba("criba hasta Fi", 0, kFiLargo),
            Factoriza("ingenuo de Fi", 0, kFiLargo),
            Factoriza("mejorado de Fi", 1, kFiLargo),
            Factoriza("avanzado de Fi", 2, kFiLargo),
            Cuestion("cuestión, primer primo Fi", kFiLargo, QStringLiteral("3")),
            Cuestion("cuestión, segundo primo Fi", QStringLiteral("2"), kFiLargo),
        });
}

}  // namespace
