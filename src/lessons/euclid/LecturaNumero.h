#pragma once
#include <QString>

#include "core/Moneda.h"

// What the student typed, as a fixed-point number: 0 when it does not evaluate or its size
// exceeds the bound, either sign (then with the bound message).
Moneda LeeNumero(const QString& texto, double cota);
