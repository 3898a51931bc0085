/*
 * Checks how the permissions of a root folder decide those of what is created inside it. The first
 * test compares the computed modes alone, while the others set real modes on a temporary directory
 * and look at the outcome on disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/CarpetaSegura.h"

namespace {

// What the mailbox root's permissions hand on to the folders and files made in it.
TEST(CarpetaSegura, LoCreadoSigueLosPermisosDeLaRaiz) {
    // A folder that group or others can write gains the sticky bit, and setgid is kept: 02775
    // gives 03775. Files take over the read permissions but leave writing to the owner, so 02770
    // gives 0640.
    const struct {
        const char* nombre;
        mode_t raiz, carpeta, fichero;
    } casos[] = {
        {"de todos, como /tmp", 01777, 01777, 0644},
        {"de un grupo con setgid", 02770, 03770, 0640},
        {"de un grupo que otros leen", 02775, 03775, 0644},
        {"de un solo usuario", 0755, 0755, 0644},
        {"privada", 0700, 0700, 0600},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(ModoDeCarpetaNueva(caso.raiz), caso.carpeta);
        EXPECT_EQ(ModoDeFicheroNuevo(caso.raiz), caso.fichero);
    }
}

// Others may rename what a user put into a folder they can write, unless it is sticky.
TEST(CarpetaSegura, SeSabeSiOtrosPuedenApartarLoDeUnUsuario) {
    // Write permission for group or others makes a folder open unless the sticky bit is set: 02770
    // is open and 03770 is not.
    const struct {
        mode_t modo;
        bool abierta;
    } casos[] = {
        {0700, false}, {0755, false}, {0777, true},   {01777, false},
        {0775, true},  {02770, true}, {03770, false}, {0757, true},
    };
    QTemporaryDir base;
    const QByteArray ruta = QFile::encodeName(base.path());
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        ASSERT_EQ(::chmod(ruta.constData(), caso.modo), 0);
        EXPECT_EQ(CarpetaSegura::Abre(base.path()).AbiertaARenombres(), caso.abierta);
    }
    ::chmod(ruta.constData(), 0700);
}

// The user's umask must not make a message unreadable to its recipient.
TEST(CarpetaSegura, LosModosNoDependenDeLaMascaraDelUsuario) {
    QTemporaryDir base;
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 01777), 0);
    // This mask would cut 0644 down to 0600. It belongs to the whole process, so results are
    // stored and asserted only after it is restored: a failed ASSERT would leave the test early.
    const mode_t antes = ::umask(077);
    const CarpetaSegura raiz = CarpetaSegura::Abre(base.path());
    const CarpetaSegura carpeta = raiz.Subcarpeta(QStringLiteral("ana"), true);
    const int error = carpeta.CreaNuevo(QStringLiteral("RSA1.msg"), "ana\r\nHola\r\n");
    ::umask(antes);
    ASSERT_TRUE(carpeta.Valida());
    ASSERT_EQ(error, 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(base.filePath(QStringLiteral("ana"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 01777u);
    ASSERT_EQ(
        ::stat(QFile::encodeName(base.filePath(QStringLiteral("ana/RSA1.msg"))).constData(), &st),
        0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // An existing file is refused with EEXIST.
    EXPECT_EQ(carpeta.CreaNuevo(QStringLiteral("RSA1.msg"), "otro"), EEXIST);
}

}  // namespace
