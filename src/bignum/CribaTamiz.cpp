// The quadratic sieve's sieving of one polynomial's interval, and the split of its candidates.
#include "bignum/CribaTamiz.h"

#include <algorithm>
#include <cstring>

TamizCriba::TamizCriba(const BaseCriba& b, AlmacenRelaciones& almacen)
    : b_(b), almacen_(almacen), F_(b.F()) {
    criba_.resize(kBloque + 1);
}

void TamizCriba::Criba(const PolinomioCriba& pol) {
    uint8_t* criba = criba_.data();
    const uint32_t largo = b_.longitud;
    std::memset(criba, b_.inicio, largo);
    const uint32_t* p = b_.p.data();
    const uint8_t* logp = b_.logp.data();
    const uint32_t* s1 = pol.Raiz1().data();
    const uint32_t* s2 = pol.Raiz2().data();
    const uint8_t* salta = pol.Salta().data();
    for (int k = b_.primerCribado; k < b_.primerGrande; ++k) {
        if (salta[k]) continue;
        const uint32_t q = p[k];
        const uint8_t lg = logp[k];
        uint32_t j1 = s1[k], j2 = s2[k];
        if (j1 > j2) std::swap(j1, j2);
        while (j2 < largo) {
            criba[j1] += lg;
            criba[j2] += lg;
            j1 += q;
            j2 += q;
        }
        if (j1 < largo) criba[j1] += lg;
    }
    for (int k = b_.primerGrande; k < F_; ++k) {
        // The primes of A have both roots beyond the block (p - 1).
        const uint8_t lg = logp[k];
        criba[std::min(s1[k], largo)] += lg;
        criba[std::min(s2[k], largo)] += lg;
    }
    for (uint32_t w = 0; w < largo / 8; ++w) {
        uint64_t ocho;
        std::memcpy(&ocho, criba + 8 * w, sizeof ocho);
        if (!(ocho & 0x8080808080808080ULL)) continue;
        for (int k = 0; k < 8; ++k)
            if (criba[8 * w + k] & 0x80) Candidato(pol, 8 * w + uint32_t(k));
    }
}

void TamizCriba::Divide(int i, Z& valor) {
    const uint32_t p = b_.p[size_t(i)];
    while (ModP(valor, p, b_.preinv[size_t(i)]) == 0) {
        fmpz_divexact_ui(valor, valor, p);
        factores_.push_back(uint32_t(i));
    }
}

// Sieve position j: splits the value over the base, if it does, into a relation.
void TamizCriba::Candidato(const PolinomioCriba& pol, uint32_t j) {
    const slong x = slong(j) - b_.M;
    Z& y = y_;
    Z& valor = valor_;
    // y = Ax + B, and the value A x^2 + 2Bx + C = (y + B) x + C.
    fmpz_mul_si(y, pol.A(), x);
    fmpz_add(y, y, pol.B());
    fmpz_add(valor, y, pol.B());
    fmpz_mul_si(valor, valor, x);
    fmpz_add(valor, valor, pol.C());
    factores_.clear();
    if (fmpz_sgn(valor) < 0) {
        factores_.push_back(0);
        fmpz_neg(valor, valor);
    }
    if (fmpz_is_zero(valor)) return;
    for (const int i : pol.PrimosDeA()) factores_.push_back(uint32_t(i));
    if (const ulong v = fmpz_val2(valor); v > 0) {
        fmpz_tdiv_q_2exp(valor, valor, v);
        factores_.insert(factores_.end(), v, 1u);
    }
    for (int i = 2; i < b_.primerCribado; ++i) Divide(i, valor);
    const uint32_t* s1 = pol.Raiz1().data();
    const uint32_t* s2 = pol.Raiz2().data();
    const uint8_t* salta = pol.Salta().data();
    for (int i = b_.primerCribado; i < F_; ++i) {
        const uint32_t p = b_.p[size_t(i)];
        if (salta[i]) {
            Divide(i, valor);
            continue;
        }
        // p divides the value when j is one of its roots modulo p.
        const uint32_t inv = b_.inverso[size_t(i)], tope = b_.cociente[size_t(i)];
        if ((j + p - s1[i]) * inv <= tope || (j + p - s2[i]) * inv <= tope) {
            Divide(i, valor);
            if (fmpz_is_one(valor)) break;
        }
    }
    const bool completa = fmpz_is_one(valor);
    if (!completa && !(fmpz_abs_fits_ui(valor) && fmpz_get_ui(valor) < b_.grande)) return;
    Relacion rel;
    fmpz_mod(rel.y, y, b_.n);
    rel.factores = factores_;
    if (completa) return almacen_.Completa(std::move(rel));
    rel.grande = fmpz_get_ui(valor);
    almacen_.Parcial(std::move(rel), b_.n);
}
