#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "lessons/recursion/FormRecursion3.h"
#include "shell/clsSesion.h"

namespace {

std::function<void(VentanaLeccion*)> Escribe(
    std::initializer_list<std::pair<const char*, const char*>> cajas) {
    std::vector<std::pair<QString, QString>> textos;
    for (const auto& [caja, texto] : cajas)
        textos.emplace_back(QString::fromLatin1(caja), QString::fromLatin1(texto));
    return [textos](VentanaLeccion* v) {
        for (const auto& [caja, texto] : textos) v->findChild<QLineEdit*>(caja)->setText(texto);
    };
}

std::function<void(VentanaLeccion*)> Pulsa(const char* boton) {
    return [boton](VentanaLeccion* v) {
        v->findChild<QAbstractButton*>(QString::fromLatin1(boton))->click();
    };
}

TEST(AccionesLargasFunciones, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    CompruebaAccionesLargas(
        [] { return new FormRecursion3; },
        {
            {"Ackermann", Escribe({{"TxtX", "3"}, {"TxtY", "12"}, {"txtMaxAck", "100000"}}),
             Escribe({{"TxtX", "1"}, {"TxtY", "1"}}), Pulsa("cmdAck"), Pulsa("cmdAck")},
            {"Hailstone", Escribe({{"TxtInicial", "2^100000"}}), Escribe({{"TxtInicial", "27"}}),
             Pulsa("cmdHail"), Pulsa("cmdHail")},
            // 196 is the smallest number whose palindrome is still unknown.
            {"Capicúas", Escribe({{"TxtCapInicial", "196"}}), Escribe({{"TxtCapInicial", "89"}}),
             Pulsa("cmdCap"), Pulsa("cmdCap")},
        });
}

}  // namespace
