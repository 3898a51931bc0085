#pragma once
#include <vector>

#include <QString>

#include "core/Moneda.h"

// The step table of Euclid's algorithm, one row per division, in the standard variant (with
// quotients and the Bézout coefficients of every remainder) or with least absolute remainders.
// The window shows the rows; this class only computes them.
class TablaEuclides {
public:
    struct Division {
        int iteracion = 0;
        Moneda dividendo;
        Moneda divisor;
        Moneda cociente;
        Moneda resto;  // negative only with least absolute remainders
        Moneda coef1;  // resto = coef1·|a| + coef2·|b|
        Moneda coef2;
    };

    // The divisions of |a| by |b| and onwards, until a remainder 0; empty when a or b is 0.
    static std::vector<Division> Divisiones(Moneda a, Moneda b, bool restosReducidos);

    // The largest number each variant accepts: a fifth of the fixed-point range with least
    // absolute remainders, so that 2·r stays in range.
    static double Cota(bool restosReducidos);

    // "(-4) · 1.605 + 11 · 585 = 15": the coefficients already carry the signs of a and b.
    static QString Identidad(Moneda c1, Moneda a, Moneda c2, Moneda b, Moneda mcd);
};
