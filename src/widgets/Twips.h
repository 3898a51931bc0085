#pragma once
#include <QRect>
#include <Qt>

// Window geometry in the lessons is written in twips (1,440 to the inch), as the classic design
// states it; these turn twips into pixels of the primary screen and back, with its logical DPI
// (96 when there is no screen: 15 twips to a pixel).
inline constexpr int TwipsPorPulgada = 1440;

int TwipsAPixeles(double twips, Qt::Orientation sentido = Qt::Horizontal);
int PixelesATwips(double pixeles, Qt::Orientation sentido = Qt::Horizontal);

// Twips in one pixel (15 at 96 dpi), unrounded, for surfaces that map twips without losing
// fractions of a pixel.
double TwipsPorPixel(Qt::Orientation sentido = Qt::Horizontal);
// A rectangle given in twips (left, top, width, height), in pixels.
QRect RectTwips(double left, double top, double width, double height);
