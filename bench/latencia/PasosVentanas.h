#pragma once
// What the window probes do to a lesson window, as a user would: the steps of an action, by
// the object names of its controls.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QWidget>

#include "widgets/Rejilla.h"

using Paso = std::function<void(QWidget*)>;

// A long action of a window: its steps before the clock starts, and the one that starts it.
struct Accion {
    const char* ventana;
    const char* nombre;
    Paso prepara;
    Paso inicia;
};

// A control the probe needs; a renamed one ends the probe saying which.
template <class T>
T* Hijo(QWidget* v, const char* nombre) {
    T* hijo = v->findChild<T*>(QString::fromUtf8(nombre));
    if (!hijo) {
        std::fprintf(stderr, "%s: no hay control %s\n", qPrintable(v->objectName()), nombre);
        std::exit(1);
    }
    return hijo;
}
inline Paso Escribe(const char* caja, const char* texto) {
    return [=](QWidget* v) { Hijo<QLineEdit>(v, caja)->setText(QString::fromUtf8(texto)); };
}
inline Paso Marca(const char* opcion) {
    return [=](QWidget* v) { Hijo<QRadioButton>(v, opcion)->setChecked(true); };
}
inline Paso Pulsa(const char* boton) {
    return [=](QWidget* v) { Hijo<QAbstractButton>(v, boton)->click(); };
}
inline Paso Y(Paso a, Paso b) {
    return [=](QWidget* v) {
        a(v);
        b(v);
    };
}
inline Paso Celda(const char* rejilla, int fila, int col, const char* texto) {
    return [=](QWidget* v) {
        Hijo<Rejilla>(v, rejilla)->setTextMatrix(fila, col, QString::fromUtf8(texto));
    };
}
inline Paso EditaCelda(const char* rejilla, int fila, int col) {
    return [=](QWidget* v) { emit Hijo<Rejilla>(v, rejilla)->AfterEdit(fila, col); };
}

// A product of two primes of 35 and 36 digits: its φ, or its factorization, takes the
// whole budget.
inline const char* const kSemiprimo = "(10^34+193)*(10^35+69)";
inline const char* const kFiSemiprimo = "Fi((10^34+193)*(10^35+69))";
