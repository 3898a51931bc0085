#pragma once
// Inside the library only: the primes below 2^16, found when the program is compiled (FLINT's
// table of them takes longer to make at run time than a small factorization).
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kCuantosPrimosPequenos = 6542;

inline constexpr auto kPrimosPequenos = [] {
    // Odd numbers only (compuesto[k] stands for 2k + 1), struck out by the odd primes below 256
    // alone, since every composite below 2^16 has a factor there. Lean enough that every
    // compiler evaluates it within its default limit of constant-evaluation steps.
    bool compuesto[32768] = {};
    for (uint32_t k = 1; k < 128; ++k)
        if (!compuesto[k])
            for (uint32_t j = 2 * k * (k + 1); j < 32768; j += 2 * k + 1) compuesto[j] = true;
    std::array<uint32_t, kCuantosPrimosPequenos> primos{};
    primos[0] = 2;
    size_t n = 1;
    for (uint32_t k = 1; k < 32768; ++k)
        if (!compuesto[k]) primos[n++] = 2 * k + 1;
    return primos;
}();
static_assert(kPrimosPequenos.back() == 65521);
