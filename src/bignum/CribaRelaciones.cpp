// The quadratic sieve's store of relations.
#include "bignum/CribaRelaciones.h"

void AlmacenRelaciones::Cuenta() {
    if (int(completas.size()) < objetivo) return;
    parar = true;
    aviso.notify_all();
}

void AlmacenRelaciones::Completa(Relacion r) {
    std::lock_guard<std::mutex> cerrojo(mutex);
    completas.push_back(std::move(r));
    Cuenta();
}

void AlmacenRelaciones::Parcial(Relacion r, const Z& n) {
    std::lock_guard<std::mutex> cerrojo(mutex);
    auto [it, nueva] = parciales.try_emplace(r.grande, std::move(r));
    if (nueva) return;
    Relacion& otra = it->second;
    if (fmpz_equal(otra.y, r.y)) return;
    Relacion unida;
    fmpz_mul(unida.y, otra.y, r.y);
    fmpz_mod(unida.y, unida.y, n);
    unida.factores = otra.factores;
    unida.factores.insert(unida.factores.end(), r.factores.begin(), r.factores.end());
    unida.grande = r.grande;
    completas.push_back(std::move(unida));
    Cuenta();
}

bool AlmacenRelaciones::TomaA(uint64_t clave) {
    std::lock_guard<std::mutex> cerrojo(mutex);
    return usadas.insert(clave).second;
}

int AlmacenRelaciones::Cuantas() {
    std::lock_guard<std::mutex> cerrojo(mutex);
    return int(completas.size());
}
