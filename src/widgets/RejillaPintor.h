#pragma once
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "widgets/RejillaCelda.h"

class QPainter;
class QWidget;

// Everything that decides how one cell looks, resolved from the cell, its column and the
// grid's colours.
struct AspectoCelda {
    QString texto;
    QFont fuente;
    QColor colorTexto;
    QColor colorFondo;
    QColor colorLinea;
    Qt::Alignment alineacion;
    MarcaCelda marca = MarcaCelda::Ninguna;
    QPixmap imagen;
    Qt::Alignment alineacionImagen;
    bool fija = false;
    bool foco = false;          // the current cell of a focused grid
    QColor colorMarco;          // valid: a solid frame marks the current cell
    bool lineaInferior = true;  // false inside a run of merged cells
    // How a text wider than its cell is cut: by the cell's edge, or with "…".
    Qt::TextElideMode recorte = Qt::ElideNone;
};

// Paints a cell, data or fixed, the same way for the table, its headers and its corner:
// background, the grid lines on its right and bottom edges, check box, picture and text.
class RejillaPintor {
public:
    static constexpr int Margen = 3;

    static void Pinta(QPainter& pintor, const QRect& celda, const AspectoCelda& aspecto,
                      const QWidget* widget);
    // The width in pixels that shows the whole content.
    static int AnchoContenido(const AspectoCelda& aspecto, const QWidget* widget);

private:
    static QSize TamanoMarca(const QWidget* widget);
    static void PintaMarca(QPainter& pintor, QRect& zona, const AspectoCelda& aspecto,
                           const QWidget* widget);
    static void PintaImagen(QPainter& pintor, QRect& zona, const AspectoCelda& aspecto);
    static void PintaBordes(QPainter& pintor, const QRect& celda, const AspectoCelda& aspecto);
};
