#pragma once
#include <memory>

#include "core/ColFactores.h"
#include "core/Moneda.h"

// Naive trial division by 2, 3, 5, 7, 9, … while the stop flag is clear. Pending events run
// every `cadaCuantos` divisors (DoEvents itself yields at most every few milliseconds, so this
// only spares the clock reads of a half-billion-divisor run). A stopped run returns the factors
// found so far; numbers below 2 give an empty list.
std::shared_ptr<ColFactores> FactorizaIngenuo(Moneda n, const bool& parar, int cadaCuantos = 64);
