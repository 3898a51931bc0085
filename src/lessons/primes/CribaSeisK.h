#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// The lesson's own sieve of Eratosthenes, segmented over the numbers 6k ± 1: batches of 2000
// candidates are appended, then crossed out by every smaller element, starting at the first odd
// multiple not below the previous batch's largest element. The list stays ascending, so a
// number is removed by value with a binary search inside the last batch.
class CribaSeisK {
public:
    // Called once per candidate pair (to let events run).
    using Cede = std::function<void()>;
    // Called once per sieving prime with the progress in percent; false stops the sieve.
    using Sigue = std::function<bool(int porcentaje)>;

    // Fills the list with the primes not above n (composites of the batch under way may stay
    // when stopped early).
    void Criba(int64_t n, const Cede& cede, const Sigue& sigue);

    const std::vector<int64_t>& Elementos() const { return elementos_; }
    void Vacia() { elementos_.clear(); }

private:
    void AnadeLote(int64_t n, int64_t& k, int64_t& c, const Cede& cede);
    bool TachaLote(int64_t n, int64_t ultimoAnterior, const Sigue& sigue);
    void Quita(int64_t valor, size_t desde);

    std::vector<int64_t> elementos_;
};
