#include "widgets/Imagenes.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QPoint>
#include <QSvgRenderer>

namespace {

constexpr int kLadoCursor = 32;
constexpr int kLadosIcono[] = {16, 24, 32, 48};

QString Ruta(const QString& nombre) {
    return QStringLiteral(":/imagenes/%1.svg").arg(nombre.toUpper());
}

qreal EscalaPantalla() {
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// A side left out follows the picture's own proportions; both left out, its natural size.
QSize Completa(QSize pedido, QSize natural) {
    const bool ancho = pedido.width() > 0, alto = pedido.height() > 0;
    if (ancho && alto) return pedido;
    if (ancho)
        return {pedido.width(),
                qMax(1, qRound(qreal(pedido.width()) * natural.height() / natural.width()))};
    if (alto)
        return {qMax(1, qRound(qreal(pedido.height()) * natural.width() / natural.height())),
                pedido.height()};
    return natural;
}

// Proportions kept and the picture centred, so a tall traffic light asked for as a square
// icon is not squashed.
QPixmap Dibuja(QSvgRenderer& svg, QSize logico, qreal escala) {
    QPixmap pixmap(logico * escala);
    pixmap.fill(Qt::transparent);
    QPainter pintor(&pixmap);
    svg.setAspectRatioMode(Qt::KeepAspectRatio);
    svg.render(&pintor, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    pintor.end();
    pixmap.setDevicePixelRatio(escala);
    return pixmap;
}

// Cached under what was asked for, so the natural size is looked up (and the file parsed)
// only on the first request.
QPixmap Pixmap(const QString& nombre, QSize pedido, qreal escala) {
    const QString clave = QStringLiteral("quelda/imagen/%1/%2x%3@%4")
                              .arg(nombre.toUpper())
                              .arg(pedido.width())
                              .arg(pedido.height())
                              .arg(escala);
    QPixmap pixmap;
    if (QPixmapCache::find(clave, &pixmap)) return pixmap;
    if (!ExisteImagen(nombre)) return {};
    QSvgRenderer svg(Ruta(nombre));
    if (!svg.isValid() || svg.defaultSize().isEmpty()) return {};
    const QSize logico = Completa(pedido, svg.defaultSize());
    pixmap = Dibuja(svg, logico, escala);
    QPixmapCache::insert(clave, pixmap);
    return pixmap;
}

// Where the cursor acts, on its 32-pixel grid.
QPoint PuntoActivo(const QString& nombre) {
    if (nombre.compare(QLatin1String("MANO"), Qt::CaseInsensitive) == 0) return {12, 2};
    return {kLadoCursor / 2, kLadoCursor / 2};
}

}  // namespace

QPixmap ImagenPorNombre(const QString& nombre, QSize tamano) {
    return Pixmap(nombre, tamano, EscalaPantalla());
}

QIcon IconoPorNombre(const QString& nombre) {
    QIcon icono;
    if (!ExisteImagen(nombre)) return icono;
    const qreal escala = EscalaPantalla();
    for (int lado : kLadosIcono) {
        icono.addPixmap(Pixmap(nombre, {lado, lado}, 1.0));
        if (escala != 1.0) icono.addPixmap(Pixmap(nombre, {lado, lado}, escala));
    }
    return icono;
}

QCursor CursorPorNombre(const QString& nombre, Qt::CursorShape defecto) {
    const QPixmap imagen = ImagenPorNombre(nombre, {kLadoCursor, kLadoCursor});
    if (imagen.isNull()) return QCursor(defecto);
    const QPoint punto = PuntoActivo(nombre);
    return QCursor(imagen, punto.x(), punto.y());
}

bool ExisteImagen(const QString& nombre) {
    return !nombre.isEmpty() && QFile::exists(Ruta(nombre));
}
