#include "lessons/euclid/LecturaNumero.h"

#include "bignum/ModBigNum.h"
#include "core/ErrorDesbordamiento.h"

VentanaLeccion::Lectura LecturaDeNumero(const QString& texto, double cota) {
    return {texto, cota};
}

Moneda NumeroDeValor(const QString& valor, double cota) {
    try {
        const Moneda numero = MonedaDeValor(valor);
        if (numero.ADouble() >= -cota) return numero;
    } catch (const ErrorDesbordamiento&) {
        // Below the fixed-point range: the reading's bound only limits from above.
    }
    // The pages work on magnitudes, so a very negative number is as large as a positive one.
    MuestraCotaSuperada(cota);
    return Moneda();
}
