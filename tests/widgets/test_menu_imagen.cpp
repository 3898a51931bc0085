/*
 * Saves a small canvas through MenuImagenLienzo and inspects what lands on disk. The fixture
 * builds a canvas with one axis and one label, Guarda picks PNG or SVG from the file name, and the
 * tests read the file back. When writing fails, Guarda returns false and its message is looked up
 * in the dialog recorder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "core/Dialogos.h"
#include "widgets/Lienzo.h"
#include "widgets/MenuImagenLienzo.h"

namespace {

class MenuImagen : public testing::Test {
protected:
    void SetUp() override {
        lienzo.resize(300, 200);
        // The scale equals the size in pixels, so the coordinates below can be read as pixels.
        lienzo.Scale(0, 0, 300, 200);
        lienzo.ReservaSitioEjes(QFont(QStringLiteral("Liberation Sans"), 8), QStringLiteral("000"));
        Lienzo::Eje eje;
        eje.desde = {0, 200};
        eje.hasta = {300, 200};
        eje.valorHasta = 100;
        eje.nombre = QStringLiteral("n");
        ejeX = lienzo.Agrega(eje);
        Lienzo::Etiqueta leyenda;
        leyenda.texto = QStringLiteral("Fibonacci");
        leyenda.posicion = {20, 20};
        lienzo.Agrega(leyenda);
        lienzo.show();
        // A fatal failure here makes googletest skip the test body, so no test runs on a canvas
        // that was not shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&lienzo));
    }
    QString Ruta(const char* nombre) const { return carpeta.filePath(QString::fromUtf8(nombre)); }

    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    Lienzo lienzo;
    Lienzo::Id ejeX = 0;
    // Holds a pointer to lienzo, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    MenuImagenLienzo menu{&lienzo, QStringLiteral("plano")};
};

TEST_F(MenuImagen, PngConLosEjesDelTamanoDelPlano) {
    ASSERT_TRUE(menu.Guarda(Ruta("plano.png")));
    const QImage guardada(Ruta("plano.png"));
    EXPECT_EQ(guardada.size(), lienzo.size());
    // The axis is hidden only after saving; a fresh picture must then differ from the file, which
    // shows that the file had the axis. Both go to one format first, as QImage counts different
    // formats as unequal.
    lienzo.Oculta(ejeX);
    EXPECT_NE(guardada.convertToFormat(QImage::Format_RGB32),
              menu.Imagen().convertToFormat(QImage::Format_RGB32))
        << "the axis's numbers and name are in the picture";
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(MenuImagen, SvgConSusTextosYSuTamano) {
    ASSERT_TRUE(menu.Guarda(Ruta("plano.svg")));
    QFile fichero(Ruta("plano.svg"));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(fichero.readAll());
    EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 300 200\"")))
        << svg.left(600).toStdString();
    // The angle brackets require each text to be a whole text node, not outlines or part of a
    // longer number. 0 and 100 are the axis's end values.
    for (const char* texto : {">Fibonacci<", ">n<", ">0<", ">100<"})
        EXPECT_TRUE(svg.contains(QString::fromUtf8(texto))) << texto;
}

TEST_F(MenuImagen, UnaCarpetaQueNoSePuedeEscribirSeDice) {
    for (const char* nombre : {"no/existe/plano.png", "no/existe/plano.svg"}) {
        // Emptied on each turn so that the count of one below belongs to this file name alone.
        dialogos.mensajes.clear();
        const QString ruta = Ruta(nombre);
        EXPECT_FALSE(menu.Guarda(ruta)) << nombre;
        ASSERT_EQ(dialogos.mensajes.size(), 1u) << nombre;
        EXPECT_EQ(dialogos.mensajes[0].texto,
                  QStringLiteral("No se ha podido guardar la imagen en ") + ruta);
        EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Guardar imagen"));
        EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Exclamacion);
    }
}

}  // namespace
