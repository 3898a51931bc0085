#pragma once
#include <memory>

#include "core/Coleccion.h"
#include "core/Moneda.h"
#include "core/clsFactorPrimo.h"

// The ordered factors of one factorization, one record per distinct prime, kept under the
// key "P" followed by the prime's digits.
class ColFactores {
public:
    // Adds a prime: an existing record's exponent grows by one, otherwise a new record with
    // the given exponent is appended. Returns the record.
    std::shared_ptr<clsFactorPrimo> Add(Moneda Primo, int exponente);
    std::shared_ptr<clsFactorPrimo> Item(int posicion) const { return lista_.Item(posicion); }
    std::shared_ptr<clsFactorPrimo> Item(const QString& clave) const { return lista_.Item(clave); }
    int Count() const { return lista_.Count(); }
    void Remove(int posicion) { lista_.Remove(posicion); }
    void Remove(const QString& clave) { lista_.Remove(clave); }
    auto begin() const { return lista_.begin(); }
    auto end() const { return lista_.end(); }

    static QString Clave(Moneda Primo);

private:
    Coleccion<clsFactorPrimo> lista_;
};
