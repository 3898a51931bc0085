#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// The doubly recursive Fibonacci function, counting every call FibR(x) in FibC(x). It reads the
// stop request before each call (a stopped run unwinds at once, every pending call returning 0
// uncounted) and hands control back every so many calls, so the window can show the counts and
// serve its events while millions of calls go on.
class ContadorFibR {
public:
    static constexpr int64_t LlamadasPorCesion = 1024;

    ContadorFibR(int n, const bool& detener, std::function<void()> cede = {});

    // Runs FibR(n); after a stop the result is only the sum of what was reached.
    int32_t Ejecuta();

    int N() const { return n_; }
    // FibC(x) for x = 1..n (index 0 unused).
    const std::vector<int32_t>& FibC() const { return fibC_; }
    int64_t Llamadas() const { return llamadas_; }

private:
    int32_t FibR(int x);

    int n_;
    const bool& detener_;
    std::function<void()> cede_;
    std::vector<int32_t> fibC_;
    int64_t llamadas_ = 0;
};
