/*
 * Checks how a mailbox folder's permissions decide those of what is made inside it. The first test
 * gives modes to the two functions as plain numbers; the second makes a real folder and message
 * under a strict umask and reads their modes back with stat.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/CarpetaSegura.h"

namespace {

// What the mailbox root's permissions hand on to the folders and files made in it.
TEST(CarpetaSegura, LoCreadoSigueLosPermisosDeLaRaiz) {
    // With a root of 02770 a new folder gets 03770, the setgid bit kept and the sticky bit added,
    // and a new file gets 0640, since others cannot enter the root.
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

// The user's umask must not make a message unreadable to its recipient.
TEST(CarpetaSegura, LosModosNoDependenDeLaMascaraDelUsuario) {
    QTemporaryDir base;
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 01777), 0);
    const mode_t antes = ::umask(077);
    const CarpetaSegura raiz = CarpetaSegura::Abre(base.path());
    const CarpetaSegura carpeta = raiz.Subcarpeta(QStringLiteral("ana"), true);
    // The result is kept and checked only once the old umask is back: a failed ASSERT leaves the
    // test at once, and 077 would stay for the whole process.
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
    EXPECT_EQ(carpeta.CreaNuevo(QStringLiteral("RSA1.msg"), "otro"), EEXIST);
}

}  // namespace
