#include "lessons/euclid/clsExtMCD.h"

#include "core/ErrorDesbordamiento.h"

void clsExtMCD::setNumero2(Moneda valor) {
    numero2_ = valor;
    mcd_ = Moneda();
}

void clsExtMCD::setNumero1(Moneda valor) {
    numero1_ = valor;
    mcd_ = Moneda();
}

int16_t clsExtMCD::NumDivisiones() {
    CalculaSiHaceFalta();
    return numDivisiones_;
}

Moneda clsExtMCD::mcd() {
    CalculaSiHaceFalta();
    return mcd_;
}

Moneda clsExtMCD::Coeficiente2() {
    CalculaSiHaceFalta();
    return coeficiente2_;
}

Moneda clsExtMCD::Coeficiente1() {
    CalculaSiHaceFalta();
    return coeficiente1_;
}

void clsExtMCD::CalculaSiHaceFalta() {
    if (mcd_ == Moneda()) Calcula();
}

// With a zero input there is nothing to divide: the other input is the gcd (two zeros store 1,
// so that the stale mark stays free) and the division count keeps its last value.
bool clsExtMCD::CasoSinDivisiones(Moneda a, Moneda b, int s1, int s2) {
    if (a == Moneda() && b == Moneda()) {
        coeficiente1_ = Moneda();
        coeficiente2_ = Moneda();
        mcd_ = Moneda(1);
    } else if (b == Moneda()) {
        coeficiente1_ = Moneda(s1);
        coeficiente2_ = Moneda();
        mcd_ = a;
    } else if (a == Moneda()) {
        coeficiente1_ = Moneda();
        coeficiente2_ = Moneda(s2);
        mcd_ = b;
    } else {
        return false;
    }
    return true;
}

void clsExtMCD::Calcula() {
    const int s1 = numero1_ < Moneda() ? -1 : 1;
    const int s2 = numero2_ < Moneda() ? -1 : 1;
    Moneda a = numero1_.Abs();
    Moneda b = numero2_.Abs();
    if (CasoSinDivisiones(a, b, s1, s2)) return;

    Moneda x0(1), y0(0), x1(0), y1(1);
    int k = 0;
    while (b > Moneda()) {
        ++k;
        // The quotient by exact integer division of the two scaled values: the same as the
        // floor of a / b, without the rounding of a floating-point route.
        const Moneda q = Moneda::DesdeEntero(a.Bruto() / b.Bruto());
        const Moneda r = a - q * b;
        const Moneda x2 = x0 - q * x1;
        const Moneda y2 = y0 - q * y1;
        x0 = x1;
        y0 = y1;
        x1 = x2;
        y1 = y2;
        a = b;
        b = r;
    }
    coeficiente1_ = Moneda(s1) * x0;
    coeficiente2_ = Moneda(s2) * y0;
    mcd_ = a;
    if (k > INT16_MAX) throw ErrorDesbordamiento("demasiadas divisiones");
    numDivisiones_ = int16_t(k);
}
