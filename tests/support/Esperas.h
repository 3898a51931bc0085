#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"

// Serves events until `listo` answers true; false when `ms` milliseconds pass first.
template <class F>
bool EsperaA(F listo, int ms = 30000) {
    QDeadlineTimer fin(ms);
    while (!listo()) {
        if (fin.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Until the window's jobs and loops have delivered.
inline bool EsperaFin(const VentanaLeccion* v, int ms = 30000) {
    return EsperaA([v] { return !v->Calculando(); }, ms);
}

// Until every worker thread of the program has ended and delivered (a fixture's teardown).
inline bool EsperaHilos(int ms = 30000) {
    const bool fin = EsperaA([] { return Trabajo::HilosVivos() == 0; }, ms);
    QCoreApplication::processEvents();
    return fin;
}
