#pragma once
// Inside the library only: the primes below 2^16, found when the program is compiled (FLINT's
// table of them takes longer to make at run time than a small factorization).
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t kCuantosPrimosPequenos = 6542;

inline constexpr auto kPrimosPequenos = [] {
    std::array<uint32_t, kCuantosPrimosPequenos> primos{};
    std::array<bool, 65536> compuesto{};
    size_t k = 0;
    for (uint32_t i = 2; i < 65536; ++i) {
        if (compuesto[i]) continue;
        primos[k++] = i;
        for (uint64_t j = uint64_t(i) * i; j < 65536; j += i) compuesto[j] = true;
    }
    return primos;
}();
static_assert(kPrimosPequenos.back() == 65521);
