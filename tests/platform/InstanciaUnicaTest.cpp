#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/InstanciaUnica.h"

namespace {

// Test programs may run at the same time: each gets its own lock name.
QString NombrePrueba(const char* sufijo) {
    return QStringLiteral("QueldaPrueba-%1-%2").arg(QCoreApplication::applicationPid()).arg(sufijo);
}

QString RutaCerrojo(const QString& nombre) {
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty()) carpeta = QDir::tempPath();
    return carpeta + u'/' + nombre + QStringLiteral(".lock");
}

TEST(InstanciaUnica, LaSegundaVeAOtraEnEjecucion) {
    const QString nombre = NombrePrueba("doble");
    {
        InstanciaUnica primera(nombre);
        EXPECT_FALSE(primera.OtraEnEjecucion());
        EXPECT_FALSE(primera.OtraEnEjecucion());  // asking again keeps the lock
        InstanciaUnica segunda(nombre);
        EXPECT_TRUE(segunda.OtraEnEjecucion());
    }
    InstanciaUnica tercera(nombre);  // the lock went with the first
    EXPECT_FALSE(tercera.OtraEnEjecucion());
}

TEST(InstanciaUnica, ElCerrojoDeUnProcesoMuertoNoBloquea) {
    const QString nombre = NombrePrueba("muerto");
    const QString ruta = RutaCerrojo(nombre);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        // A run that crashes: it takes the lock and dies without releasing it.
        QLockFile cerrojo(ruta);
        _exit(cerrojo.tryLock(0) ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    ASSERT_TRUE(QFile::exists(ruta));

    InstanciaUnica nueva(nombre);
    EXPECT_FALSE(nueva.OtraEnEjecucion());
    InstanciaUnica otra(nombre);
    EXPECT_TRUE(otra.OtraEnEjecucion());
}

}  // namespace
