/*
 * Tests a drawing widget that keeps shapes, lines, labels, axes and point sets in logical
 * coordinates and paints them in pixels. Most tests share a fixture whose scale makes one unit one
 * pixel, so expected positions can be worked out by hand. Items are added through the widget,
 * which returns a handle for later changes, and the result is read from a rendered image or a grab
 * of the widget. Tests about pointer events, cached layers or repaints show the window first.
 * Twips conversion is checked alongside, as it sets the default scale.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include "widgets/Lienzo.h"
#include "widgets/Twips.h"

namespace {

// Saturated colours allow exact comparison of pixels inside a shape, and white is what an
// unpainted canvas shows.
const QColor kRojo(255, 0, 0);
const QColor kAzul(0, 0, 255);
const QColor kVerde(0, 255, 0);
const QColor kBlanco(255, 255, 255);

// Counts the paint events a widget gets and remembers the last one's rectangle.
class Pintadas : public QObject {
public:
    // Returning false lets the event go on to the widget, so watching does not stop it from
    // painting.
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) {
            ++cuantas;
            ultima = static_cast<QPaintEvent*>(evento)->rect();
        }
        return false;
    }
    int cuantas = 0;
    QRect ultima;
};

// 200 × 100 pixels over a logical 200 × 100 with y growing upwards: one unit is one pixel,
// logical (0, 100) is the top left corner.
class LienzoTest : public testing::Test {
protected:
    // The arguments are left, top, right and bottom. Top 100 above bottom 0 is what makes y grow
    // upwards.
    void SetUp() override {
        lienzo.resize(200, 100);
        lienzo.Scale(0, 100, 200, 0);
    }

    // Needed before tests that count paints or send pointer events. The last step handles paints
    // still pending from showing the window. A failed assertion leaves only this helper, and the
    // calling test goes on.
    void Muestra() {
        lienzo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&lienzo));
        QApplication::processEvents();
    }

    // Without a border the fill alone decides the colours at the edges. Callers pass the logical
    // top and a negative height: (10, 90, 20, -20) covers y from 90 down to 70, which is pixel
    // rows 10 to 30.
    Lienzo::Id Rectangulo(QRectF caja, QColor color) {
        Lienzo::Figura figura;
        figura.caja = caja;
        figura.relleno = color;
        figura.estiloBorde = Qt::NoPen;
        return lienzo.Agrega(figura);
    }

    // Renders the canvas anew at its own size on each call, so it reflects the latest change and
    // works without a visible window.
    QColor Pixel(QPoint p) { return lienzo.Imagen(lienzo.size()).pixelColor(p); }

    // The framework builds a new fixture for each test, so items, scale and handles never carry
    // over.
    Lienzo lienzo;
};

TEST_F(LienzoTest, MapsLogicalToPixelsWithYUpwards) {
    EXPECT_EQ(lienzo.ScaleTop(), 100);
    // Height is bottom minus top, 0 - 100, and its sign carries the direction of y.
    EXPECT_EQ(lienzo.ScaleHeight(), -100);
    struct Caso {
        QPointF logico;
        QPointF pixel;
    };
    // Here pixel y is 100 minus logical y, so 75 lands on 25 and 10 on 90. Both directions are
    // checked with the same pairs.
    const Caso sinBorde[] = {
        {{0, 100}, {0, 0}}, {{200, 0}, {200, 100}}, {{50, 75}, {50, 25}}, {{150, 10}, {150, 90}}};
    for (const Caso& caso : sinBorde) {
        EXPECT_EQ(lienzo.APixeles(caso.logico), caso.pixel);
        EXPECT_EQ(lienzo.ALogico(caso.pixel), caso.logico);
    }
    // The flat border's pixel on each side is outside the scale: 198 × 98 pixels remain.
    lienzo.setBorde(Lienzo::Borde::Plano);
    // The far corner is 1 + 198 = 199 across and 1 + 98 = 99 down, while the middle stays where it
    // was.
    const Caso conBorde[] = {{{0, 100}, {1, 1}}, {{200, 0}, {199, 99}}, {{100, 50}, {100, 50}}};
    for (const Caso& caso : conBorde) {
        EXPECT_EQ(lienzo.APixeles(caso.logico), caso.pixel);
        EXPECT_EQ(lienzo.ALogico(caso.pixel), caso.logico);
    }
}

// Uses a bare widget rather than the fixture, because SetUp would replace the default scale under
// test.
TEST(LienzoEscala, DefaultIsTwipsOfTheSizeAndSettingOneValueKeepsTheOthers) {
    const double tx = TwipsPorPixel(Qt::Horizontal);
    const double ty = TwipsPorPixel(Qt::Vertical);
    Lienzo lienzo;
    lienzo.resize(200, 100);
    EXPECT_DOUBLE_EQ(lienzo.ScaleWidth(), 200 * tx);
    EXPECT_DOUBLE_EQ(lienzo.ScaleHeight(), 100 * ty);
    // Twips stay twips when the widget grows: the same point, the same pixel.
    lienzo.resize(400, 200);
    EXPECT_DOUBLE_EQ(lienzo.ScaleWidth(), 400 * tx);
    EXPECT_EQ(lienzo.APixeles(QPointF(30 * tx, 45 * ty)), QPointF(30, 45));

    // Only top and height change; left stays 0 and the width stays at 400 pixels' worth of twips.
    lienzo.setScaleTop(100);
    lienzo.setScaleHeight(-100);
    EXPECT_DOUBLE_EQ(lienzo.ScaleLeft(), 0);
    EXPECT_DOUBLE_EQ(lienzo.ScaleWidth(), 400 * tx);
    // Logical 0 is now the bottom: (0 - 100) / -100 of the 200 pixels gives row 200.
    EXPECT_EQ(lienzo.APixeles(QPointF(0, 0)), QPointF(0, 200));
    lienzo.Scale(0, 0, 0, 10);  // no width: ignored
    EXPECT_DOUBLE_EQ(lienzo.ScaleHeight(), -100);
    // Without arguments the scale goes back to twips of the current size, discarding the values
    // set above.
    lienzo.Scale();
    EXPECT_DOUBLE_EQ(lienzo.ScaleHeight(), 200 * ty);
}

TEST(Twips, RectanglesThatMeetInTwipsMeetInPixels) {
    const double t = TwipsPorPixel();
    EXPECT_EQ(RectTwips(10 * t, 20 * TwipsPorPixel(Qt::Vertical), 30 * t,
                        40 * TwipsPorPixel(Qt::Vertical)),
              QRect(10, 20, 30, 40));
    // 7⅓ pixels each: rounding the widths alone would open a gap by the third one.
    const double ancho = t * 22 / 3;
    for (int i = 1; i < 6; ++i) {
        const QRect antes = RectTwips((i - 1) * ancho, 0, ancho, 100);
        // QRect's right() is the last column inside, hence the + 1. With edges rounded at 7, 15,
        // 22, 29 and 37 the widths alternate between 7 and 8, and neighbours still touch.
        EXPECT_EQ(RectTwips(i * ancho, 0, ancho, 100).left(), antes.right() + 1) << i;
    }
}

TEST_F(LienzoTest, ReportsThePointerInLogicalUnits) {
    Muestra();
    QSignalSpy movido(&lienzo, &Lienzo::MouseMove);
    QSignalSpy pulsado(&lienzo, &Lienzo::MouseDown);
    QSignalSpy soltado(&lienzo, &Lienzo::MouseUp);

    // Qt drops a move to where the pointer already is, maybe from an earlier test: two moves.
    QTest::mouseMove(&lienzo, QPoint(10, 10));
    QTest::mouseMove(&lienzo, QPoint(50, 25));
    ASSERT_FALSE(movido.isEmpty());
    // The last signal is read because two moves were sent and the first may or may not be
    // reported. Pixel row 25 is logical 100 - 25 = 75.
    EXPECT_EQ(movido.last().at(0).toPointF(), QPointF(50, 75));

    QTest::mousePress(&lienzo, Qt::LeftButton, {}, QPoint(150, 90));
    QTest::mouseRelease(&lienzo, Qt::LeftButton, {}, QPoint(160, 80));
    ASSERT_EQ(pulsado.size(), 1);
    // Press and release use different points, so a position remembered from one cannot pass for
    // the other: rows 90 and 80 become 10 and 20.
    EXPECT_EQ(pulsado[0].at(0).toPointF(), QPointF(150, 10));
    EXPECT_EQ(pulsado[0].at(1).value<Qt::MouseButton>(), Qt::LeftButton);
    ASSERT_EQ(soltado.size(), 1);
    EXPECT_EQ(soltado[0].at(0).toPointF(), QPointF(160, 20));
}

TEST_F(LienzoTest, ItemsAreChangedHiddenAndRemovedByHandle) {
    const Lienzo::Id rojo = Rectangulo(QRectF(10, 90, 20, -20), kRojo);  // pixels 10..30, 10..30
    const Lienzo::Id linea = lienzo.Agrega(Lienzo::Linea{{0, 0}, {200, 100}});
    const Lienzo::Id texto = lienzo.Agrega(Lienzo::Etiqueta{"x", {100, 50}});
    EXPECT_NE(rojo, 0);
    EXPECT_NE(rojo, linea);
    EXPECT_NE(linea, texto);
    EXPECT_EQ(lienzo.Elementos(), 3);
    // A handle of another kind of item gives a null pointer, and changing it under the wrong type
    // is refused with false.
    EXPECT_EQ(lienzo.FiguraDe(linea), nullptr);
    EXPECT_FALSE(lienzo.Modifica<Lienzo::Linea>(rojo, [](auto&) {}));
    EXPECT_EQ(Pixel({20, 20}), kRojo);

    // Moved: gone from where it was, there where it went, the rest untouched.
    ASSERT_TRUE(lienzo.Modifica<Lienzo::Figura>(rojo, [](auto& f) { f.caja.moveLeft(110); }));
    EXPECT_EQ(lienzo.FiguraDe(rojo)->caja, QRectF(110, 90, 20, -20));
    EXPECT_EQ(Pixel({20, 20}), kBlanco);
    EXPECT_EQ(Pixel({120, 20}), kRojo);
    EXPECT_EQ(lienzo.EtiquetaDe(texto)->texto, "x");

    // Hiding keeps the item and its place, so showing it again needs nothing but the handle.
    EXPECT_TRUE(lienzo.Oculta(rojo));
    EXPECT_EQ(Pixel({120, 20}), kBlanco);
    EXPECT_TRUE(lienzo.Muestra(rojo));
    EXPECT_EQ(Pixel({120, 20}), kRojo);

    EXPECT_TRUE(lienzo.Quita(linea));
    EXPECT_FALSE(lienzo.Existe(linea));
    // Removing twice is harmless but reports false the second time.
    EXPECT_FALSE(lienzo.Quita(linea));
    EXPECT_TRUE(lienzo.Existe(texto));
    EXPECT_EQ(lienzo.Elementos(), 2);
    // The handles after the removed one still find their own items.
    EXPECT_EQ(lienzo.EtiquetaDe(texto)->texto, "x");

    lienzo.Cls();
    EXPECT_EQ(lienzo.Elementos(), 0);
    EXPECT_FALSE(lienzo.Existe(rojo));
    EXPECT_EQ(Pixel({120, 20}), kBlanco);
    // Clearing does not restart the handles. If they were reused, a caller still holding the old
    // red handle could change the new blue item by mistake.
    const Lienzo::Id nuevo = Rectangulo(QRectF(0, 100, 10, -10), kAzul);
    EXPECT_TRUE(nuevo != rojo && nuevo != linea && nuevo != texto);
    EXPECT_FALSE(lienzo.Oculta(rojo));
}

TEST_F(LienzoTest, FillsACircleWhereItsBoxMaps) {
    Lienzo::Figura circulo;
    circulo.forma = Lienzo::Forma::Circulo;
    circulo.caja = QRectF(40, 85, 20, -20);  // pixels (40, 15) to (60, 35), centre (50, 25)
    circulo.relleno = kRojo;
    circulo.borde = kRojo;
    // Fill and border share one colour, so samples near the rim do not depend on the border's
    // width.
    lienzo.Agrega(circulo);
    // A circle in a tall box is as wide as the box: diameter 20 of the 60 pixels.
    circulo.caja = QRectF(140, 80, 20, -60);  // pixels (140, 20) to (160, 80), centre (150, 50)
    lienzo.Agrega(circulo);

    struct Caso {
        QPoint pixel;
        QColor color;
    };
    // Each circle has radius 10. Pixel (41, 16) is inside the first box but about 12 from the
    // centre, so it must stay white; (150, 37) is inside the tall box, yet 13 above its centre.
    const Caso casos[] = {
        {{50, 25}, kRojo},    {{50, 17}, kRojo},    {{57, 25}, kRojo},  {{50, 12}, kBlanco},
        {{62, 25}, kBlanco},  {{41, 16}, kBlanco},  {{150, 50}, kRojo}, {{150, 42}, kRojo},
        {{150, 37}, kBlanco}, {{150, 63}, kBlanco}, {{142, 50}, kRojo}, {{0, 0}, kBlanco},
    };
    const QImage imagen = lienzo.Imagen(QSize(200, 100));
    for (const Caso& caso : casos)
        EXPECT_EQ(imagen.pixelColor(caso.pixel), caso.color)
            << caso.pixel.x() << "," << caso.pixel.y();
    // Twice the size, twice the distances.
    const QImage doble = lienzo.Imagen(QSize(400, 200));
    // The first circle now has centre (100, 50) and radius 20: row 34 is 16 above the centre and
    // inside, row 24 is 26 above and outside.
    EXPECT_EQ(doble.pixelColor(100, 50), kRojo);
    EXPECT_EQ(doble.pixelColor(100, 34), kRojo);
    EXPECT_EQ(doble.pixelColor(100, 24), kBlanco);
}

TEST_F(LienzoTest, ResizingKeepsLogicalPositions) {
    Muestra();
    const Lienzo::Id rojo = Rectangulo(QRectF(40, 85, 20, -20), kRojo);
    EXPECT_EQ(lienzo.grab().toImage().pixelColor(50, 25), kRojo);
    lienzo.resize(400, 200);
    QApplication::processEvents();
    EXPECT_EQ(lienzo.FiguraDe(rojo)->caja, QRectF(40, 85, 20, -20));
    EXPECT_EQ(lienzo.APixeles(QPointF(50, 75)), QPointF(100, 50));
    const QImage imagen = lienzo.grab().toImage();
    // At double size the box covers columns 80 to 120 and rows 30 to 70. (85, 35) falls in its
    // enlarged corner, while (50, 25), red before, is now outside.
    EXPECT_EQ(imagen.pixelColor(100, 50), kRojo);
    EXPECT_EQ(imagen.pixelColor(85, 35), kRojo);
    EXPECT_EQ(imagen.pixelColor(50, 25), kBlanco);
}

TEST_F(LienzoTest, MarginsMoveTheScaleInsideAndItemsPaintIntoThem) {
    lienzo.setMargenes(QMargins(30, 5, 10, 35));
    // The logical 200 × 100 now fills 160 × 60 pixels from (30, 5).
    EXPECT_EQ(lienzo.APixeles(QPointF(0, 100)), QPointF(30, 5));
    EXPECT_EQ(lienzo.APixeles(QPointF(200, 0)), QPointF(190, 65));
    EXPECT_EQ(lienzo.ALogico(QPointF(110, 35)), QPointF(100, 50));
    Lienzo::Eje eje;
    eje.desde = {0, 0};
    eje.hasta = {200, 0};
    eje.nombre = QStringLiteral("n");
    lienzo.Agrega(eje);
    // Only the name: there is no range yet. It stands in the bottom margin, under the axis.
    const QImage imagen = lienzo.Imagen(lienzo.size());
    bool tinta = false;
    // The axis runs along row 65 from column 30 to 190, with its middle at 110. Searching columns
    // 100 to 119 below it accepts any ink of the name without relying on exact glyph shapes.
    for (int y = 66; y < 100; ++y)
        for (int x = 100; x < 120; ++x) tinta |= imagen.pixelColor(x, y) != kBlanco;
    EXPECT_TRUE(tinta);
}

TEST_F(LienzoTest, AxisNumbersFitTheAxisAtEverySize) {
    Lienzo::Eje eje;
    eje.desde = {0, 50};
    eje.hasta = {200, 50};
    eje.valorDesde = 0;
    eje.valorHasta = 1000000;
    eje.fuente = QFont(QStringLiteral("Liberation Sans"), 8);
    const Lienzo::Id id = lienzo.Agrega(eje);
    // Measured with the axis's own font on this widget, so the widths match the resolution it
    // paints at.
    const QFontMetricsF fm(eje.fuente, &lienzo);
    MarcasEje antes;
    for (int ancho : {800, 400, 200, 100}) {
        lienzo.resize(ancho, 100);
        const MarcasEje marcas = lienzo.MarcasDe(id);
        ASSERT_GE(marcas.valores.size(), 2) << ancho;
        EXPECT_EQ(marcas.valores.front(), 0) << ancho;
        // Neighbouring numbers never overlap: each gets at least its own width.
        const double pixelesPorPaso = ancho * marcas.paso / 1000000;
        // The last value has the most digits, so its text stands for the widest number.
        EXPECT_GE(pixelesPorPaso, fm.horizontalAdvance(TextoMarca(marcas.valores.back(), 0)))
            << ancho;
        if (antes.paso > 0) {
            // Widths go from wide to narrow, so the step may stay or grow but must not shrink.
            EXPECT_GE(marcas.paso, antes.paso) << "fewer numbers when narrower";
        }
        antes = marcas;
    }
    // Asking for the marks of an item that is not an axis gives an empty list.
    EXPECT_TRUE(lienzo.MarcasDe(Rectangulo(QRectF(0, 0, 1, 1), kRojo)).valores.isEmpty());
}

TEST_F(LienzoTest, LaterItemsPaintInFrontUntilReordered) {
    const Lienzo::Id rojo = Rectangulo(QRectF(0, 100, 60, -60), kRojo);
    Rectangulo(QRectF(30, 70, 60, -60), kAzul);
    // Red covers pixels 0 to 60 and blue 30 to 90 in both directions, so (45, 45) lies in the
    // overlap and shows whichever is in front.
    EXPECT_EQ(Pixel({45, 45}), kAzul);
    lienzo.AlFrente(rojo);
    EXPECT_EQ(Pixel({45, 45}), kRojo);
    lienzo.AlFondo(rojo);
    EXPECT_EQ(Pixel({45, 45}), kAzul);
}

TEST_F(LienzoTest, PointSetsGrowAndChangeOnTheirCachedLayer) {
    Muestra();
    Lienzo::Puntos puntos;
    puntos.relleno = kVerde;
    puntos.tamano = QSizeF(6, 6);
    puntos.centros = {{20, 80}, {100, 50}};
    const Lienzo::Id id = lienzo.Agrega(puntos);
    EXPECT_EQ(lienzo.grab().toImage().pixelColor(20, 20), kVerde);  // builds the layer

    lienzo.AgregaPunto(id, {180, 10});
    // The new point must appear without losing those already on the layer.
    QImage imagen = lienzo.grab().toImage();
    EXPECT_EQ(imagen.pixelColor(180, 90), kVerde);
    EXPECT_EQ(imagen.pixelColor(20, 20), kVerde);
    EXPECT_EQ(imagen.pixelColor(100, 50), kVerde);

    lienzo.MuevePunto(id, 0, {60, 60});
    imagen = lienzo.grab().toImage();
    // Moving has to erase as well as draw: painting the new spot over the old layer would leave
    // the first marker behind.
    EXPECT_EQ(imagen.pixelColor(20, 20), kBlanco);
    EXPECT_EQ(imagen.pixelColor(60, 40), kVerde);
    // Three points remain: two from the start and one added, as moving adds none.
    EXPECT_EQ(lienzo.PuntosDe(id)->centros.size(), 3);
}

// 100,000 one-pixel markers on a checkerboard, each square ten times over: every one lands on
// its own pixel, and the repeats (skipped as already painted) leave no hole.
TEST_F(LienzoTest, AHundredThousandPointsLandOnTheirPixels) {
    Lienzo::Puntos tablero;
    tablero.forma = Lienzo::Forma::Rectangulo;
    tablero.tamano = QSizeF(1, 1);
    tablero.relleno = kAzul;
    // The halves put each marker on a pixel's centre: logical y of 99.5 - y maps to pixel y + 0.5.
    // Starting at y % 2 picks the squares where x + y is even, 100 per row, so 100 × 100 × 10
    // gives 100,000.
    for (int vez = 0; vez < 10; ++vez)
        for (int y = 0; y < 100; ++y)
            for (int x = y % 2; x < 200; x += 2) tablero.centros.append({x + 0.5, 99.5 - y});
    ASSERT_EQ(tablero.centros.size(), 100000);
    lienzo.Agrega(tablero);
    const QImage imagen = lienzo.Imagen(lienzo.size());
    // Mismatches are summed so that a failure prints one number instead of up to 20,000 messages.
    int errores = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            errores += imagen.pixelColor(x, y) != ((x + y) % 2 == 0 ? kAzul : kBlanco);
    EXPECT_EQ(errores, 0);
}

TEST_F(LienzoTest, LabelsKeepTheirPointSizeAndStandOnTheirAnchor) {
    lienzo.Agrega(Lienzo::Etiqueta{"Fibonacci", {100, 50}, Qt::AlignRight | Qt::AlignBottom});
    // Returns the smallest rectangle around the non-white pixels of a rendering at the given size.
    // It stays empty if nothing was painted, which the assertion below catches before the edges
    // are compared.
    auto tinta = [this](QSize tamano) {
        const QImage imagen = lienzo.Imagen(tamano);
        QRect caja;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (imagen.pixelColor(x, y) != kBlanco) caja |= QRect(x, y, 1, 1);
        return caja;
    };
    const QRect normal = tinta(QSize(200, 100));
    const QRect doble = tinta(QSize(400, 200));
    ASSERT_FALSE(normal.isEmpty());
    // Aligned right and bottom, the text ends at its anchor and stands above it. A few pixels of
    // slack allow for space beside the last letter.
    EXPECT_LE(normal.right(), 100);
    EXPECT_GE(normal.right(), 96);
    EXPECT_LE(normal.bottom(), 50);
    EXPECT_LE(doble.right(), 200);
    EXPECT_GE(doble.right(), 196);
    // The anchor moves with the scale, to column 200, but the text keeps its size; the tolerance
    // covers differences in glyph placement.
    EXPECT_NEAR(doble.width(), normal.width(), 2);
    EXPECT_NEAR(doble.height(), normal.height(), 1);
}

TEST_F(LienzoTest, RepaintsOnlyTheChangeAndNothingWhileRedrawIsOff) {
    Muestra();
    Pintadas pintadas;
    // Installed once the window is up, so the first paints are not counted. Qt drops the filter by
    // itself when the watcher is destroyed at the end of the test.
    lienzo.installEventFilter(&pintadas);
    Lienzo::Puntos serie;
    serie.tamano = QSizeF(4, 4);
    const Lienzo::Id id = lienzo.Agrega(serie);

    lienzo.AgregaPunto(id, {100, 50});
    QApplication::processEvents();
    ASSERT_GE(pintadas.cuantas, 1);
    EXPECT_TRUE(pintadas.ultima.contains(QPoint(100, 50)));
    // A 4-pixel marker may repaint some margin around it, but nothing near the full 200 pixels.
    EXPECT_LT(pintadas.ultima.width(), 20);

    lienzo.setRedraw(false);
    // The count restarts because earlier changes have already caused paints.
    pintadas.cuantas = 0;
    lienzo.AgregaPunto(id, {20, 20});
    Rectangulo(QRectF(0, 100, 50, -50), kRojo);
    lienzo.Cls();
    Rectangulo(QRectF(0, 100, 50, -50), kAzul);
    QApplication::processEvents();
    EXPECT_EQ(pintadas.cuantas, 0);
    lienzo.setRedraw(true);
    QApplication::processEvents();
    EXPECT_GE(pintadas.cuantas, 1);
    // Blue proves that the changes made while redraw was off were kept and applied in order: the
    // red square was cleared before the blue one was added.
    EXPECT_EQ(lienzo.grab().toImage().pixelColor(10, 10), kAzul);
}

}  // namespace
