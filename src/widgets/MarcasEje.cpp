/*
 * Picks round tick values for the span between two numbers and turns a value into text.
 * CalculaMarcas settles the step first, then the decimals and the multiples; the decimals it
 * returns are what TextoMarca needs with each value, so that the numbers of one axis look alike.
 */
#include "widgets/MarcasEje.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QLocale>

#include "core/Formato.h"

namespace {

// Past this the numbers would be longer than any axis can hold, and int64 would not take them.
constexpr double kMayorMarca = 1e15;

}  // namespace

MarcasEje CalculaMarcas(double desde, double hasta, int partes, double pasoMinimo) {
    MarcasEje marcas;
    const double bajo = std::min(desde, hasta);
    const double alto = std::max(desde, hasta);
    // Leaves before the logarithm below, which has no finite result for a span of zero. A NaN in
    // either argument ends here too.
    if (!std::isfinite(bajo) || !std::isfinite(alto) || !(alto > bajo)) return marcas;
    if (std::max(std::fabs(bajo), std::fabs(alto)) > kMayorMarca) return marcas;
    const double bruto = (alto - bajo) / std::max(partes, 1);
    int potencia = int(std::floor(std::log10(bruto)));
    const double base = std::pow(10.0, potencia);
    const double normal = bruto / base;  // from 1 to 10
    double paso = base * (normal <= 1 ? 1 : normal <= 2 ? 2 : normal <= 5 ? 5 : 10);
    // Rounding up to 10 reaches the next power: 0.07 has potencia -2 and normal 7, so the step is
    // 0.1 and needs one decimal, not two.
    if (normal > 5) ++potencia;
    if (pasoMinimo > 0 && paso < pasoMinimo) {
        paso = pasoMinimo;
        potencia = int(std::floor(std::log10(pasoMinimo)));
    }
    marcas.paso = paso;
    marcas.decimales = std::max(0, -potencia);
    // The tolerance saves marks at the ends: 0.3 / 0.1 comes out just under 3 in binary, and a
    // bare floor would lose the last one.
    const double primero = std::ceil(bajo / paso - 1e-9);
    const double ultimo = std::floor(alto / paso + 1e-9);
    for (double k = primero; k <= ultimo; ++k) {
        const double valor = k * paso;
        marcas.valores.push_back(valor == 0 ? 0.0 : valor);  // no "-0"
    }
    return marcas;
}

QString TextoMarca(double valor, int decimales) {
    if (decimales <= 0)
        return Formato(int64_t(std::llround(valor)), QStringLiteral("#,###,###,##0"));
    const double escala = std::pow(10.0, decimales);
    // Rounds before splitting so that a carry reaches the whole part: 1.96 with one decimal gives
    // 20, hence 2 and 0.
    const int64_t entero = std::llround(std::fabs(valor) * escala);
    const auto parteEntera = int64_t(entero / int64_t(escala));
    const auto fraccion = int64_t(entero % int64_t(escala));
    QString texto = Formato(parteEntera, QStringLiteral("#,###,###,##0")) +
                    QLocale().decimalPoint() +
                    QStringLiteral("%1").arg(fraccion, decimales, 10, QLatin1Char('0'));
    // A value that rounds to zero, such as -0.04 with one decimal, gets no sign.
    if (valor < 0 && entero != 0) texto.prepend(u'-');
    return texto;
}
