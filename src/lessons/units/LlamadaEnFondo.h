#pragma once
#include <atomic>
#include <functional>

#include <QString>

class VentanaLeccion;

// Runs one long library call (φ of a large number, a factorization) on a worker thread while
// the window keeps serving its events. The caller holds a VentanaLeccion::Computo and has
// disabled the page's inputs, so nothing else reaches the library meanwhile.
class LlamadaEnFondo {
public:
    using Tarea = std::function<QString(const std::atomic<bool>* parar)>;

    // The call's result. The window's stop request (a stop button, closing the window) is
    // passed on to the library, and the wait ends when the call returns.
    static QString Ejecuta(VentanaLeccion& ventana, const Tarea& tarea);
};
