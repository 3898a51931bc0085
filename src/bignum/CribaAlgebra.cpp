// The quadratic sieve's linear algebra: the system shrunk on its sparse rows, then solved by
// elimination.
#include "bignum/CribaAlgebra.h"

#include <algorithm>

#include <flint/flint.h>
#include <flint/qsieve.h>
#include <iterator>

namespace {

// Relations beyond the columns left, so that the system has dependencies to spare.
constexpr int kSobrantes = 64;
// From this many columns left on, block Lanczos instead of the elimination: its time grows
// with the square of the system's size, not the cube.
constexpr int kColumnasLanczos = 1000;

// A row of the system: the columns (primes) where its exponents are odd, and the relations
// whose product it is; both sorted.
struct Fila {
    std::vector<uint32_t> columnas, origen;
};

void DiferenciaSimetrica(std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    std::vector<uint32_t> r;
    r.reserve(a.size() + b.size());
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(r));
    a.swap(r);
}

// Shrinks the system before the dense elimination: a row with a prime of its own can be in no
// dependency and goes; a prime found in a few rows (up to 16) is removed by adding the
// lightest of them into the others. Each step takes one row and at least one column out, so
// the excess of rows over columns stays. The lists of rows per column are rebuilt on every
// pass: a list is exact for every column that no pivot row of the pass contained.
void Reduce(std::vector<Fila>& filas, std::vector<uint8_t>& viva, int F) {
    constexpr size_t kFusion = 16;
    for (bool cambio = true; cambio;) {
        cambio = false;
        std::vector<std::vector<int>> lista(static_cast<size_t>(F));
        std::vector<int> peso(static_cast<size_t>(F), 0);
        for (size_t r = 0; r < filas.size(); ++r)
            if (viva[r])
                for (const uint32_t c : filas[r].columnas) ++peso[c];
        for (size_t r = 0; r < filas.size(); ++r)
            if (viva[r])
                for (const uint32_t c : filas[r].columnas)
                    if (size_t(peso[c]) <= kFusion) lista[c].push_back(int(r));
        // A column that was in a pivot row may have reached rows missing from its list.
        std::vector<uint8_t> tocada(static_cast<size_t>(F), 0);
        std::vector<int> filasDe;
        for (int c = 0; c < F; ++c) {
            if (tocada[size_t(c)]) continue;
            filasDe.clear();
            for (const int r : lista[size_t(c)])
                if (viva[size_t(r)] &&
                    std::binary_search(filas[size_t(r)].columnas.begin(),
                                       filas[size_t(r)].columnas.end(), uint32_t(c)))
                    filasDe.push_back(r);
            if (filasDe.empty() || filasDe.size() > kFusion) continue;
            cambio = true;
            const int pivote = *std::min_element(filasDe.begin(), filasDe.end(), [&](int x, int y) {
                return filas[size_t(x)].columnas.size() < filas[size_t(y)].columnas.size();
            });
            if (filasDe.size() > 1)
                for (const uint32_t k : filas[size_t(pivote)].columnas) tocada[k] = 1;
            for (const int r : filasDe) {
                if (r == pivote) continue;
                DiferenciaSimetrica(filas[size_t(r)].columnas, filas[size_t(pivote)].columnas);
                DiferenciaSimetrica(filas[size_t(r)].origen, filas[size_t(pivote)].origen);
            }
            viva[size_t(pivote)] = 0;
        }
    }
}

// Block Lanczos (FLINT's, the one its own sieve uses) on what is left: the rows are its
// columns, each the list of its (renumbered) columns. Up to 64 dependencies, none when it
// fails.
std::vector<std::vector<uint32_t>> Lanczos(const std::vector<Fila>& todas,
                                           const std::vector<int>& filas,
                                           const std::vector<int>& columna, int C) {
    const slong Rv = slong(filas.size());
    std::vector<la_col_t> B(static_cast<size_t>(Rv));
    for (slong i = 0; i < Rv; ++i) {
        const std::vector<uint32_t>& columnas = todas[size_t(filas[size_t(i)])].columnas;
        B[size_t(i)].weight = slong(columnas.size());
        B[size_t(i)].orig = i;
        B[size_t(i)].data =
            static_cast<slong*>(flint_malloc(std::max<size_t>(1, columnas.size()) * sizeof(slong)));
        for (size_t k = 0; k < columnas.size(); ++k) B[size_t(i)].data[k] = columna[columnas[k]];
    }
    flint_rand_t azar;
    flint_randinit(azar);
    uint64_t* nulos = block_lanczos(azar, C, 0, Rv, B.data());
    flint_randclear(azar);
    for (la_col_t& columnaB : B) flint_free(columnaB.data);
    std::vector<std::vector<uint32_t>> dependencias;
    if (!nulos) return dependencias;
    for (int l = 0; l < 64; ++l) {
        std::vector<uint32_t> usadas;
        for (slong i = 0; i < Rv; ++i)
            if (nulos[i] >> l & 1)
                DiferenciaSimetrica(usadas, todas[size_t(filas[size_t(i)])].origen);
        if (!usadas.empty()) dependencias.push_back(std::move(usadas));
    }
    flint_free(nulos);
    return dependencias;
}

// Gaussian elimination on what is left (a small system), each row carrying the set of original rows
// it sums.
std::vector<std::vector<uint32_t>> Elimina(const std::vector<Fila>& todas,
                                           const std::vector<uint8_t>& viva, int F) {
    const int R = int(todas.size());
    std::vector<int> columna(size_t(F), -1);
    int C = 0;
    for (int r = 0; r < R; ++r)
        if (viva[size_t(r)])
            for (const uint32_t f : todas[size_t(r)].columnas)
                if (columna[f] < 0) columna[f] = 0;
    for (int f = 0; f < F; ++f)
        if (columna[size_t(f)] == 0) columna[size_t(f)] = C++;
    std::vector<int> filas;
    for (int r = 0; r < R && int(filas.size()) < C + kSobrantes; ++r)
        if (viva[size_t(r)]) filas.push_back(r);
    const int Rv = int(filas.size());
    if (Rv <= C) return {};
    if (C >= kColumnasLanczos)
        if (auto d = Lanczos(todas, filas, columna, C); !d.empty()) return d;

    const int wm = (C + 63) / 64, wi = (Rv + 63) / 64, w = wm + wi;
    std::vector<uint64_t> m(size_t(Rv) * size_t(w), 0);
    for (int i = 0; i < Rv; ++i) {
        uint64_t* fila = &m[size_t(i) * size_t(w)];
        for (const uint32_t f : todas[size_t(filas[size_t(i)])].columnas) {
            const int c = columna[f];
            fila[c / 64] |= uint64_t(1) << (c % 64);
        }
        fila[wm + i / 64] |= uint64_t(1) << (i % 64);
    }
    int rango = 0;
    for (int c = 0; c < C && rango < Rv; ++c) {
        const int wc = c / 64;
        const uint64_t bit = uint64_t(1) << (c % 64);
        int piv = rango;
        while (piv < Rv && !(m[size_t(piv) * size_t(w) + size_t(wc)] & bit)) ++piv;
        if (piv == Rv) continue;
        uint64_t* pf = &m[size_t(rango) * size_t(w)];
        if (piv != rango) std::swap_ranges(pf, pf + w, &m[size_t(piv) * size_t(w)]);
        for (int r = rango + 1; r < Rv; ++r) {
            uint64_t* fila = &m[size_t(r) * size_t(w)];
            if (!(fila[wc] & bit)) continue;
            for (int k = wc; k < w; ++k) fila[k] ^= pf[k];
        }
        ++rango;
    }
    std::vector<std::vector<uint32_t>> dependencias;
    for (int r = rango; r < Rv; ++r) {
        const uint64_t* fila = &m[size_t(r) * size_t(w)];
        std::vector<uint32_t> usadas;
        for (int i = 0; i < Rv; ++i)
            if (fila[wm + i / 64] >> (i % 64) & 1)
                DiferenciaSimetrica(usadas, todas[size_t(filas[size_t(i)])].origen);
        if (!usadas.empty()) dependencias.push_back(std::move(usadas));
    }
    return dependencias;
}

}  // namespace

std::vector<std::vector<uint32_t>> Dependencias(const std::vector<std::vector<uint32_t>>& filas,
                                                int columnas) {
    std::vector<Fila> todas(filas.size());
    for (size_t r = 0; r < filas.size(); ++r) todas[r] = {filas[r], {uint32_t(r)}};
    std::vector<uint8_t> viva(filas.size(), 1);
    Reduce(todas, viva, columnas);
    return Elimina(todas, viva, columnas);
}
