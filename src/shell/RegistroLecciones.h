#pragma once
// A lesson registers its window with the main window from a static object of its own source:
//   static const bool registrada = RegistraVentana<FormPrimos>(QStringLiteral("FormPrimos"));
// (the program links every lesson library whole, so the object is always there).
#include <QString>

#include "shell/FormPrincipal.h"
#include "shell/VentanaLeccion.h"

template <class Ventana>
bool RegistraVentana(const QString& nombre) {
    FormPrincipal::RegistraLeccion(nombre, [](QWidget* padre) -> VentanaLeccion* { return new Ventana(padre); });
    return true;
}
