#pragma once
#include <array>
#include <cstdint>

#include <QString>

// Question 1 of the units lesson: three (element, inverse) pairs of Z_n, one of them wrong.
// n = q1·q2 is kept hidden; the right pairs come from splitting p·q1·q2 + 1, which is 1 modulo
// n, into two factors, and the wrong one is a true inverse plus one.
class ProblemaInversos {
public:
    struct Par {
        QString elemento;
        QString inverso;
    };

    // Draws a new problem from the program's generator (reseeded from the clock once the
    // two small primes are drawn).
    static ProblemaInversos Plantea();

    int64_t Modulo() const { return modulo_; }
    // The row (1 to 3) that holds the wrong pair.
    int FilaErronea() const { return filaErronea_; }
    // The pair of a row, 1 to 3.
    const Par& Fila(int fila) const { return filas_[size_t(fila - 1)]; }

    // True when n is the only modulus that the table fits (every answer the check refuses is
    // then wrong).
    bool SoloEncajaSuModulo() const;

private:
    static Par ParCorrecto(int64_t l, int64_t n);
    static Par ParErroneo(int64_t q1, int64_t q2, int64_t n);

    int64_t modulo_ = 0;
    int filaErronea_ = 1;
    std::array<Par, 3> filas_;
};
