#pragma once
#include <vector>

#include <QString>

#include "core/Moneda.h"

// The step table of Euclid's algorithm, one row per division, in the standard variant (with
// quotients and the Bézout coefficients of every remainder) or with least absolute remainders.
// The window shows the rows and clsExtMCD reads its results from them; this class only
// computes. The work is done on the fixed-point values as integers of ten-thousandths, in 128
// bits: a tiny fraction beside a large number gives a quotient, and coefficients, far beyond
// the fixed-point range, which a table must still show exactly.
class TablaEuclides {
public:
    __extension__ typedef __int128 Entero;

    struct Division {
        int iteracion = 0;
        Moneda dividendo;
        Moneda divisor;
        Entero cociente = 0;
        Moneda resto;      // negative only with least absolute remainders
        Entero coef1 = 0;  // resto = coef1·|a| + coef2·|b|, whole numbers
        Entero coef2 = 0;
    };

    // The gcd of |a| and |b| with its coefficients: mcd = coef1·|a| + coef2·|b|.
    struct Bezout {
        Moneda mcd;
        Entero coef1 = 0;
        Entero coef2 = 0;
    };

    // The divisions of |a| by |b| and onwards, until a remainder 0; empty when a or b is 0.
    static std::vector<Division> Divisiones(Moneda a, Moneda b, bool restosReducidos);
    // What the divisions found (they must not be empty): the last non-zero remainder, made
    // positive, with its coefficients.
    static Bezout Resultado(const std::vector<Division>& divisiones);

    // The largest number each variant accepts: a fifth of the fixed-point range with least
    // absolute remainders, rounded down to a whole number so that the message reads as one.
    static double Cota(bool restosReducidos);

    // "(-4) · 1.605 + 11 · 585 = 15": the coefficients already carry the signs of a and b;
    // a and b keep the decimals they have ("1 · 0,75 + (-1) · 0,5 = 0,25").
    static QString Identidad(Entero c1, Moneda a, Entero c2, Moneda b, Moneda mcd);

    // The plain text of the table's cells: no digit groups, the locale's decimal comma.
    static QString Texto(Moneda valor);
    static QString Texto(Entero valor);
    // The same with the locale's digit groups, as the labels show numbers.
    static QString Agrupado(Moneda valor);
    static QString Agrupado(Entero valor);
};
