#include "lessons/euclid/TablaEuclides.h"

#include <QLocale>

namespace {

using Entero = TablaEuclides::Entero;

QString Cifras(Entero valor) {
    const bool negativo = valor < 0;
    QString cifras;
    do {
        const int cifra = int(valor % 10);
        cifras.prepend(QChar(u'0' + (cifra < 0 ? -cifra : cifra)));
        valor /= 10;
    } while (valor != 0);
    return negativo ? QStringLiteral("-") + cifras : cifras;
}

QString Agrupa(QString cifras) {
    const QString separador = QLocale().groupSeparator();
    const qsizetype primera = cifras.startsWith(u'-') ? 1 : 0;
    for (qsizetype i = cifras.size() - 3; i > primera; i -= 3) cifras.insert(i, separador);
    return cifras;
}

// Whole part, then the decimals the value has (at most four), without trailing zeros.
QString ConDecimales(Moneda valor, bool agrupar) {
    const Entero bruto = valor.Bruto();
    const Entero magnitud = bruto < 0 ? -bruto : bruto;
    QString texto = Cifras(magnitud / Moneda::Escala);
    if (agrupar) texto = Agrupa(texto);
    if (bruto < 0) texto.prepend(u'-');
    QString fraccion = QString::number(int(magnitud % Moneda::Escala)).rightJustified(4, u'0');
    while (fraccion.endsWith(u'0')) fraccion.chop(1);
    if (!fraccion.isEmpty()) texto += QLocale().decimalPoint() + fraccion;
    return texto;
}

template <class T>
QString EntreParentesis(T x) {
    const QString texto = TablaEuclides::Agrupado(x);
    return x < T() ? QStringLiteral("(") + texto + QStringLiteral(")") : texto;
}

}  // namespace

std::vector<TablaEuclides::Division> TablaEuclides::Divisiones(Moneda a, Moneda b,
                                                               bool restosReducidos) {
    std::vector<Division> filas;
    Entero dividendo = a.Abs().Bruto();
    Entero divisor = b.Abs().Bruto();
    if (dividendo == 0 || divisor == 0) return filas;
    // The coefficients of the dividend and of the divisor in terms of |a| and |b|.
    Entero x0 = 1, y0 = 0, x1 = 0, y1 = 1;
    for (int k = 1; divisor > 0; ++k) {
        Entero q = dividendo / divisor;
        Entero r = dividendo - q * divisor;
        // A remainder above half the divisor is replaced by the negative one of smaller size;
        // exactly half stays positive.
        if (restosReducidos && 2 * r > divisor) {
            ++q;
            r -= divisor;
        }
        const Entero x2 = x0 - q * x1;
        const Entero y2 = y0 - q * y1;
        filas.push_back({k, Moneda::DesdeBruto(int64_t(dividendo)),
                         Moneda::DesdeBruto(int64_t(divisor)), q, Moneda::DesdeBruto(int64_t(r)),
                         x2, y2});
        // The next divisor is |r|: a negative remainder brings its coefficients negated.
        const Entero signo = r < 0 ? -1 : 1;
        x0 = x1;
        y0 = y1;
        x1 = signo * x2;
        y1 = signo * y2;
        dividendo = divisor;
        divisor = signo * r;
    }
    return filas;
}

TablaEuclides::Bezout TablaEuclides::Resultado(const std::vector<Division>& divisiones) {
    // The last division's divisor is the gcd: |b| itself after one division, otherwise the
    // remainder before the last one.
    if (divisiones.size() == 1) return {divisiones.back().divisor, 0, 1};
    const Division& penultima = divisiones[divisiones.size() - 2];
    const Entero signo = penultima.resto < Moneda() ? -1 : 1;
    return {divisiones.back().divisor, signo * penultima.coef1, signo * penultima.coef2};
}

double TablaEuclides::Cota(bool restosReducidos) {
    const int64_t maximo = 922337203685477;
    return double(restosReducidos ? maximo / 5 : maximo);
}

QString TablaEuclides::Identidad(Entero c1, Moneda a, Entero c2, Moneda b, Moneda mcd) {
    return EntreParentesis(c1) + QStringLiteral(" · ") + EntreParentesis(a) +
           QStringLiteral(" + ") + EntreParentesis(c2) + QStringLiteral(" · ") +
           EntreParentesis(b) + QStringLiteral(" = ") + Agrupado(mcd);
}

QString TablaEuclides::Texto(Moneda valor) {
    return ConDecimales(valor, false);
}

QString TablaEuclides::Texto(Entero valor) {
    return Cifras(valor);
}

QString TablaEuclides::Agrupado(Moneda valor) {
    return ConDecimales(valor, true);
}

QString TablaEuclides::Agrupado(Entero valor) {
    return Agrupa(Cifras(valor));
}
