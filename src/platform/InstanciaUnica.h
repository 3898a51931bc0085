#pragma once
#include <memory>

#include <QString>

class QLockFile;

// The single-instance test: a lock file in the user's runtime (or temporary) folder. A lock
// left by a crashed run does not block a start (its process is gone, so the lock is stale).
class InstanciaUnica {
public:
    explicit InstanciaUnica(const QString& nombre = QStringLiteral("Quelda"));
    ~InstanciaUnica();
    // True when another running process holds the lock; otherwise this object takes it and
    // keeps it until destroyed.
    bool OtraEnEjecucion();

private:
    std::unique_ptr<QLockFile> cerrojo_;
};
