#pragma once
#include <QString>

#include "core/Moneda.h"

// What the student typed, as a fixed-point number: 0 when it does not evaluate, exceeds the
// bound (the wrapper shows its message) or leaves the fixed-point range (a very negative value).
Moneda LeeNumero(const QString& texto, double cota);
