/*
 * Computes a two-term recurrence modulo m and finds where it starts to repeat. setModulo drives
 * it: the values come first, then the period search, which reads only the rows up to ultimo_. A
 * period of 0 means that no repeat was found, and MarcaPeriodo and ColorPunto test for it before
 * dividing.
 */
#include "lessons/recursion/SucesionModular.h"

#include <QHash>
#include <QString>

#include "core/ErrorDesbordamiento.h"
#include "shell/ModGlobal.h"

namespace {

int32_t Reduce(Moneda v, int32_t m) {
    return int32_t(ModMoneda(v, Moneda(m)).ParteEntera());
}

// The classic 32-bit step: a product or the sum that leaves the range ends the values.
int32_t Paso(int32_t a, int32_t b, int32_t anterior, int32_t penultimo, int32_t m) {
    int32_t p, q, s;
    if (__builtin_mul_overflow(a, anterior, &p) || __builtin_mul_overflow(b, penultimo, &q) ||
        __builtin_add_overflow(p, q, &s))
        throw ErrorDesbordamiento("recurrencia fuera de 32 bits");
    return Reduce(Moneda(s), m);
}

}  // namespace

void SucesionModular::setModulo(int32_t m) {
    m_ = m;
    periodo_ = 0;
    inicio_ = 0;
    if (m == 0) return;
    CalculaValores(Reduce(alfa, m), Reduce(beta, m));
    BuscaPeriodo();
}

void SucesionModular::CalculaValores(int32_t a, int32_t b) {
    valores_.fill(NoCalculado);
    valores_[1] = Reduce(f1, m_);
    valores_[2] = Reduce(f2, m_);
    ultimo_ = 2;
    try {
        for (int i = 3; i <= Valores; ++i) {
            valores_[i] = Paso(a, b, valores_[i - 1], valores_[i - 2], m_);
            // Advances only after the value is stored, so an overflow in Paso leaves ultimo_ at
            // the last computed row and the rest at NoCalculado.
            ultimo_ = i;
        }
    } catch (const ErrorDesbordamiento&) {
    }
}

void SucesionModular::BuscaPeriodo() {
    // Each value depends only on the two before it, so the first pair seen twice starts the cycle.
    QHash<QString, int> vistos;
    // With α = β = f(1) = f(2) = 1 and m = 2 the values run 1, 1, 0, 1, 1: the pair of row 1
    // returns at row 4, so the start is 1 and the period 3.
    for (int i = 1; i <= ultimo_ - 1; ++i) {
        const QString clave =
            QString::number(valores_[i]) + u' ' + QString::number(valores_[i + 1]);
        const auto j = vistos.constFind(clave);
        if (j != vistos.constEnd()) {
            inicio_ = *j;
            periodo_ = i - *j;
            return;
        }
        vistos.insert(clave, i);
    }
}

bool SucesionModular::MarcaPeriodo(int i) const {
    return periodo_ != 0 && ModMoneda(Moneda(i - inicio_), Moneda(periodo_)) == Moneda(0);
}

int SucesionModular::ColorPunto(int i) const {
    if (i < inicio_) return 0;
    if (periodo_ <= 0) return 1;
    return (i / periodo_) % 2 + 1;
}
