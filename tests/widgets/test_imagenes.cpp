/*
 * Exercises the lookup that turns a picture name into a pixmap, an icon or a cursor. The name list
 * drives the broad tests, which compare it with the embedded resources and ask for the three forms
 * of each entry. Other tests pick a few names to pin sizes, letter case, unknown names, caching
 * and cursor hot spots. Visibility is judged by painting a pixmap over a solid background and
 * counting the pixels that changed clearly. A contact sheet for the human eye is written only on
 * request.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "widgets/Imagenes.h"

// Every name a window asks for (resources/pictures/README.md says what each shows).
const QStringList kNombres = {
    "ABRIR",       "EXPORTARCSV", "GUARDAR",  "BOTONREDONDO", "CALCULADORA",  "DECIMALES",
    "ENVIAR0",     "ENVIAR1",     "EUCLIDES", "EXPRESIONES",  "FIBONACCI",    "FUNREC",
    "GO",          "HOJACALCULO", "MANO",     "MINICAL",      "PRIMOS",       "PROGRESO",
    "QUELDA",      "RECALCULAR",  "RECIBIR0", "RECIBIR1",     "RECURMOD",     "RECURSION",
    "RESULTADOS",  "REVISAR0",    "REVISAR1", "RSA",          "SEMAFOROROJO", "SEMAFOROVERDE",
    "SIGUIENTE",   "STOP",        "TCR",      "TRABAJANDO0",  "TRABAJANDO1",  "TRABAJANDO2",
    "TRABAJANDO3", "UNIDADES",    "ZOOM",
};

namespace {

// Kept close to white on purpose in the checks below: the two backgrounds differ by 15 per
// channel, 45 in total, so a picture has to pass on both of them.
const QColor kGrisVentana("#F0F0F0");

// How many pixels of the picture stand out from the background it is laid on.
int PixelesVisibles(const QPixmap& imagen, const QColor& fondo) {
    // The canvas has no alpha, so a transparent pixel of the picture simply shows the background
    // and scores a difference of 0.
    QImage lienzo(imagen.size(), QImage::Format_RGB32);
    lienzo.fill(fondo);
    QPainter pintor(&lienzo);
    pintor.drawPixmap(0, 0, imagen);
    // Painting is finished before the pixels are read back.
    pintor.end();
    int visibles = 0;
    for (int y = 0; y < lienzo.height(); ++y)
        for (int x = 0; x < lienzo.width(); ++x) {
            const QColor c = lienzo.pixelColor(x, y);
            const int diferencia = qAbs(c.red() - fondo.red()) + qAbs(c.green() - fondo.green()) +
                                   qAbs(c.blue() - fondo.blue());
            // The sum over three channels runs from 0 to 765. More than 90 means, for example, 31
            // steps in each channel (93), so faint antialiased edges do not count as visible.
            if (diferencia > 90) ++visibles;
        }
    return visibles;
}

// True when each pixel of column x is fully transparent; one faintly covered pixel is enough for
// false. The image needs an alpha channel, because opaque formats report alpha 255, and x must lie
// inside the image.
bool ColumnaVacia(const QImage& imagen, int x) {
    for (int y = 0; y < imagen.height(); ++y)
        if (qAlpha(imagen.pixel(x, y)) != 0) return false;
    return true;
}

// Every picture at 16, 32 and 64 pixels, first on window grey then on white, one row each.
QImage HojaDeContactos() {
    const int lados[] = {16, 32, 64}, celda = 72, margen = 124;
    // With 39 names the sheet is 124 + 6 × 72 = 556 pixels wide and 39 × 72 = 2808 high.
    QImage hoja(margen + 6 * celda, int(kNombres.size()) * celda, QImage::Format_RGB32);
    hoja.fill(Qt::white);
    QPainter pintor(&hoja);
    // Only the first three columns get the grey; the other three keep the white fill, so each size
    // appears once on each background.
    pintor.fillRect(margen, 0, 3 * celda, hoja.height(), kGrisVentana);
    for (int fila = 0; fila < kNombres.size(); ++fila) {
        const int y = fila * celda;
        pintor.drawText(QRect(4, y, margen - 8, celda), Qt::AlignVCenter, kNombres[fila]);
        for (int columna = 0; columna < 6; ++columna) {
            // The remainder repeats the three sizes for the second background: column 4 gives 4 %
            // 3 = 1, a 32-pixel picture on white.
            const int lado = lados[columna % 3];
            // Centres the picture in its cell. Column 4 starts at 124 + 288 = 412, and (72 - 32) /
            // 2 = 20 more puts the picture at 432.
            const int x = margen + columna * celda + (celda - lado) / 2;
            pintor.drawPixmap(x, y + (celda - lado) / 2,
                              ImagenPorNombre(kNombres[fila], {lado, lado}));
        }
    }
    return hoja;
}

}  // namespace

// Equality of the whole lists works both ways: a name without its file fails, and so does a file
// that no name in the list uses.
TEST(Imagenes, LosRecursosSonExactamenteLosNombrados) {
    QStringList ficheros = QDir(":/imagenes").entryList(QDir::Files, QDir::Name);
    QStringList esperados;
    for (const QString& nombre : kNombres) esperados << nombre + ".svg";
    // The name list is not in alphabetical order, while the directory listing is sorted by name,
    // so both must be sorted before comparing.
    esperados.sort();
    EXPECT_EQ(ficheros, esperados);
}

TEST(Imagenes, CadaNombreDaImagenIconoYCursor) {
    for (const QString& nombre : kNombres) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_TRUE(ExisteImagen(nombre));
        const QPixmap natural = ImagenPorNombre(nombre);
        // A null pixmap ends the whole test here, not just this turn of the loop; the trace tells
        // which name it was.
        ASSERT_FALSE(natural.isNull());
        EXPECT_GE(natural.width(), 16);
        const QIcon icono = IconoPorNombre(nombre);
        ASSERT_FALSE(icono.isNull());
        // The list is compared in order too, so adding or dropping an icon size means changing
        // this line.
        EXPECT_EQ(icono.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
        // Qt reports this shape for cursors made from a pixmap; a fallback to a standard cursor
        // would show its own shape instead.
        EXPECT_EQ(CursorPorNombre(nombre).shape(), Qt::BitmapCursor);
    }
}

// Small sizes are where a picture can vanish: a feature the SVG renderer skips, or a shape too
// pale for one of the two backgrounds the windows use.
TEST(Imagenes, SeVenA16PixelesSobreGrisYSobreBlanco) {
    for (const QString& nombre : kNombres) {
        SCOPED_TRACE(nombre.toStdString());
        const QPixmap imagen = ImagenPorNombre(nombre, {16, 16});
        // At least 16 of the 256 pixels must stand out, the equivalent of one full row.
        EXPECT_GE(PixelesVisibles(imagen, kGrisVentana), 16);
        EXPECT_GE(PixelesVisibles(imagen, Qt::white), 16);
    }
}

TEST(Imagenes, ElIconoUsaElDibujoHechoParaCadaTamano) {
    const QIcon icono = IconoPorNombre("RSA");
    for (int lado : {16, 24, 32, 48}) {
        SCOPED_TRACE(lado);
        const QImage esperada = ImagenPorNombre("RSA", {lado, lado}).toImage();
        // QImage equality also compares the pixel format, so the icon's image is converted first;
        // otherwise equal drawings could fail. A size scaled from another one would differ in its
        // pixels.
        EXPECT_EQ(icono.pixmap(lado, lado).toImage().convertToFormat(esperada.format()), esperada);
    }
}

// Comparing with the upper-case picture matters: a mere non-null check would also accept a
// different drawing.
TEST(Imagenes, ElNombreNoDistingueMayusculas) {
    const QImage referencia = ImagenPorNombre("PRIMOS", {32, 32}).toImage();
    for (const char* nombre : {"primos", "Primos", "pRiMoS"}) {
        SCOPED_TRACE(nombre);
        EXPECT_TRUE(ExisteImagen(nombre));
        EXPECT_EQ(ImagenPorNombre(nombre, {32, 32}).toImage(), referencia);
        EXPECT_FALSE(IconoPorNombre(nombre).isNull());
    }
    EXPECT_FALSE(CursorPorNombre("mano").pixmap().isNull());
}

// The near misses set the limits of the lookup: TRABAJANDO stops at 3, a leading space is not
// trimmed, and the file suffix is not part of the name.
TEST(Imagenes, UnNombreDesconocidoNoDaNada) {
    for (const char* nombre : {"NOEXISTE", "", "TRABAJANDO4", " PRIMOS", "PRIMOS.svg"}) {
        SCOPED_TRACE(nombre);
        EXPECT_FALSE(ExisteImagen(nombre));
        EXPECT_TRUE(ImagenPorNombre(nombre).isNull());
        EXPECT_TRUE(ImagenPorNombre(nombre, {32, 32}).isNull());
        EXPECT_TRUE(IconoPorNombre(nombre).isNull());
        // The second argument is the shape to fall back on for an unknown name; without it the
        // result is the plain arrow.
        EXPECT_EQ(CursorPorNombre(nombre, Qt::WaitCursor).shape(), Qt::WaitCursor);
        EXPECT_EQ(CursorPorNombre(nombre).shape(), Qt::ArrowCursor);
    }
}

// With both sides given the size is used as asked. A side of zero or less is worked out from the
// natural 24 × 48: height 32 gives width 32 × 24 / 48 = 16, and width 32 gives height 64.
TEST(Imagenes, TamanoPedidoNaturalOProporcional) {
    EXPECT_EQ(ImagenPorNombre("PRIMOS", {48, 48}).deviceIndependentSize(), QSizeF(48, 48));
    EXPECT_EQ(ImagenPorNombre("PRIMOS", {40, 20}).deviceIndependentSize(), QSizeF(40, 20));
    EXPECT_EQ(ImagenPorNombre("SEMAFOROVERDE").deviceIndependentSize(), QSizeF(24, 48));
    EXPECT_EQ(ImagenPorNombre("SEMAFOROVERDE", {0, 32}).deviceIndependentSize(), QSizeF(16, 32));
    EXPECT_EQ(ImagenPorNombre("SEMAFOROVERDE", {32, -1}).deviceIndependentSize(), QSizeF(32, 64));
}

// A tall picture in a square keeps its shape: empty bands at both sides, the picture between.
TEST(Imagenes, SinDeformarseYCentrada) {
    // Columns 9 and 22 mirror each other in a 32-pixel width (9 + 22 = 31), so a drawing stretched
    // sideways or pushed off centre tends to leave ink in one of them.
    const QImage cuadrada = ImagenPorNombre("SEMAFOROROJO", {32, 32}).toImage();
    EXPECT_TRUE(ColumnaVacia(cuadrada, 9));
    EXPECT_TRUE(ColumnaVacia(cuadrada, 22));
    EXPECT_FALSE(ColumnaVacia(cuadrada, 16));
}

// Copies of a QPixmap share their cache key, while one drawn anew gets its own. Equal keys
// therefore prove reuse, and the lower-case name shows that case does not split the cache.
TEST(Imagenes, SeDibujaUnaVezPorNombreYTamano) {
    const QPixmap primera = ImagenPorNombre("TCR", {24, 24});
    EXPECT_EQ(ImagenPorNombre("tcr", {24, 24}).cacheKey(), primera.cacheKey());
    EXPECT_NE(ImagenPorNombre("TCR", {32, 32}).cacheKey(), primera.cacheKey());
}

TEST(Imagenes, ElCursorActuaDondeApuntaElDibujo) {
    const QCursor mano = CursorPorNombre("MANO");
    ASSERT_FALSE(mano.pixmap().isNull());
    EXPECT_EQ(mano.pixmap().deviceIndependentSize(), QSizeF(32, 32));
    // The fingertip: the hot spot sits on the top edge of the drawn finger.
    const QImage dibujo = mano.pixmap().toImage();
    // The three checks together place the hot spot in rows 1 to 4: it is on ink, while row 0 of
    // the same column is transparent.
    const QPoint punta = mano.hotSpot();
    EXPECT_LE(punta.y(), 4);
    EXPECT_GT(qAlpha(dibujo.pixel(punta)), 0);
    EXPECT_EQ(qAlpha(dibujo.pixel(punta.x(), 0)), 0);
    // Without a pointing tip the hot spot is the middle of the 32 × 32 picture.
    EXPECT_EQ(CursorPorNombre("STOP").hotSpot(), QPoint(16, 16));
    EXPECT_FALSE(CursorPorNombre("GO").pixmap().isNull());
}

// Set QUELDA_HOJA_CONTACTOS to a .png path to get the contact sheet for review.
TEST(Imagenes, HojaDeContactos) {
    const QString destino = qEnvironmentVariable("QUELDA_HOJA_CONTACTOS");
    // An ordinary run skips here, so it writes no file.
    if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_HOJA_CONTACTOS not set";
    EXPECT_TRUE(HojaDeContactos().save(destino));
}
