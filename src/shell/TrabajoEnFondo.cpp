#include "shell/TrabajoEnFondo.h"

#include <thread>

#include <QEventLoop>
#include <QTimer>

#include "bignum/BigNum.h"

void TrabajoEnFondo::Ejecuta(const Trabajo& trabajo, const std::function<bool()>& debeParar) {
    std::atomic<bool> parar{false};
    QEventLoop bucle;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, &bucle, [&] {
        if (debeParar && debeParar()) parar = true;
    });
    std::thread hilo([&] {
        trabajo(parar);
        FinHiloBigNum();
        // Queued: if the loop has not started yet, it quits as soon as it does.
        QMetaObject::invokeMethod(&bucle, &QEventLoop::quit, Qt::QueuedConnection);
    });
    vigia.start();
    bucle.exec();
    hilo.join();
}
