/*
 * Decides whether another process holds the named lock file, taking the lock itself when it is
 * free. A failed attempt leads to a check of the recorded process, and a dead owner's file is
 * removed before one more try.
 */
#include "platform/InstanciaUnica.h"

#include <cerrno>
#include <csignal>

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

QString CarpetaDelCerrojo() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

bool ProcesoVivo(qint64 pid) {
    // Signal 0 only tests for existence, and EPERM means that the process exists under another
    // user. Zero and negative numbers would address process groups.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// A lock written on this machine by a process that no longer runs.
bool EsCerrojoMuerto(const QLockFile& cerrojo) {
    qint64 pid = 0;
    QString maquina, aplicacion;
    if (!cerrojo.getLockInfo(&pid, &maquina, &aplicacion)) return false;
    const bool deEstaMaquina = maquina.isEmpty() || maquina == QSysInfo::machineHostName();
    return deEstaMaquina && !ProcesoVivo(pid);
}

}  // namespace

InstanciaUnica::InstanciaUnica(const QString& nombre)
    : cerrojo_(std::make_unique<QLockFile>(CarpetaDelCerrojo() + u'/' + nombre +
                                           QStringLiteral(".lock"))) {
    // Age never makes a lock stale: a long session must keep it.
    cerrojo_->setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::OtraEnEjecucion() {
    if (cerrojo_->isLocked() || cerrojo_->tryLock(0)) return false;
    // Errors other than a held lock also answer true.
    if (cerrojo_->error() != QLockFile::LockFailedError || !EsCerrojoMuerto(*cerrojo_)) return true;
    cerrojo_->removeStaleLockFile();
    // Another start may take the lock first.
    return !cerrojo_->tryLock(0);
}
