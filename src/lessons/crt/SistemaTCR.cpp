/*
 * Draws 2k distinct primes of growing size and multiplies them in pairs, which keeps the moduli
 * coprime.
 */
#include "lessons/crt/SistemaTCR.h"

#include <QSet>

#include "bignum/ModBigNum.h"
#include "core/Aleatorio.h"

SistemaTCR SistemaTCR::Propone(int k) {
    SistemaTCR s;
    std::vector<int64_t> primos;
    QSet<int64_t> vistos;
    for (int i = 1; i <= 2 * k; ++i) {
        int64_t c = 0;
        do {
            c = PrimoAleatorio(int16_t(i + 2)).toLongLong();
        } while (vistos.contains(c));
        vistos.insert(c);
        primos.push_back(c);
    }
    Randomize();
    for (int i = 0; i < k; ++i) {
        // For k = 2 the pairs have 3 with 6 bits and 4 with 5; for k = 12 the bits add up to 29,
        // within int32_t.
        const int64_t m = primos[size_t(i)] * primos[size_t(2 * k - 1 - i)];
        s.modulos_.push_back(m);
        s.residuos_.push_back(EnteroAleatorio(1, int32_t(m - 1)));
    }
    return s;
}
