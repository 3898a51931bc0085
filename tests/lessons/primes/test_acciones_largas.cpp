/*
 * Describes six long calculations of the primes window as data and passes them to
 * CompruebaAccionesLargas together with a factory that makes the window. An entry holds a name, a
 * step that enters slow input, one that enters quick input, the click that starts the run, the
 * click that stops it and a check of the page after a stop. PaginaTest builds the entries of the
 * test page, while Criba and Factoriza build theirs through ConOpcion.
 */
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

// The check captures boton as a pointer, not as text, so callers must pass string literals, which
// outlive the returned entry.
AccionLarga PaginaTest(const char* nombre, const char* boton, const char* larga,
                       const char* corta) {
    return {
        nombre,
        Escribe("txtNúmero", QString::fromLatin1(larga)),
        Escribe("txtNúmero", QString::fromLatin1(corta)),
        Pulsa(boton),
        Pulsa(boton),
        [=](VentanaLeccion* v) {
            // A stop is no verdict: the page is as it was.
            auto* etiqueta = v->findChild<QLabel*>(QStringLiteral("LabelPrimo"));
            EXPECT_EQ(etiqueta->text(), QStringLiteral("Pulse en el botón para ver si es primo"));
            // Building a std::string makes this a comparison of characters; two const char* would
            // compare addresses.
            EXPECT_EQ(v->findChild<QAbstractButton*>(QString::fromLatin1(boton))->text(),
                      QString::fromUtf8(boton == std::string("cmdEsPrimo") ? "¿Es primo?"
                                                                           : "Siguiente primo"));
        }};
}

// An action of a page with a choice of algorithm: the option, the box, the button that starts
// and stops it, and the tooltip the button has back after a stop.
AccionLarga ConOpcion(const char* nombre, const QString& opcion, const char* caja,
                      const char* larga, const char* corta, const char* boton,
                      const char* consejo) {
    // Start and stop are the same click on the same button.
    return {nombre,
            Y({Marca(opcion), Escribe(caja, QString::fromLatin1(larga))}),
            Y({Marca(opcion), Escribe(caja, QString::fromLatin1(corta))}),
            Pulsa(boton),
            Pulsa(boton),
            [=](VentanaLeccion* v) {
                EXPECT_EQ(v->findChild<QAbstractButton*>(QString::fromLatin1(boton))->toolTip(),
                          QString::fromUtf8(consejo));
            }};
}

// Type 0 yields the radio button name "optTipoCriba(0)"; the quick run sieves to 100.
AccionLarga Criba(const char* nombre, int tipo, const char* larga) {
    return ConOpcion(nombre, QStringLiteral("optTipoCriba(%1)").arg(tipo), "txtMaxPrimo", larga,
                     "100", "BtnCriba", "Realizar la criba");
}

AccionLarga Factoriza(const char* nombre, int algoritmo, const char* larga) {
    return ConOpcion(nombre, QStringLiteral("OptAlgoritmo(%1)").arg(algoritmo), "txtN", larga,
                     "360", "BtnFactoriza", "Factorizar");
}

TEST(AccionesLargasPrimos, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    // The slow inputs must stay within what the page accepts: 2147483647 is the library sieve's
    // maximum, and 922337203685461 lies just under the naive algorithm's limit of 922337203685477.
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
