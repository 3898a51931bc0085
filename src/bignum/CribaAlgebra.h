#pragma once
// Inside the library only: the quadratic sieve's linear algebra over GF(2). Each relation is a
// row, the columns where its exponents are odd; a dependency is a set of rows whose sum is zero
// (every exponent of their product even).
#include <cstdint>
#include <vector>

// Rows given by their columns (each list sorted, columns below `columnas`). The dependencies
// found (each a sorted list of row indexes, never empty), up to 64 of them: once the system is
// shrunk, every row beyond the columns left gives about one (block Lanczos, which solves
// large systems, may find a few less).
std::vector<std::vector<uint32_t>> Dependencias(const std::vector<std::vector<uint32_t>>& filas,
                                                int columnas);
