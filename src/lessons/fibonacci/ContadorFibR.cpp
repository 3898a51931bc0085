/*
 * Computes F(n) by plain double recursion from Ejecuta, which answers 0 without recursing when n
 * is below 1.
 */
#include "lessons/fibonacci/ContadorFibR.h"

#include <algorithm>

ContadorFibR::ContadorFibR(int n, const std::atomic<bool>& detener,
                           std::function<void(const ContadorFibR&)> cede)
    : detener_(detener),
      cede_(std::move(cede)),
      cuentas_{n, std::vector<int32_t>(std::max(n, 0) + 1, 0)} {}

int32_t ContadorFibR::Ejecuta() {
    return cuentas_.n >= 1 ? FibR(cuentas_.n) : 0;
}

int32_t ContadorFibR::FibR(int x) {
    if (detener_.load(std::memory_order_relaxed)) return 0;
    ++cuentas_.fibC[x];
    if (++cuentas_.llamadas % LlamadasPorCesion == 0 && cede_) cede_(*this);
    if (x == 1) return 1;
    // FibR(2) goes on to FibR(1) alone, so no call reaches x = 0.
    if (x == 2) return FibR(1);
    const int32_t anterior = FibR(x - 1);
    return anterior + FibR(x - 2);
}
