#pragma once
#include <cstdint>

#include "core/Moneda.h"
#include "lessons/euclid/TablaEuclides.h"

// The extended Euclidean algorithm on two fixed-point numbers: the gcd, one pair of Bézout
// coefficients (Coeficiente1·Número1 + Coeficiente2·Número2 = mcd) and the number of divisions.
// It computes lazily: writing an input marks the results stale, and the first read of a result
// runs the algorithm once. A stale result is marked by mcd = 0, which a computation never leaves.
class clsExtMCD {
public:
    void setNumero2(Moneda valor);
    Moneda Numero2() const { return numero2_; }
    void setNumero1(Moneda valor);
    Moneda Numero1() const { return numero1_; }

    int16_t NumDivisiones();
    Moneda mcd();
    // A coefficient beyond the fixed-point range (a tiny fraction beside a large number)
    // throws ErrorDesbordamiento; the exact ones below always hold it.
    Moneda Coeficiente2();
    Moneda Coeficiente1();
    TablaEuclides::Entero Coeficiente1Exacto();
    TablaEuclides::Entero Coeficiente2Exacto();

private:
    void CalculaSiHaceFalta();
    void Calcula();
    bool CasoSinDivisiones(Moneda a, Moneda b, int s1, int s2);

    Moneda numero1_;
    Moneda numero2_;
    Moneda mcd_;
    TablaEuclides::Entero coeficiente1_ = 0;
    TablaEuclides::Entero coeficiente2_ = 0;
    int16_t numDivisiones_ = 0;
};
