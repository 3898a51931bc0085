/*
 * Runs the recursion, tallying each call by its argument.
 */
#include "lessons/fibonacci/ContadorFibR.h"

ContadorFibR::ContadorFibR(int n, const bool& detener, std::function<void()> cede)
    : n_(n), detener_(detener), cede_(std::move(cede)), fibC_(std::max(n, 0) + 1, 0) {}

int32_t ContadorFibR::Ejecuta() {
    return n_ >= 1 ? FibR(n_) : 0;
}

int32_t ContadorFibR::FibR(int x) {
    if (detener_) return 0;
    ++fibC_[x];
    if (++llamadas_ % LlamadasPorCesion == 0 && cede_) cede_();
    if (x == 1) return 1;
    // A single call here keeps FibR(0) from ever running; n = 4 counts 3, 2, 1, 1 for x = 1 to 4.
    if (x == 2) return FibR(1);
    const int32_t anterior = FibR(x - 1);
    return anterior + FibR(x - 2);
}
