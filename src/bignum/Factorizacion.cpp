#include "bignum/Factorizacion.h"

#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>

#include "bignum/Enteros.h"

// Provisional engine: FLINT's own factorization, no budget yet.
Factorizacion FactorizaEntero(const std::string& n, double, const std::atomic<bool>*) {
    Factorizacion r;
    Z z;
    if (!LeeEntero(n, z)) return r;
    fmpz_abs(z, z);
    if (fmpz_cmp_ui(z, 2) < 0) return r;
    fmpz_factor_t f;
    fmpz_factor_init(f);
    fmpz_factor(f, z);
    for (slong i = 0; i < f->num; ++i)
        r.factores.emplace_back(Z(f->p + i).str(), uint64_t(f->exp[i]));
    fmpz_factor_clear(f);
    return r;
}

void FijaProgramaCriba(const std::string&) {}

int EjecutaCribaHija(int, char**) { return 1; }
