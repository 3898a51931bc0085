/*
 * Wraps a keyed collection so that reading a missing entry throws, while removing one is checked
 * beforehand and skipped.
 */
#include "spreadsheet/ColVariables.h"

ColVariables::Puntero ColVariables::Add(const QString& nombre, const QString& valor) {
    if (Puntero existente = variables_.Item(nombre)) {
        // Changed in place: whoever already holds this pointer sees the new value, and the entry
        // keeps the first spelling of its name.
        existente->setValor(valor);
        return existente;
    }
    auto nueva = std::make_shared<clsVariable>();
    nueva->setNombre(nombre);
    nueva->setValor(valor);
    variables_.Add(nueva, nombre);
    return nueva;
}

ColVariables::Puntero ColVariables::Item(int posicion) const {
    Puntero v = variables_.Item(posicion);
    if (!v) throw ErrorColeccion("no hay variable en esa posición");
    return v;
}

ColVariables::Puntero ColVariables::Item(const QString& nombre) const {
    Puntero v = variables_.Item(nombre);
    if (!v) throw ErrorColeccion("no hay variable con ese nombre");
    return v;
}

void ColVariables::Remove(int posicion) {
    // Positions run from 1 to Count() inclusive, so 0 is skipped too.
    if (posicion >= 1 && posicion <= variables_.Count()) variables_.Remove(posicion);
}

void ColVariables::Remove(const QString& nombre) {
    if (variables_.Contiene(nombre)) variables_.Remove(nombre);
}
