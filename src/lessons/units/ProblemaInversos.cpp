#include "lessons/units/ProblemaInversos.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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

    // A table that another modulus also fits (the two right products minus one may share a
    // factor 3 or 5 besides n) would refuse a right answer: such tables are drawn again.
    do {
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
    } while (!p.SoloEncajaSuModulo());
    return p;
}

// A modulus fits the table when it exceeds every entry (they are residues) and makes exactly
// the two right rows inverse pairs; it then divides the gcd g of their products minus one.
// Since n divides g, every fitting modulus is n when g = n and n's proper divisors (its two
// primes, q1 < q2) are not above every entry.
bool ProblemaInversos::SoloEncajaSuModulo() const {
    int64_t g = 0, mayor = 0;
    for (int fila = 1; fila <= 3; ++fila) {
        const int64_t e = Fila(fila).elemento.toLongLong(), i = Fila(fila).inverso.toLongLong();
        mayor = std::max({mayor, e, i});
        if (fila != filaErronea_) g = std::gcd(g, e * i - 1);
    }
    if (g != modulo_) return false;
    for (int64_t d = 2; d * d <= modulo_; ++d)
        if (modulo_ % d == 0) return mayor >= modulo_ / d;
    return true;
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
        EvaluaConEnteros(QStringLiteral("%1+1"), {InversoModular(elemento, QString::number(n))});
    const Moneda inverso =
        ModMoneda(Moneda::DesdeEntero(masUno.toLongLong()), Moneda::DesdeEntero(n));
    return {elemento, QString::number(inverso.ParteEntera())};
}
