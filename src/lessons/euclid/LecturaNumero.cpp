#include "lessons/euclid/LecturaNumero.h"

#include "bignum/ModBigNum.h"
#include "core/ErrorDesbordamiento.h"

Moneda LeeNumero(const QString& texto, double cota) {
    try {
        return EvaluaMoneda(texto, cota);
    } catch (const ErrorDesbordamiento&) {
        // The bound only limits from above; a value below the fixed-point range reads as text
        // that does not evaluate.
        return Moneda();
    }
}
