/*
 * Checks that paths written with either separator and in any case find the real entry on a disk
 * that tells cases apart. The fixture builds a small tree in a temporary folder, and the tests ask
 * ResuelveRuta, UneRuta and ExisteRuta for names spelled differently from it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Rutas.h"

namespace {

class Rutas : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(raiz).mkpath("clipart"));
        // Datos and datos must exist as two folders, so the tests need a file system that
        // distinguishes case.
        ASSERT_TRUE(QDir(raiz).mkpath("Datos/sub"));
        ASSERT_TRUE(QDir(raiz).mkpath("datos"));
        QFile f(raiz + "/clipart/ESCUDO.AVI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir temporal;
    // Initialised from temporal, so it must stay declared after it: members are built in order of
    // declaration.
    const QString raiz = temporal.path();
};

TEST_F(Rutas, ResuelveSinDistinguirMayusculas) {
    struct Caso {
        QString ruta;
        QString esperada;
    };
    const QString escudo = raiz + "/clipart/ESCUDO.AVI";
    // Separators in a row count as one and a final one is kept. /DATOS/SUB has no exact match and
    // ends in Datos/sub, the spelling that holds that subfolder.
    for (const Caso& c :
         {Caso{raiz + "/clipart/ESCUDO.AVI", escudo}, Caso{raiz + "\\ClipArt\\escudo.avi", escudo},
          Caso{raiz + "//CLIPART\\\\Escudo.Avi", escudo},
          Caso{raiz + "/ClipArt/", raiz + "/clipart/"},
          // The exact name wins over another spelling that also exists.
          Caso{raiz + "/datos", raiz + "/datos"}, Caso{raiz + "/DATOS/SUB", raiz + "/Datos/sub"},
          // Missing from some point on: the rest as written.
          Caso{raiz + "\\ClipArt\\Nada\\X.txt", raiz + "/clipart/Nada/X.txt"}, Caso{"", ""}}) {
        EXPECT_EQ(ResuelveRuta(c.ruta), c.esperada) << c.ruta.toStdString();
    }
}

TEST_F(Rutas, UneCarpetaYRelativa) {
    const QString escudo = raiz + "/clipart/ESCUDO.AVI";
    EXPECT_EQ(UneRuta(raiz + "/", "\\ClipArt\\escudo.avi"), escudo);
    EXPECT_EQ(UneRuta(raiz + "\\", "ClipArt/escudo.avi"), escudo);
    EXPECT_EQ(UneRuta(raiz, "clipart\\escudo.avi"), escudo);
    EXPECT_EQ(UneRuta(raiz, ""), raiz);
}

TEST_F(Rutas, ExisteYRelativaDesdeLaCarpetaActual) {
    EXPECT_TRUE(ExisteRuta(raiz + "\\ClipArt\\escudo.avi"));
    EXPECT_TRUE(ExisteRuta(raiz + "/CLIPART"));
    EXPECT_FALSE(ExisteRuta(raiz + "/ClipArt/otro.avi"));
    EXPECT_FALSE(ExisteRuta(""));

    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(raiz));
    // A relative path stays relative in the result; it is not made absolute.
    EXPECT_EQ(ResuelveRuta("ClipArt\\Escudo.avi"), "clipart/ESCUDO.AVI");
    EXPECT_TRUE(ExisteRuta("CLIPART/escudo.AVI"));
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(antes);
}

}  // namespace
