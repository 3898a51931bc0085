/*
 * Draws the legend's circle once, into a pixmap scaled by the screen's pixel ratio, and shows it
 * as the label's picture.
 */
#include "lessons/fibonacci/LeyendaPunto.h"

#include <QPainter>
#include <QPixmap>

LeyendaPunto::LeyendaPunto(const QString& nombre, const QColor& color, QWidget* padre)
    : QLabel(padre) {
    setObjectName(nombre);
    const qreal escala = devicePixelRatioF();
    QPixmap imagen(QSize(14, 14) * escala);
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QColor(64, 64, 64));
    pintor.setBrush(color);
    pintor.drawEllipse(QRectF(1, 1, 12, 12));
    // The painter must finish before the pixmap is used.
    pintor.end();
    setPixmap(imagen);
    setFixedSize(16, 16);
}
