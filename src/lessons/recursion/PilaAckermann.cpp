/*
 * Runs the recursion as a loop over a stack of frames, each resuming at the phase it was left in.
 * devuelto_ carries the result of the call just finished to the frame below, which reads it once
 * it is back on top. For Ack(1, 1), the calls (1, 0) and (0, 1) give 2, then (0, 2) gives 3.
 */
#include "lessons/recursion/PilaAckermann.h"

int32_t PilaAckermann::Calcula(int32_t x, int32_t y) {
    pila_.clear();
    pila_.push_back({x, y, Fase::Entrada});
    while (!pila_.empty()) {
        Marco& marco = pila_.back();
        switch (marco.fase) {
            case Fase::Entrada:
                if (Entra(marco)) Retorna(devuelto_);
                break;
            case Fase::TrasPrimera:
                if (marco.y == 0) {
                    ganchos_.guarda(marco.x, marco.y, devuelto_);
                    Retorna(devuelto_);
                } else {
                    // Ack(x, y) = Ack(x − 1, Ack(x, y − 1)): the inner value is now known.
                    marco.fase = Fase::TrasSegunda;
                    // The phase is set before this push because growing the vector can leave marco
                    // dangling.
                    pila_.push_back({marco.x - 1, devuelto_, Fase::Entrada});
                }
                break;
            case Fase::TrasSegunda:
                ganchos_.guarda(marco.x, marco.y, devuelto_);
                Retorna(devuelto_);
                break;
        }
    }
    return devuelto_;
}

bool PilaAckermann::Entra(Marco& marco) {
    devuelto_ = 0;
    if (ganchos_.parar()) return true;
    if (!ganchos_.entra(marco.x, marco.y)) return true;
    const int32_t memo = ganchos_.lee(marco.x, marco.y);
    // Ackermann values are at least 1, so a 0 stored by a stopped call reads as empty and is
    // computed again.
    if (memo >= 1) {
        devuelto_ = memo;
        return true;
    }
    if (marco.x == 0) {
        devuelto_ = marco.y + 1;
        ganchos_.guarda(marco.x, marco.y, devuelto_);
        return true;
    }
    marco.fase = Fase::TrasPrimera;
    const Marco hijo = marco.y == 0 ? Marco{marco.x - 1, 1, Fase::Entrada}
                                    : Marco{marco.x, marco.y - 1, Fase::Entrada};
    pila_.push_back(hijo);  // may move the frames: marco is not used after this
    return false;
}

void PilaAckermann::Retorna(int32_t valor) {
    pila_.pop_back();
    devuelto_ = valor;
}
