#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// The doubly recursive Fibonacci function, counting every call FibR(x) in FibC(x). It runs on
// a job's worker and reads the job's stop flag before each call (a stopped run unwinds at once,
// every pending call returning 0 uncounted); every so many calls it hands its counts to `cede`,
// so the window can show them while millions of calls go on.
class ContadorFibR {
public:
    static constexpr int64_t LlamadasPorCesion = 1024;

    // What a run counted.
    struct Cuentas {
        int n = 0;
        // FibC(x) for x = 1..n (index 0 unused).
        std::vector<int32_t> fibC;
        int64_t llamadas = 0;
    };

    ContadorFibR(int n, const std::atomic<bool>& detener,
                 std::function<void(const ContadorFibR&)> cede = {});

    // Runs FibR(n); after a stop the result is only the sum of what was reached.
    int32_t Ejecuta();

    int N() const { return cuentas_.n; }
    const std::vector<int32_t>& FibC() const { return cuentas_.fibC; }
    int64_t Llamadas() const { return cuentas_.llamadas; }
    const Cuentas& Hechas() const { return cuentas_; }

private:
    int32_t FibR(int x);

    const std::atomic<bool>& detener_;
    std::function<void(const ContadorFibR&)> cede_;
    Cuentas cuentas_;
};
