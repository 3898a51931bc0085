#pragma once
#include <memory>

#include "core/Moneda.h"

class ColFactores;

// One prime factor of a factorization: the prime and its multiplicity.
class clsFactorPrimo {
public:
    Moneda Primo;
    int exponente = 0;

    // The list the record belongs to; reading it while unset creates and keeps a new empty
    // list (nothing else in the program relies on it).
    std::shared_ptr<::ColFactores> ColFactores();
    void SetColFactores(std::shared_ptr<::ColFactores> lista) { lista_ = std::move(lista); }

private:
    std::shared_ptr<::ColFactores> lista_;
};
