#pragma once
#include <QString>

#include "core/Moneda.h"
#include "shell/VentanaLeccion.h"

// The reading of a box that asks for a number whose size is at most `cota`.
VentanaLeccion::Lectura LecturaDeNumero(const QString& texto, double cota);
// What the student typed, from the value its reading gave, as a fixed-point number: 0 when it
// does not evaluate or its size exceeds the bound, either sign (a very negative one shows the
// bound message here; a too large one has shown it while it was read).
Moneda NumeroDeValor(const QString& valor, double cota);
