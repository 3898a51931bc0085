#pragma once
#include <cstdint>
#include <vector>

#include <QStringList>

// A random system of k congruences x ≡ r_i (mod m_i) with pairwise coprime moduli: 2k distinct
// primes of 3, 4, … 2k + 2 bits, the smallest paired with the largest, and remainders from 1
// to m_i − 1.
class SistemaTCR {
public:
    static constexpr int MaximoEcuaciones = 12;

    // k from 1 to MaximoEcuaciones.
    static SistemaTCR Propone(int k);

    int Ecuaciones() const { return int(modulos_.size()); }
    int64_t Modulo(int i) const { return modulos_[size_t(i)]; }
    int64_t Residuo(int i) const { return residuos_[size_t(i)]; }

private:
    std::vector<int64_t> modulos_;
    std::vector<int64_t> residuos_;
};
