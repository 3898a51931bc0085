/*
 * Checks the calls that ask the operating system for something: the user's name, a machine-wide
 * setting and the start of a program. The setting is read from the file named in QUELDA_REGISTRO,
 * which lets the test supply its own.
 */
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/Sistema.h"

namespace {

TEST(Sistema, NombreDelUsuario) {
    const QString nombre = NombreUsuario();
    EXPECT_FALSE(nombre.isEmpty());
    EXPECT_LE(nombre.size(), 255);
    // getpwuid gives null when the user id has no entry, as can happen in a container; the
    // comparison is then skipped.
    if (const passwd* pw = getpwuid(geteuid())) {
        EXPECT_EQ(nombre, QString::fromLocal8Bit(pw->pw_name));
    }
}

TEST(Sistema, RegistroDeLaMaquinaDesdeSuFichero) {
    QTemporaryDir carpeta;
    const QString fichero = carpeta.filePath("registro.ini");
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Quelda]\r\nCarpeta=/opt/quelda\r\n");
    f.close();
    qputenv("QUELDA_REGISTRO", fichero.toLocal8Bit());
    EXPECT_EQ(LeeRegistroMaquina("quelda", "carpeta"), "/opt/quelda");
    EXPECT_EQ(LeeRegistroMaquina("Quelda", "Falta", "def"), "def");
    // The variable is looked at again on this call: once it names an absent file, the value found
    // before gives way to the default.
    qputenv("QUELDA_REGISTRO", carpeta.filePath("no.ini").toLocal8Bit());
    EXPECT_EQ(LeeRegistroMaquina("Quelda", "Carpeta", "def"), "def");
    qunsetenv("QUELDA_REGISTRO");
}

TEST(Sistema, IniciaProgramaDiceSiArranco) {
    EXPECT_TRUE(IniciaPrograma("true"));
    EXPECT_TRUE(IniciaPrograma("sh", {"-c", "exit 0"}));
    EXPECT_FALSE(IniciaPrograma("programa-que-no-existe-en-ningun-sitio"));
    EXPECT_FALSE(IniciaPrograma(""));
}

}  // namespace
