/*
 * Puts the three long calculations of FormRecursion3 through one shared check, giving each a slow
 * input, a quick one and its button twice, since the same button starts and stops a run.
 */
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "lessons/recursion/FormRecursion3.h"
#include "shell/clsSesion.h"

namespace {

TEST(AccionesLargasFunciones, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    // Ack(3,12) is 2^15 - 3 = 32765 while Ack(1,1) is only 3; 2^100000 needs 100000 halvings.
    CompruebaAccionesLargas(
        [] { return new FormRecursion3; },
        {
            {"Ackermann",
             Y({Escribe("TxtX", "3"), Escribe("TxtY", "12"), Escribe("txtMaxAck", "100000")}),
             Y({Escribe("TxtX", "1"), Escribe("TxtY", "1")}), Pulsa("cmdAck"), Pulsa("cmdAck")},
            {"Hailstone", Escribe("TxtInicial", "2^100000"), Escribe("TxtInicial", "27"),
             Pulsa("cmdHail"), Pulsa("cmdHail")},
            // 196 is the smallest number whose palindrome is still unknown.
            {"Capicúas", Escribe("TxtCapInicial", "196"), Escribe("TxtCapInicial", "89"),
             Pulsa("cmdCap"), Pulsa("cmdCap")},
        });
}

}  // namespace
