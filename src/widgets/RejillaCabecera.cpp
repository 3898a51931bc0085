/*
 * Sizes and paints the fixed cells that lie in the table's two headers, with one class serving
 * both and branching on orientation(). RejillaVentana turns a section number into a grid column or
 * row, the Rejilla supplies that cell's look and RejillaPintor draws it. sizeHint and paintSection
 * add up the same pixel sizes, so the stacked cells fill the header exactly; keep the two loops in
 * step.
 */
#include "widgets/RejillaCabecera.h"

#include <QPainter>

#include "widgets/Rejilla.h"
#include "widgets/RejillaPintor.h"
#include "widgets/RejillaVentana.h"

RejillaCabecera::RejillaCabecera(Qt::Orientation orientacion, Rejilla* rejilla)
    : QHeaderView(orientacion, rejilla), rejilla_(rejilla) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    // Without this the header would apply the style's own minimum and widen very narrow columns or
    // rows.
    setMinimumSectionSize(1);
    viewport()->setMouseTracking(true);
}

QSize RejillaCabecera::sizeHint() const {
    int total = 0;
    if (orientation() == Qt::Horizontal) {
        for (int f = 0; f < rejilla_->FixedRows(); ++f) total += rejilla_->altoPixeles(f);
        return {0, total};
    }
    for (int c = 0; c < rejilla_->FixedCols(); ++c) total += rejilla_->anchoPixeles(c);
    return {total, 0};
}

void RejillaCabecera::paintSection(QPainter* pintor, const QRect& zona, int seccion) const {
    const RejillaVentana* ventana = rejilla_->ventana();
    if (orientation() == Qt::Horizontal) {
        const int col = ventana->colRejilla(seccion);
        // The section gives one dimension and the fixed rows the other: two fixed rows of 20
        // pixels are painted at y = top and top + 20, both as wide as the section.
        int y = zona.top();
        for (int f = 0; f < rejilla_->FixedRows(); ++f) {
            const QRect celda(zona.left(), y, zona.width(), rejilla_->altoPixeles(f));
            RejillaPintor::Pinta(*pintor, celda, rejilla_->aspectoCelda(f, col), rejilla_);
            y += celda.height();
        }
        return;
    }
    const int fila = ventana->filaRejilla(seccion);
    int x = zona.left();
    for (int c = 0; c < rejilla_->FixedCols(); ++c) {
        const QRect celda(x, zona.top(), rejilla_->anchoPixeles(c), zona.height());
        RejillaPintor::Pinta(*pintor, celda, rejilla_->aspectoCelda(fila, c), rejilla_);
        x += celda.width();
    }
}
