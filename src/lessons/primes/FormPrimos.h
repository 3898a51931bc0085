#pragma once
#include "shell/VentanaLeccion.h"

class PaginaCuestionesPrimos;

// The lesson on prime numbers: an introduction, the sieve of Eratosthenes (the lesson's own or
// the library's list), the primality test with next and random primes, factorization by three
// algorithms, and a question on the size of RSA primes.
class FormPrimos : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormPrimos(QWidget* parent = nullptr);
    ~FormPrimos() override;

    // The number of binary digits the question asks for, drawn at load (100 to 200).
    int LongitudObjetivo() const;

private:
    PaginaCuestionesPrimos* cuestiones_ = nullptr;
};
