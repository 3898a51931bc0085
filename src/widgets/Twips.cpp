/*
 * Scales lengths by a DPI read anew on each call, separately for each axis, and rounds pixel and
 * twip counts to the nearest int, halves away from zero.
 */
#include "widgets/Twips.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace {

double PuntosPorPulgada(Qt::Orientation sentido) {
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    if (pantalla == nullptr) return 96.0;
    return sentido == Qt::Horizontal ? pantalla->logicalDotsPerInchX()
                                     : pantalla->logicalDotsPerInchY();
}

}  // namespace

int TwipsAPixeles(double twips, Qt::Orientation sentido) {
    return int(std::lround(twips * PuntosPorPulgada(sentido) / TwipsPorPulgada));
}

int PixelesATwips(double pixeles, Qt::Orientation sentido) {
    return int(std::lround(pixeles * TwipsPorPulgada / PuntosPorPulgada(sentido)));
}

double TwipsPorPixel(Qt::Orientation sentido) {
    return TwipsPorPulgada / PuntosPorPulgada(sentido);
}

// Both edges are rounded, not the size, so that rectangles that meet in twips meet in pixels.
QRect RectTwips(double left, double top, double width, double height) {
    // At 96 dpi, left 20 and width 20 give x = 1 (from 1.33) and a right edge of 3 (from 2.67), so
    // the width is 2, although 20 twips alone round to 1.
    const int x = TwipsAPixeles(left);
    const int y = TwipsAPixeles(top, Qt::Vertical);
    return QRect(x, y, TwipsAPixeles(left + width) - x,
                 TwipsAPixeles(top + height, Qt::Vertical) - y);
}
