/*
 * Computes the gcd and signed Bézout coefficients of two stored numbers on demand. Each result
 * getter goes through CalculaSiHaceFalta, which runs Calcula when a setter has cleared mcd_.
 * Calcula settles zero inputs without dividing, hands other pairs to TablaEuclides as absolute
 * values, and then puts the signs of the inputs back on the coefficients.
 */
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

namespace {

Moneda EnComaFija(TablaEuclides::Entero coeficiente) {
    // Checked while still in 128 bits, because the cast below would lose the high bits of a larger
    // coefficient.
    if (coeficiente > INT64_MAX || coeficiente < -INT64_MAX)
        throw ErrorDesbordamiento("coeficiente fuera del rango de la coma fija");
    return Moneda::DesdeEntero(int64_t(coeficiente));
}

}  // namespace

Moneda clsExtMCD::Coeficiente2() {
    return EnComaFija(Coeficiente2Exacto());
}

Moneda clsExtMCD::Coeficiente1() {
    return EnComaFija(Coeficiente1Exacto());
}

TablaEuclides::Entero clsExtMCD::Coeficiente2Exacto() {
    CalculaSiHaceFalta();
    return coeficiente2_;
}

TablaEuclides::Entero clsExtMCD::Coeficiente1Exacto() {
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
        coeficiente1_ = 0;
        coeficiente2_ = 0;
        mcd_ = Moneda(1);
    } else if (b == Moneda()) {
        coeficiente1_ = s1;
        coeficiente2_ = 0;
        mcd_ = a;
    } else if (a == Moneda()) {
        coeficiente1_ = 0;
        coeficiente2_ = s2;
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

    // The standard recurrence of the step table, in exact integers.
    const auto divisiones = TablaEuclides::Divisiones(a, b, false);
    const TablaEuclides::Bezout bezout = TablaEuclides::Resultado(divisiones);
    // The divisions saw only |a| and |b|, so a negative input turns the sign of its coefficient.
    // For 6 and -4 the table gives 2 = 1·6 + (-1)·4; the stored pair is 1 and 1, and 1·6 + 1·(-4)
    // = 2.
    coeficiente1_ = s1 * bezout.coef1;
    coeficiente2_ = s2 * bezout.coef2;
    mcd_ = bezout.mcd;
    const size_t k = divisiones.size();
    // The count must fit 16 bits before the cast below narrows it.
    if (k > size_t(INT16_MAX)) throw ErrorDesbordamiento("demasiadas divisiones");
    numDivisiones_ = int16_t(k);
}
