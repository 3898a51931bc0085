// The quadratic sieve's sieving of one polynomial's interval, and the split of its candidates.
#include "bignum/CribaTamiz.h"

#include <algorithm>
#include <cstring>

#include <flint/ulong_extras.h>
#include <type_traits>
#include <utility>

TamizCriba::TamizCriba(const BaseCriba& b, AlmacenRelaciones& almacen)
    : b_(b), almacen_(almacen), F_(b.F()) {
    criba_.resize(kBloque + 1);
    posiciones_.resize(kBloque);
    // desdeVeces_[v]: the first prime below the large ones that hits each root at most v times
    // (p ≥ L / v); desdeVeces_[0] is primerGrande.
    desdeVeces_[0] = b.primerGrande;
    for (int v = 1; v <= kVecesFijas; ++v) {
        const uint32_t minimo = (b.longitud + uint32_t(v) - 1) / uint32_t(v);
        desdeVeces_[v] = int(
            std::lower_bound(b.p.begin() + b.primerCribado, b.p.begin() + b.primerGrande, minimo) -
            b.p.begin());
    }
}

namespace {

// The positions of the bytes that reached 128, in `posiciones`; their number. 64 bytes at a
// time are tested at once, in whatever vector width the machine has (the compiler makes the
// ORs one or two vector instructions; the choice is made when the program loads).
__attribute__((target_clones("avx2", "default"))) uint32_t Candidatos(const uint8_t* criba,
                                                                      uint32_t largo,
                                                                      uint32_t* posiciones) {
    uint32_t n = 0;
    for (uint32_t w = 0; w < largo; w += 64) {
        uint64_t todos = 0;
        for (uint32_t i = 0; i < 64; i += 8) {
            uint64_t ocho;
            std::memcpy(&ocho, criba + w + i, sizeof ocho);
            todos |= ocho;
        }
        if (!(todos & 0x8080808080808080ULL)) continue;
        for (uint32_t k = w; k < w + 64; ++k)
            if (criba[k] & 0x80) posiciones[n++] = k;
    }
    return n;
}

}  // namespace

void TamizCriba::Criba(const PolinomioCriba& pol) {
    uint8_t* criba = criba_.data();
    const uint32_t largo = b_.longitud;
    std::memset(criba, b_.inicio, largo);
    const uint32_t* p = b_.p.data();
    const uint8_t* logp = b_.logp.data();
    const uint32_t* s1 = pol.Raiz1().data();
    const uint32_t* s2 = pol.Raiz2().data();
    const uint8_t* salta = pol.Salta().data();
    for (int k = b_.primerCribado; k < desdeVeces_[kVecesFijas]; ++k) {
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
    // Longer primes hit each root a known number of times at most: that many adds, the
    // misses on the spare byte past the end, and no branch to mispredict.
    const auto fijas = [&](auto veces, int desde, int hasta) {
        for (int k = desde; k < hasta; ++k) {
            if (salta[k]) continue;
            const uint32_t q = p[k];
            const uint8_t lg = logp[k];
            const uint32_t j1 = s1[k], j2 = s2[k];
            for (uint32_t t = 0; t < uint32_t(veces); ++t) {
                criba[std::min(j1 + t * q, largo)] += lg;
                criba[std::min(j2 + t * q, largo)] += lg;
            }
        }
    };
    [&]<int... v>(std::integer_sequence<int, v...>) {
        (fijas(std::integral_constant<int, kVecesFijas - v>(), desdeVeces_[kVecesFijas - v],
               desdeVeces_[kVecesFijas - v - 1]),
         ...);
    }
    (std::make_integer_sequence<int, kVecesFijas>());
    // The large primes where they hit, as their roots moved.
    const uint32_t* golpes = pol.Golpes();
    const size_t nGolpes = pol.CuantosGolpes();
    for (size_t i = 0; i < nGolpes; ++i)
        criba[golpes[i] & PolinomioCriba::kMascaraPosicion] +=
            logp[golpes[i] >> PolinomioCriba::kBitsPosicion];
    // The interval's length is a multiple of 64 bytes.
    const uint32_t n = Candidatos(criba, largo, posiciones_.data());
    for (uint32_t i = 0; i < n; ++i) Candidato(pol, posiciones_[i]);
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
    for (int i = b_.primerCribado; i < b_.primerGrande; ++i) {
        const uint32_t p = b_.p[size_t(i)];
        if (salta[i]) {
            Divide(i, valor);
            continue;
        }
        // p divides the value when j is one of its roots modulo p.
        const uint32_t inv = b_.inverso[size_t(i)], tope = b_.cociente[size_t(i)];
        if ((j + p - s1[i]) * inv <= tope || (j + p - s2[i]) * inv <= tope) Divide(i, valor);
    }
    // A large prime divides the value when it hit position j.
    const uint32_t* golpes = pol.Golpes();
    const size_t nGolpes = pol.CuantosGolpes();
    for (size_t g = 0; g < nGolpes; ++g)
        if ((golpes[g] & PolinomioCriba::kMascaraPosicion) == j)
            Divide(int(golpes[g] >> PolinomioCriba::kBitsPosicion), valor);
    const bool completa = fmpz_is_one(valor);
    if (!completa && !fmpz_abs_fits_ui(valor)) return;
    // What is left has no prime of the base: one large prime, or two when it is composite and
    // below the square of the bound.
    const ulong resto = completa ? 1 : fmpz_get_ui(valor);
    ulong q1 = resto, q2 = 1;
    if (!completa && resto >= b_.grande) {
        if (!b_.dosGrandes || resto >= b_.grande2 || n_is_probabprime(resto)) return;
        n_factor_t f;
        n_factor_init(&f);
        n_factor(&f, resto, 0);
        const bool dos =
            (f.num == 2 && f.exp[0] == 1 && f.exp[1] == 1) || (f.num == 1 && f.exp[0] == 2);
        if (!dos) return;
        q1 = f.p[0];
        q2 = f.num == 2 ? f.p[1] : f.p[0];
        if (q1 >= b_.grande || q2 >= b_.grande) return;
    }
    Relacion rel;
    fmpz_mod(rel.y, y, b_.n);
    rel.factores = factores_;
    if (completa) return almacen_.Completa(std::move(rel));
    almacen_.Parcial(std::move(rel), q1, q2, b_.n);
}
