#include "widgets/RejillaPintor.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace {

// The rectangle of the given size placed in zona by an alignment.
QRect Coloca(const QRect& zona, QSize tamano, Qt::Alignment alineacion) {
    // The direction is fixed, so left stays left even in a right-to-left layout.
    return QStyle::alignedRect(Qt::LeftToRight, alineacion, tamano, zona);
}

// A single line far longer than its cell (a number of 30,000 digits) costs Qt a full layout on
// every paint: only the characters that can show are drawn, the start, end or middle of the
// text by its alignment. Digits have one width, so a centred number stays where it was.
QString ParteVisible(const QString& texto, const QRect& zona, const QFontMetrics& medidas,
                     Qt::Alignment alineacion) {
    int estrecho = medidas.horizontalAdvance(QLatin1Char('.'));
    for (QLatin1Char c : {QLatin1Char('i'), QLatin1Char('l'), QLatin1Char('1'), QLatin1Char(' '),
                          QLatin1Char(','), QLatin1Char('|')})
        estrecho = std::min(estrecho, medidas.horizontalAdvance(c));
    qsizetype caben = zona.width() / std::max(1, estrecho) + 2;
    if (texto.size() <= caben) return texto;
    // As many cut off on each side when centred.
    if ((texto.size() - caben) % 2 != 0) ++caben;
    if (alineacion & Qt::AlignRight) return texto.right(caben);
    if (alineacion & Qt::AlignHCenter) return texto.mid((texto.size() - caben) / 2, caben);
    return texto.left(caben);
}

}  // namespace

QSize RejillaPintor::TamanoMarca(const QWidget* widget) {
    const QStyle* estilo = widget->style();
    return {estilo->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget),
            estilo->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget)};
}

void RejillaPintor::Pinta(QPainter& pintor, const QRect& celda, const AspectoCelda& aspecto,
                          const QWidget* widget) {
    pintor.save();
    pintor.setClipRect(celda);
    pintor.fillRect(celda, aspecto.colorFondo);
    PintaBordes(pintor, celda, aspecto);
    QRect zona = celda.adjusted(Margen, 1, -Margen - 1, -1);
    PintaMarca(pintor, zona, aspecto, widget);
    PintaImagen(pintor, zona, aspecto);
    if (!aspecto.texto.isEmpty()) {
        pintor.setFont(aspecto.fuente);
        pintor.setPen(aspecto.colorTexto);
        // An elided cell shows its own "…"; any other draws what fits of a long text.
        const QFontMetrics medidas(aspecto.fuente, pintor.device());
        const QString texto =
            aspecto.recorte == Qt::ElideNone
                ? ParteVisible(aspecto.texto, zona, medidas, aspecto.alineacion)
                : medidas.elidedText(aspecto.texto, aspecto.recorte, zona.width());
        pintor.drawText(zona, int(aspecto.alineacion) | Qt::TextSingleLine, texto);
    }
    if (aspecto.foco) {
        QPen punteado(aspecto.colorTexto, 1, Qt::DotLine);
        pintor.setPen(punteado);
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRect(celda.adjusted(1, 1, -3, -3));
    }
    if (aspecto.colorMarco.isValid()) {
        pintor.setPen(QPen(aspecto.colorMarco, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        pintor.setBrush(Qt::NoBrush);
        pintor.drawRect(QRectF(celda).adjusted(1, 1, -1, -1));
    }
    pintor.restore();
}

void RejillaPintor::PintaBordes(QPainter& pintor, const QRect& celda, const AspectoCelda& aspecto) {
    pintor.setPen(aspecto.colorLinea);
    pintor.drawLine(celda.topRight(), celda.bottomRight());
    if (aspecto.lineaInferior) pintor.drawLine(celda.bottomLeft(), celda.bottomRight());
    if (aspecto.fija) {
        // A lighter inner edge gives fixed cells the raised look of a header.
        pintor.setPen(aspecto.colorFondo.lighter(115));
        // Both light lines stop one pixel short so that they leave the grid lines whole.
        pintor.drawLine(celda.topLeft(), celda.topRight() - QPoint(1, 0));
        pintor.drawLine(celda.topLeft(), celda.bottomLeft() - QPoint(0, 1));
    }
}

void RejillaPintor::PintaMarca(QPainter& pintor, QRect& zona, const AspectoCelda& aspecto,
                               const QWidget* widget) {
    if (aspecto.marca == MarcaCelda::Ninguna) return;
    const QSize tamano = TamanoMarca(widget);
    // A box without text follows the cell's alignment; beside text it goes to the left and keeps
    // only the vertical part.
    const Qt::Alignment donde =
        aspecto.texto.isEmpty() ? aspecto.alineacion
                                : (Qt::AlignLeft | (aspecto.alineacion & Qt::AlignVertical_Mask));
    QStyleOptionViewItem opcion;
    opcion.initFrom(widget);
    opcion.rect = Coloca(zona, tamano, donde);
    // This replaces the state that initFrom took from the widget, so the box looks enabled
    // whatever the widget's state.
    opcion.state = QStyle::State_Enabled |
                   (aspecto.marca == MarcaCelda::Marcada ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &opcion, &pintor, widget);
    if (!aspecto.texto.isEmpty()) zona.setLeft(opcion.rect.right() + 1 + Margen);
}

void RejillaPintor::PintaImagen(QPainter& pintor, QRect& zona, const AspectoCelda& aspecto) {
    if (aspecto.imagen.isNull()) return;
    QSize tamano = aspecto.imagen.deviceIndependentSize().toSize();
    // Pictures are only ever shrunk, in proportion; smaller ones keep their size.
    if (tamano.height() > zona.height() || tamano.width() > zona.width())
        tamano.scale(zona.size(), Qt::KeepAspectRatio);
    const QRect sitio = Coloca(zona, tamano, aspecto.alineacionImagen);
    pintor.drawPixmap(sitio, aspecto.imagen);
    // With other alignments the text keeps the whole zone and is drawn over the picture.
    if (aspecto.alineacionImagen & Qt::AlignLeft) zona.setLeft(sitio.right() + 1 + Margen);
}

int RejillaPintor::AnchoContenido(const AspectoCelda& aspecto, const QWidget* widget) {
    int ancho = QFontMetrics(aspecto.fuente).horizontalAdvance(aspecto.texto);
    if (aspecto.marca != MarcaCelda::Ninguna) ancho += TamanoMarca(widget).width() + Margen;
    if (!aspecto.imagen.isNull())
        ancho += aspecto.imagen.deviceIndependentSize().toSize().width() + Margen;
    // The margins in Pinta take 7 pixels of the width; 8 are added here, which leaves one to
    // spare.
    return ancho + 2 * Margen + 2;
}
