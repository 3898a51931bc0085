/*
 * Paints the block of cells shared by the fixed rows and the fixed columns, row by row, with the
 * same painter and pixel sizes as the headers, so that its grid lines continue into theirs.
 */
#include "widgets/RejillaEsquina.h"

#include <QPainter>

#include "widgets/Rejilla.h"
#include "widgets/RejillaPintor.h"

RejillaEsquina::RejillaEsquina(Rejilla* rejilla) : QWidget(rejilla), rejilla_(rejilla) {
    setMouseTracking(true);
}

void RejillaEsquina::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    int y = 0;
    for (int f = 0; f < rejilla_->FixedRows(); ++f) {
        const int alto = rejilla_->altoPixeles(f);
        int x = 0;
        for (int c = 0; c < rejilla_->FixedCols(); ++c) {
            const QRect celda(x, y, rejilla_->anchoPixeles(c), alto);
            RejillaPintor::Pinta(pintor, celda, rejilla_->aspectoCelda(f, c), rejilla_);
            x += celda.width();
        }
        y += alto;
    }
}
