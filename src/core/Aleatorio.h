#pragma once
#include <cstdint>

// The program's one uniform generator of single-precision values in [0, 1).
float Rnd();
// Reseeds from the clock, as the lessons do before a draw. Ignored while a test seed is fixed.
void Randomize();
// Fixes the seed for tests: the sequence becomes repeatable and Randomize() stops reseeding.
void FijaSemillaAleatoria(uint32_t semilla);
// Returns to clock seeding.
void LiberaSemillaAleatoria();
// Integer draw: the integer part of Rnd() × rango + base.
int64_t EnteroAzar(int64_t rango, int64_t base);
