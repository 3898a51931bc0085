#include "lessons/euclid/LecturaNumero.h"

#include "bignum/ModBigNum.h"
#include "core/ErrorDesbordamiento.h"

Moneda LeeNumero(const QString& texto, double cota) {
    try {
        const Moneda valor = EvaluaMoneda(texto, cota);
        if (valor.ADouble() >= -cota) return valor;
    } catch (const ErrorDesbordamiento&) {
        // Below the fixed-point range: the wrapper's bound only limits from above.
    }
    // The pages work on magnitudes, so a very negative number is as large as a positive one.
    MuestraCotaSuperada(cota);
    return Moneda();
}
