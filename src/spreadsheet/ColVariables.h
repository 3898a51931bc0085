#pragma once
#include <memory>

#include <QString>

#include "core/Coleccion.h"
#include "spreadsheet/clsVariable.h"

// The sheet's named values, in the order they were first created; each is kept under its
// name, looked up without regard to letter case.
class ColVariables {
public:
    using Puntero = std::shared_ptr<clsVariable>;

    // Replaces the value of an existing entry (which keeps its place), or appends a new one.
    Puntero Add(const QString& nombre, const QString& valor);
    // The entry at a position (from 1) or under a name; a missing one throws ErrorColeccion.
    Puntero Item(int posicion) const;
    Puntero Item(const QString& nombre) const;
    int Count() const { return variables_.Count(); }
    // Removing an entry that does not exist does nothing.
    void Remove(int posicion);
    void Remove(const QString& nombre);

    // NewEnum: for (const auto& v : variables) ...
    Coleccion<clsVariable>::Iterador begin() const { return variables_.begin(); }
    Coleccion<clsVariable>::Iterador end() const { return variables_.end(); }

private:
    Coleccion<clsVariable> variables_;
};
