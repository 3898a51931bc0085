/*
 * Collects the primes up to n batch by batch: AnadeLote appends the numbers 6k - 1 and 6k + 1, and
 * TachaLote removes the composites among them before the next batch starts. k and c pass from
 * batch to batch, and a false from sigue ends the sieve at once.
 */
#include "lessons/primes/CribaSeisK.h"

#include <algorithm>
#include <cmath>

void CribaSeisK::Criba(int64_t n, const Cede& cede, const Sigue& sigue) {
    elementos_.clear();
    if (n >= 2) elementos_.push_back(2);
    if (n >= 3) elementos_.push_back(3);
    if (n < 5) return;
    int64_t k = 1;
    int64_t c = 0;
    while (c <= n) {
        // Read before the batch is appended: it marks where the new numbers begin.
        const int64_t ultimo = elementos_.back();
        AnadeLote(n, k, c, cede);
        if (!TachaLote(n, ultimo, sigue)) return;
    }
}

void CribaSeisK::AnadeLote(int64_t n, int64_t& k, int64_t& c, const Cede& cede) {
    for (int vez = 0; vez < 1000; ++vez) {
        for (const int s : {-1, 1}) {
            c = 6 * k + s;
            if (c <= n) elementos_.push_back(c);
        }
        ++k;
        cede();
    }
}

// Positions count from 1 as in the lesson's description: position 3 holds 5, and the last
// element never sieves.
bool CribaSeisK::TachaLote(int64_t n, int64_t ultimoAnterior, const Sigue& sigue) {
    // Only the new batch can lose elements: everything up to ultimoAnterior is already prime.
    const size_t inicioLote =
        size_t(std::upper_bound(elementos_.begin(), elementos_.end(), ultimoAnterior) -
               elementos_.begin());
    for (size_t i = 3; i < elementos_.size(); ++i) {
        const int porcentaje = int(std::lround(double(elementos_.back()) * 100.0 / double(n)));
        if (!sigue(porcentaje)) return false;
        const int64_t p = elementos_[i - 1];
        int64_t m = (ultimoAnterior + p - 1) / p;
        // With p = 5 in the first batch, ultimoAnterior = 3 gives m = 1, raised to 5, so 25 goes
        // first; even m are skipped because AnadeLote appends no even number.
        if (m < 5) m = 5;
        if (m % 2 == 0) ++m;
        while (m * p <= elementos_.back()) {
            Quita(m * p, inicioLote);
            m += 2;
        }
    }
    return true;
}

void CribaSeisK::Quita(int64_t valor, size_t desde) {
    const auto inicio = elementos_.begin() + std::ptrdiff_t(std::min(desde, elementos_.size()));
    const auto it = std::lower_bound(inicio, elementos_.end(), valor);
    if (it != elementos_.end() && *it == valor) elementos_.erase(it);
}
