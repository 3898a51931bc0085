#include "core/ColFactores.h"

std::shared_ptr<clsFactorPrimo> ColFactores::Add(Moneda Primo, int exponente) {
    const QString clave = Clave(Primo);
    // A prime met again counts once more, whatever exponent the caller passed.
    if (auto existente = lista_.Item(clave)) {
        ++existente->exponente;
        return existente;
    }
    auto factor = std::make_shared<clsFactorPrimo>();
    factor->Primo = Primo;
    factor->exponente = exponente;
    lista_.Add(factor, clave);
    return factor;
}

QString ColFactores::Clave(Moneda Primo) {
    return u'P' + Primo.ATexto();
}
