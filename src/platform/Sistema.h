#pragma once
#include <functional>

#include <QString>
#include <QStringList>

// The shell's "Open" verb on a path or web address (xdg-open); false when it could not start.
bool AbreConShell(const QString& rutaODireccion);
// Tests replace what AbreConShell and IniciaPrograma do (an empty function puts the real ones
// back), so that no test opens a browser or starts a program.
void FijaAbridorPrueba(
    std::function<bool(const QString& programa, const QStringList& argumentos)> abridor);
// Starts a program in a normal window without waiting; false when it could not start.
bool IniciaPrograma(const QString& programa, const QStringList& argumentos = {});
// The name of the user logged on to the operating system.
QString NombreUsuario();
// The machine-wide registry stand-in: a read-only INI file, "<system config>/Quelda/registro.ini"
// (the first of the system configuration folders, /etc/xdg on Linux, that holds it; the
// environment variable QUELDA_REGISTRO names another file). Missing → defecto.
QString LeeRegistroMaquina(const QString& seccion, const QString& clave,
                           const QString& defecto = {});
