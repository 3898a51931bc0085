#pragma once
#include <atomic>
#include <memory>

#include "core/ColFactores.h"
#include "core/Moneda.h"

// Naive trial division by 2, 3, 5, 7, 9, … while the stop flag is clear (it runs as a job: a
// prime near the bound takes minutes). A stopped run returns the factors found so far;
// numbers below 2 give an empty list.
std::shared_ptr<ColFactores> FactorizaIngenuo(Moneda n, const std::atomic<bool>& parar);
