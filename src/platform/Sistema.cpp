/*
 * Starts programs detached from this one, finds the login name and looks values up in a
 * machine-wide INI file. Opening a path or address is a start of xdg-open, so both kinds of launch
 * pass through IniciaPrograma and the test hook it consults. The INI file is located afresh at
 * each lookup, with nothing cached.
 */
#include "platform/Sistema.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/FicheroIni.h"

namespace {

constexpr int kLargoMaximoUsuario = 255;

QString FicheroRegistro() {
    const QString elegido = qEnvironmentVariable("QUELDA_REGISTRO");
    if (!elegido.isEmpty()) return elegido;
    const QString relativo = QStringLiteral("/Quelda/registro.ini");
    // The first entry is the user's own folder; the machine-wide ones follow it.
    const QStringList carpetas =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // Starting at 1 leaves the user's own folder out, so a file there cannot override the
    // machine's values.
    for (qsizetype i = 1; i < carpetas.size(); ++i)
        if (QFileInfo::exists(carpetas[i] + relativo)) return carpetas[i] + relativo;
    // An installation under its own prefix keeps it in <prefix>/etc/xdg.
    if (QCoreApplication::instance()) {
        // applicationDirPath needs the application object, hence the test above. A program in
        // /opt/q/bin looks in /opt/q/bin/../etc/xdg.
        const QString propio =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../etc/xdg") + relativo;
        if (QFileInfo::exists(propio)) return propio;
    }
    return QStringLiteral("/etc/xdg") + relativo;
}

}  // namespace

namespace {
std::function<bool(const QString&, const QStringList&)>& AbridorPrueba() {
    static std::function<bool(const QString&, const QStringList&)> abridor;
    return abridor;
}
}  // namespace

void FijaAbridorPrueba(std::function<bool(const QString&, const QStringList&)> abridor) {
    AbridorPrueba() = std::move(abridor);
}

bool AbreConShell(const QString& rutaODireccion) {
    return IniciaPrograma(QStringLiteral("xdg-open"), {rutaODireccion});
}

bool IniciaPrograma(const QString& programa, const QStringList& argumentos) {
    if (programa.isEmpty()) return false;
    // With a hook set, its answer is returned and no process starts.
    if (AbridorPrueba()) return AbridorPrueba()(programa, argumentos);
    return QProcess::startDetached(programa, argumentos);
}

QString NombreUsuario() {
    QString nombre;
    // The account of the effective user comes first; the environment variables serve only when it
    // yields no name.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr)
        nombre = QString::fromLocal8Bit(pw->pw_name);
    if (nombre.isEmpty()) nombre = qEnvironmentVariable("USER");
    if (nombre.isEmpty()) nombre = qEnvironmentVariable("LOGNAME");
    return nombre.left(kLargoMaximoUsuario);
}

QString LeeRegistroMaquina(const QString& seccion, const QString& clave, const QString& defecto) {
    return LeeIni(FicheroRegistro(), seccion, clave, defecto);
}
