#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Ackermann's function by memoised recursion, the recursion kept on an explicit stack so that
// no input can overflow the thread's stack: the calls, the memo reads and writes and the
// hooks run in the order of the plain recursive definition.
class PilaAckermann {
public:
    struct Ganchos {
        // Checked on entering every call; true makes it return 0 at once.
        std::function<bool()> parar;
        // Entering call (x, y) before its memo is read: grow the memo, refuse (false, after
        // which the call returns 0), show the call and let pending events run.
        std::function<bool(int32_t x, int32_t y)> entra;
        // The memoised value, or 0 when not computed.
        std::function<int32_t(int32_t x, int32_t y)> lee;
        std::function<void(int32_t x, int32_t y, int32_t valor)> guarda;
    };

    explicit PilaAckermann(Ganchos ganchos) : ganchos_(std::move(ganchos)) {}

    // Ack(x, y), or 0 when stopped or refused (the calls pending then store 0).
    int32_t Calcula(int32_t x, int32_t y);

private:
    enum class Fase { Entrada, TrasPrimera, TrasSegunda };
    struct Marco {
        int32_t x;
        int32_t y;
        Fase fase;
    };

    // Runs the entry steps of the frame on top; true when it returned a value in devuelto_.
    bool Entra(Marco& marco);
    void Retorna(int32_t valor);

    Ganchos ganchos_;
    std::vector<Marco> pila_;
    int32_t devuelto_ = 0;
};
