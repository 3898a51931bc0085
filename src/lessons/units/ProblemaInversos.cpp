#include "lessons/units/ProblemaInversos.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Aleatorio.h"
#include "core/Moneda.h"
#include "shell/ModGlobal.h"

namespace {

int64_t PrimoDesde(int64_t rango, int64_t base) {
    const QString inicio = QString::number(EnteroAzar(rango, base));
    return SiguientePrimo(inicio).toLongLong();
}

bool EsPrimo(int64_t n) {
    return IsPrime(std::to_string(n)) != 0;
}

}  // namespace

ProblemaInversos ProblemaInversos::Plantea() {
    ProblemaInversos p;
    const int64_t p1 = PrimoDesde(47, 43);
    int64_t p2 = PrimoDesde(47, 43);
    while (p2 == p1) p2 = PrimoDesde(47, 43);
    Randomize();

    int64_t q1 = 0, q2 = 0, l1 = 0, l2 = 0;
    do {
        q1 = PrimoDesde(251, 750);
        q2 = PrimoDesde(251, 750);
        l1 = p1 * q1 * q2 + 1;
        l2 = p2 * q1 * q2 + 1;
    } while (q1 == q2 || EsPrimo(l1) || EsPrimo(l2));

    const int64_t n = q1 * q2;
    p.modulo_ = n;
    const Par par1 = ParCorrecto(l1, n);
    const Par par2 = ParCorrecto(l2, n);
    p.filaErronea_ = int(EnteroAzar(3, 1));
    // The two right pairs fill the other rows in order.
    const Par* correctos[] = {&par1, &par2};
    int siguiente = 0;
    for (int fila = 1; fila <= 3; ++fila)
        p.filas_[size_t(fila - 1)] =
            fila == p.filaErronea_ ? ParErroneo(q1, q2, n) : *correctos[siguiente++];
    return p;
}

ProblemaInversos::Par ProblemaInversos::ParCorrecto(int64_t l, int64_t n) {
    QStringList primos, exponentes;
    Factoriza(QString::number(l), primos, exponentes);
    const int64_t primo = primos.isEmpty() ? l : primos.last().toLongLong();
    const int exponente = exponentes.isEmpty() ? 1 : exponentes.last().toInt();
    const int64_t d =
        exponente == 1 ? primo : int64_t(std::llround(std::pow(double(primo), exponente - 1)));
    const Moneda inverso = ModMoneda(Moneda::DesdeEntero(l / d), Moneda::DesdeEntero(n));
    return {QString::number(d % n), QString::number(inverso.ParteEntera())};
}

ProblemaInversos::Par ProblemaInversos::ParErroneo(int64_t q1, int64_t q2, int64_t n) {
    const QString elemento = SiguientePrimo(QString::number(std::max(q1, q2)));
    const QString masUno =
        EvaluaExpresion(InversoModular(elemento, QString::number(n)) + QStringLiteral("+1"));
    const Moneda inverso =
        ModMoneda(Moneda::DesdeEntero(masUno.toLongLong()), Moneda::DesdeEntero(n));
    return {elemento, QString::number(inverso.ParteEntera())};
}
