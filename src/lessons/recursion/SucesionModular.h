#pragma once
#include <array>
#include <cstdint>

#include "core/Moneda.h"

// f(1), f(2) given and f(n) = α·f(n−1) + β·f(n−2) for n > 2, everything modulo m: the first
// 250 values, where the sequence turns periodic and the length of its period.
class SucesionModular {
public:
    static constexpr int Valores = 250;
    static constexpr int32_t NoCalculado = -1000;

    Moneda alfa, beta, f1, f2;

    // Stores the modulus and recomputes the values and the period; 0 leaves no sequence.
    void setModulo(int32_t m);
    int32_t Modulo() const { return m_; }

    // f(i) modulo m for i = 1 to 250, NoCalculado past the last value computed.
    int32_t Valor(int i) const { return valores_[i]; }
    int Ultimo() const { return ultimo_; }
    int InicioPeriodo() const { return inicio_; }
    int Periodo() const { return periodo_; }

    // Rows that start a period: (i − start) a multiple of the period, earlier ones included.
    bool MarcaPeriodo(int i) const;
    // 0 green before the period, then blue and yellow (1, 2) alternating every period.
    int ColorPunto(int i) const;

private:
    void CalculaValores(int32_t a, int32_t b);
    void BuscaPeriodo();

    int32_t m_ = 0;
    std::array<int32_t, Valores + 1> valores_{};
    int ultimo_ = 0;
    int inicio_ = 0;
    int periodo_ = 0;
};
