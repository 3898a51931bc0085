/*
 * Finds the range of k for which both x and y are non-negative, and turns it into a verdict, a
 * formula and a list of rows. The constructor does all the solving through Resuelve; the remaining
 * methods only read the stored result. Bad input leaves the object in the state SinDatos, with
 * every number 0 and no rows.
 */
#include "lessons/euclid/SolucionDiofantica.h"

#include "lessons/euclid/clsExtMCD.h"

namespace {

using Entero = SolucionDiofantica::Entero;

// C++ division truncates towards zero, so an inexact quotient of operands with different signs is
// lowered by one: -7 / 2 gives -3 and becomes -4. q must not be 0.
Entero DivisionSuelo(Entero p, Entero q) {
    Entero c = p / q;
    if ((p % q != 0) && ((p < 0) != (q < 0))) --c;
    return c;
}

// The ceiling is the floor with both signs turned: for 7 and 2, the floor of -7/2 is -4, giving 4.
Entero DivisionTecho(Entero p, Entero q) {
    return -DivisionSuelo(-p, q);
}

const QString kSaltoLinea = QStringLiteral("\r\n");

}  // namespace

const QString SolucionDiofantica::kPuntos = QString(43, QChar(0x00B7));

// a and b must be positive, as both serve as divisors below; c may be 0.
SolucionDiofantica::SolucionDiofantica(Moneda a, Moneda b, Moneda c) {
    if (!(a > Moneda() && b > Moneda() && c >= Moneda())) return;
    Resuelve(a, b, c);
}

// Example: a = 5, b = 3, c = 30 with coefficients -1 and 2 give kmin = 30/3 = 10 and kmax = 60/5 =
// 12. The three solutions run from x = 0, y = 10 to x = 6, y = 0.
void SolucionDiofantica::Resuelve(Moneda a, Moneda b, Moneda c) {
    clsExtMCD motor;
    motor.setNumero1(a);
    motor.setNumero2(b);
    // Exact even where a tiny fraction beside a large number puts them past the fixed point.
    const Entero x0 = motor.Coeficiente1Exacto();
    const Entero y0 = motor.Coeficiente2Exacto();
    // In ten-thousandths the equation keeps its solutions and every value is an integer.
    a_ = a.Bruto();
    b_ = b.Bruto();
    g_ = motor.mcd().Bruto();
    const Entero cc = c.Bruto();
    // g divides every a·x + b·y, so it must divide c too: 2 and 4 can never make 7.
    if (cc % g_ != 0) {
        veredicto_ = Veredicto::SinSoluciones;
        return;
    }
    // Dividing first is exact after the test above and keeps the products smaller.
    cx0_ = cc / g_ * x0;
    cy0_ = cc / g_ * y0;
    bg_ = b_ / g_;
    ag_ = a_ / g_;
    // x >= 0 and y >= 0, bounded by the exact ceiling and floor.
    kmin_ = DivisionTecho(-cc * x0, b_);
    kmax_ = DivisionSuelo(cc * y0, a_);
    // Can be 0 when no integer k fits: for 3x + 5y = 7 with coefficients 2 and -1, kmin is -2 and
    // kmax is -3.
    n_ = kmax_ - kmin_ + 1;
    if (n_ <= 0)
        veredicto_ = Veredicto::SinSoluciones;
    else
        veredicto_ = n_ == 1 ? Veredicto::Unica : Veredicto::Varias;
}

QString SolucionDiofantica::TextoVeredicto() const {
    switch (veredicto_) {
        case Veredicto::SinDatos:
            return QStringLiteral("Soluciones");
        case Veredicto::SinSoluciones:
            return QStringLiteral("Sin soluciones positivas");
        case Veredicto::Unica:
            return QStringLiteral("Solución única");
        case Veredicto::Varias:
            break;
    }
    return Formatea(n_) + QStringLiteral(" soluciones");
}

// Leaves out a constant of 0 and a factor of 1; b_ > g_ means that b/g is at least 2.
QString SolucionDiofantica::LineaX() const {
    QString linea = QStringLiteral("x = ");
    if (cx0_ != 0) linea += Formatea(cx0_) + QStringLiteral(" + ");
    if (b_ > g_) linea += Formatea(bg_) + QStringLiteral("·");
    return linea + QStringLiteral("k");
}

QString SolucionDiofantica::LineaY() const {
    QString linea = QStringLiteral("y = ");
    if (cy0_ != 0) linea += Formatea(cy0_);
    linea += QStringLiteral(" - ");
    if (a_ > g_) linea += Formatea(ag_) + QStringLiteral("·");
    return linea + QStringLiteral("k");
}

// With a single solution kmin_ equals kmax_, so x and y are given as numbers instead of a formula
// in k.
QString SolucionDiofantica::TextoSolucion() const {
    if (veredicto_ == Veredicto::Unica)
        return QStringLiteral("x = ") + Formatea(X(kmin_)) + kSaltoLinea + QStringLiteral("y = ") +
               Formatea(Y(kmin_));
    if (veredicto_ != Veredicto::Varias) return QString();
    return LineaX() + kSaltoLinea + LineaY() + kSaltoLinea + kSaltoLinea +
           QStringLiteral("k entero en ") + kSaltoLinea + QStringLiteral("[") + Formatea(kmin_) +
           QStringLiteral(", ") + Formatea(kmax_) + QStringLiteral("]");
}

// A long list takes 1001 rows: 500 solutions, the dot row and 500 more. The cast to int is reached
// only for counts up to 1000.
int SolucionDiofantica::FilasListado() const {
    if (veredicto_ != Veredicto::Unica && veredicto_ != Veredicto::Varias) return 0;
    return n_ <= kMaximoListado ? int(n_) : kMaximoListado + 1;
}

// With 2000 solutions, row 500 is solution 500, row 501 the dots, row 502 solution 2000 - 499 =
// 1501 and row 1001 solution 2000.
std::array<QString, 3> SolucionDiofantica::FilaListado(int fila) const {
    const int mitad = kMaximoListado / 2;
    if (n_ > kMaximoListado && fila == mitad + 1) return {kPuntos, kPuntos, kPuntos};
    // Past the dot row the list goes on with the last solutions.
    Entero numero = fila;
    if (n_ > kMaximoListado && fila > mitad + 1) numero = n_ - (kMaximoListado + 1 - fila);
    const Entero k = kmin_ + numero - 1;
    return {Formatea(numero), Formatea(X(k)), Formatea(Y(k))};
}

QString SolucionDiofantica::Formatea(Entero valor) {
    return TablaEuclides::Agrupado(valor);
}
