#include "core/DoEvents.h"

#include "core/Anidamiento.h"

#include <chrono>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

void DoEvents() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) return;
    // Only the application's thread gets here, so the last time needs no lock.
    using Reloj = std::chrono::steady_clock;
    static Reloj::time_point ultima{};
    const Reloj::time_point ahora = Reloj::now();
    if (ahora - ultima < std::chrono::milliseconds(5)) return;
    ultima = ahora;
    // The caller stays on the stack while the events run: nothing is deleted under it.
    BucleAnidado anidado;
    QCoreApplication::processEvents();
}

void EsperaConEventos(int ms) {
    BucleAnidado anidado;
    QDeadlineTimer fin(ms);
    while (!fin.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
