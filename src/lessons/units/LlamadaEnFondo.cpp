/*
 * Runs a task on its own thread and waits for it while serving the window's events, passing a stop
 * request on through a shared flag.
 */
#include "lessons/units/LlamadaEnFondo.h"

#include <chrono>
#include <memory>
#include <thread>

#include <QPointer>

#include "bignum/BigNum.h"
#include "core/DoEvents.h"
#include "shell/VentanaLeccion.h"

QString LlamadaEnFondo::Ejecuta(VentanaLeccion& ventana, const Tarea& tarea) {
    // Shared with the worker, so that nothing it touches lives on this frame alone.
    auto parar = std::make_shared<std::atomic<bool>>(false);
    auto hecho = std::make_shared<std::atomic<bool>>(false);
    auto resultado = std::make_shared<QString>();
    std::thread hilo([tarea, parar, hecho, resultado] {
        *resultado = tarea(parar.get());
        FinHiloBigNum();
        hecho->store(true);
    });
    // Becomes null if an event served by DoEvents destroys the window; the loop then asks the task
    // to stop.
    QPointer<VentanaLeccion> v(&ventana);
    while (!hecho->load()) {
        DoEvents();
        if (!v || v->Parar) parar->store(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    hilo.join();
    return *resultado;
}
