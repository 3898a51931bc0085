#include "core/Anidamiento.h"

#include <utility>

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace {

// Only the interface thread nests loops and deletes windows: no lock.
int gProfundidad = 0;
QList<QPointer<QObject>>& Pendientes() {
    static QList<QPointer<QObject>> pendientes;
    return pendientes;
}

void Purga() {
    if (gProfundidad > 0) return;
    // A deletion may close other windows and ask for more: take the list as it is now.
    const QList<QPointer<QObject>> ahora = std::exchange(Pendientes(), {});
    for (const QPointer<QObject>& o : ahora) delete o.data();
}

void ProgramaPurga() {
    if (Pendientes().isEmpty() || QCoreApplication::instance() == nullptr) return;
    QTimer::singleShot(0, QCoreApplication::instance(), &Purga);
}

}  // namespace

BucleAnidado::BucleAnidado() {
    ++gProfundidad;
}

BucleAnidado::~BucleAnidado() {
    if (--gProfundidad == 0) ProgramaPurga();
}

int Anidamiento() {
    return gProfundidad;
}

void BorraAlDesapilar(QObject* objeto) {
    if (objeto == nullptr) return;
    for (const QPointer<QObject>& o : Pendientes())
        if (o == objeto) return;
    Pendientes().append(objeto);
    ProgramaPurga();
}
