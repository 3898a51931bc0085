#include "lessons/fibonacci/SerieFibonacci.h"

#include <cmath>

#include "bignum/ModBigNum.h"
#include "core/ErrorDesbordamiento.h"
#include "shell/ModGlobal.h"

std::vector<Moneda> CalculaFibonacci(int n) {
    std::vector<Moneda> fib(std::max(n, 2) + 1, Moneda(0));
    fib[1] = fib[2] = Moneda(1);
    for (int i = 3; i <= n; ++i) fib[i] = fib[i - 1] + fib[i - 2];
    return fib;
}

int32_t ValorExponencial(double a, double b, double t) {
    try {
        // 0 · ∞ is no number at all; Redondea refuses it with the rest.
        return Redondea(a * std::exp(b * t));
    } catch (const ErrorDesbordamiento&) {
        return 0;
    }
}

std::optional<double> DecimalDeResultado(const QString& resultado) {
    if (resultado.isEmpty() || resultado == kError) return std::nullopt;
    // ADecimal always writes a decimal comma, whatever the locale.
    QString decimal = ADecimal(resultado);
    if (decimal == kError) return std::nullopt;
    decimal.replace(u',', u'.');
    bool ok = false;
    const double valor = decimal.toDouble(&ok);
    if (!ok || !std::isfinite(valor)) return std::nullopt;
    return valor;
}
