#include "lessons/euclid/TablaEuclides.h"

#include "core/Formato.h"

namespace {

const QString kPatron = QStringLiteral("#,###,###,##0");

QString EntreParentesis(Moneda x) {
    const QString texto = Formato(x, kPatron);
    return x < Moneda() ? QStringLiteral("(") + texto + QStringLiteral(")") : texto;
}

}  // namespace

std::vector<TablaEuclides::Division> TablaEuclides::Divisiones(Moneda a, Moneda b,
                                                               bool restosReducidos) {
    std::vector<Division> filas;
    a = a.Abs();
    b = b.Abs();
    if (a == Moneda() || b == Moneda()) return filas;
    Moneda x0(1), y0(0), x1(0), y1(1);
    for (int k = 1; b > Moneda(); ++k) {
        Moneda q = Moneda::DesdeEntero(a.Bruto() / b.Bruto());
        Moneda r = a - q * b;
        // A remainder above half the divisor is replaced by the negative one of smaller size;
        // exactly half stays positive.
        if (restosReducidos && Moneda(2) * r > b) {
            q += Moneda(1);
            r = a - q * b;
        }
        const Moneda x2 = x0 - q * x1;
        const Moneda y2 = y0 - q * y1;
        x0 = x1;
        y0 = y1;
        x1 = x2;
        y1 = y2;
        filas.push_back({k, a, b, q, r, x1, y1});
        a = b;
        b = r.Abs();
    }
    return filas;
}

double TablaEuclides::Cota(bool restosReducidos) {
    const double maximo = 922337203685477.0;
    return restosReducidos ? maximo / 5 : maximo;
}

QString TablaEuclides::Identidad(Moneda c1, Moneda a, Moneda c2, Moneda b, Moneda mcd) {
    return EntreParentesis(c1) + QStringLiteral(" · ") + EntreParentesis(a) +
           QStringLiteral(" + ") + EntreParentesis(c2) + QStringLiteral(" · ") +
           EntreParentesis(b) + QStringLiteral(" = ") + Formato(mcd, kPatron);
}
