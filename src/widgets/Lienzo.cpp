/*
 * Keeps a list of shapes, lines, labels, axes and point sets in logical coordinates and paints
 * them, first to last, on a widget, an image or a foreign painter. An id leads through indices_ to
 * a position in elementos_, so the two must change together. An edit turns into a pixel rectangle
 * gathered in pendiente_, or into a single flag while redrawing is off, and paintEvent clears that
 * rectangle and runs Pinta. Pinta maps the items with the current scale and leaves the painter in
 * pixels, so pens and fonts keep their size when the scale changes. Point sets go through a cached
 * layer on screen and through a temporary one elsewhere.
 */
#include "widgets/Lienzo.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <QEnterEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLineF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "widgets/Twips.h"

namespace {

using Forma = Lienzo::Forma;

// The square kinds take the shorter side of their box, centred in it, as the classic shapes do.
QRectF CajaForma(Forma forma, const QRectF& caja) {
    if (forma != Forma::Cuadrado && forma != Forma::Circulo && forma != Forma::CuadradoRedondeado)
        return caja;
    const qreal lado = std::min(caja.width(), caja.height());
    QRectF cuadrado(0, 0, lado, lado);
    cuadrado.moveCenter(caja.center());
    return cuadrado;
}

void DibujaForma(QPainter& pintor, Forma forma, const QRectF& caja) {
    const QRectF r = CajaForma(forma, caja);
    switch (forma) {
        case Forma::Rectangulo:
        case Forma::Cuadrado:
            pintor.drawRect(r);
            break;
        case Forma::Ovalo:
        case Forma::Circulo:
            pintor.drawEllipse(r);
            break;
        case Forma::RectanguloRedondeado:
        case Forma::CuadradoRedondeado: {
            // The radius is a sixth of the shorter side: a box of 60 by 30 gets corners of radius
            // 5.
            const qreal radio = std::min(r.width(), r.height()) / 6;
            pintor.drawRoundedRect(r, radio, radio);
            break;
        }
    }
}

QPen Pluma(const QColor& color, qreal grosor, Qt::PenStyle estilo) {
    // An invalid colour means no outline at all, and in Brocha no filling; a default QColor is
    // invalid.
    if (!color.isValid() || estilo == Qt::NoPen) return QPen(Qt::NoPen);
    return QPen(color, grosor, estilo);
}

QBrush Brocha(const QColor& color) {
    return color.isValid() ? QBrush(color) : QBrush(Qt::NoBrush);
}

// A thin axis-parallel line drawn between two pixel rows is a grey smear two pixels wide under
// antialiasing; moved onto the middle of one row it is sharp.
void CentraEnPixel(QPointF& desde, QPointF& hasta, qreal grosor) {
    // A line of even width already fills whole rows when it lies on a pixel edge. A width of 0 is
    // treated as 1, because Qt draws such a pen one pixel wide.
    if (std::lround(std::max<qreal>(grosor, 1)) % 2 == 0) return;
    // With width 1, y = 10.2 becomes 10.5 and covers just row 10. Slanted lines match neither test
    // and stay where they are.
    if (desde.y() == hasta.y()) desde.ry() = hasta.ry() = std::floor(desde.y()) + 0.5;
    if (desde.x() == hasta.x()) desde.rx() = hasta.rx() = std::floor(desde.x()) + 0.5;
}

// Without alignment flags the text hangs to the right of and below the anchor; each flag names the
// edge or middle that is put on the anchor instead. A text of 40 by 12 at (100, 50) with
// AlignHCenter and AlignBottom fills x 80 to 120 and y 38 to 50.
QRectF CajaEtiqueta(const Lienzo::Etiqueta& etiqueta, QPointF ancla, const QFontMetricsF& fm) {
    const QSizeF tamano = fm.size(0, etiqueta.texto);
    QRectF caja(ancla, tamano);
    if (etiqueta.alineacion & Qt::AlignRight) caja.moveRight(ancla.x());
    if (etiqueta.alineacion & Qt::AlignHCenter) caja.moveLeft(ancla.x() - tamano.width() / 2);
    if (etiqueta.alineacion & Qt::AlignBottom) caja.moveBottom(ancla.y());
    if (etiqueta.alineacion & Qt::AlignVCenter) caja.moveTop(ancla.y() - tamano.height() / 2);
    return caja;
}

// One marker in pixels.
QSizeF TamanoMarca(const Lienzo::Puntos& puntos, const QTransform& t) {
    if (puntos.tamanoEnPixeles) return puntos.tamano;
    // A size in logical units follows the scale. mapRect gives a positive size even if the scale
    // runs upwards or leftwards, and the translation in t does not alter it.
    return t.mapRect(QRectF(QPointF(0, 0), puntos.tamano)).size();
}

// The stamp that every marker of a set is painted with: one pixel of room around the marker
// for the antialiased edge and whole pixels in size.
QSizeF LadoSello(QSizeF marca) {
    return QSizeF(std::ceil(marca.width()) + 2, std::ceil(marca.height()) + 2);
}

// Draws the marker once, in the middle of its stamp. The image has lado * dpr real pixels, but the
// painter works in logical ones thanks to setDevicePixelRatio, which must therefore come before
// the QPainter.
QImage Sello(const Lienzo::Puntos& puntos, QSizeF marca, qreal dpr) {
    const QSizeF lado = LadoSello(marca);
    QImage sello((lado * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    sello.setDevicePixelRatio(dpr);
    sello.fill(Qt::transparent);
    QPainter pintor(&sello);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Pluma(puntos.borde, 1, Qt::SolidLine));
    pintor.setBrush(Brocha(puntos.relleno));
    QRectF caja(QPointF((lado.width() - marca.width()) / 2, (lado.height() - marca.height()) / 2),
                marca);
    // The outline is one pixel wide and centred on the path, so half a pixel less on each side
    // keeps it within the marker's size. A marker of 7 sits at 1 to 8 in a stamp of 9; its path
    // runs from 1.5 to 7.5 and the pen covers 1 to 8.
    if (puntos.borde.isValid()) caja.adjust(0.5, 0.5, -0.5, -0.5);
    DibujaForma(pintor, puntos.forma, caja);
    return sello;
}

// One pixel larger than the stamp on each side, because PintaMarcas rounds the stamp's corner to a
// whole pixel. With a stamp of 9 and a centre at 50.3 the box spans 44.8 to 55.8, and the stamp
// lands on 46 to 55.
QRectF CajaMarca(QPointF centro, QSizeF lado) {
    return QRectF(centro.x() - lado.width() / 2 - 1, centro.y() - lado.height() / 2 - 1,
                  lado.width() + 2, lado.height() + 2);
}

// What the markers at these centres cover, in pixels.
QRectF CajaMarcas(const Lienzo::Puntos& estilo, std::span<const QPointF> centros,
                  const QTransform& t) {
    const QSizeF lado = LadoSello(TamanoMarca(estilo, t));
    // Starts null, and uniting with a null rectangle yields the other one, so no stray origin gets
    // in. Without centres it stays null and Invalida ignores it.
    QRectF caja;
    for (const QPointF& centro : centros) caja |= CajaMarca(t.map(centro), lado);
    return caja;
}

bool EsVisible(const std::variant<Lienzo::Figura, Lienzo::Linea, Lienzo::Etiqueta, Lienzo::Puntos,
                                  Lienzo::Eje>& dato) {
    // Each alternative of the variant needs a visible member; a new kind of item without one does
    // not compile here.
    return std::visit([](const auto& d) { return d.visible; }, dato);
}

// These lengths go into the margins of ReservaSitioEjes as well as into the drawing of PintaEje,
// so changing them shifts both.
constexpr qreal kLargoMarca = 5;   // pixels
constexpr qreal kHuecoNumero = 3;  // between a mark and its number

bool EsHorizontal(QPointF desde, QPointF hasta) {
    // Judged in pixels, not in logical units; a tie, and so an axis of no length, counts as
    // horizontal.
    return std::fabs(hasta.x() - desde.x()) >= std::fabs(hasta.y() - desde.y());
}

// The pixels one number needs along the axis: its width and a gap on a horizontal axis, a
// little more than its height on a vertical one.
qreal Sitio(const MarcasEje& marcas, bool horizontal, const QFontMetricsF& fm) {
    if (!horizontal) return fm.height() * 2.5;
    qreal ancho = 0;
    for (double v : marcas.valores)
        ancho = std::max(ancho, fm.horizontalAdvance(TextoMarca(v, marcas.decimales)));
    return ancho + fm.averageCharWidth() * 3;
}

// As many numbers as fit along the axis between these two pixel points.
MarcasEje MarcasQueCaben(const Lienzo::Eje& eje, QPointF desde, QPointF hasta,
                         const QFontMetricsF& fm) {
    const bool horizontal = EsHorizontal(desde, hasta);
    const qreal largo = QLineF(desde, hasta).length();
    const double rango = std::fabs(eje.valorHasta - eje.valorDesde);
    // A first guess that does not know the numbers yet: eight average characters per number on a
    // horizontal axis. With 300 pixels and characters of 7 that is int(300 / 56) = 5 parts.
    int partes =
        std::max(1, int(largo / (horizontal ? fm.averageCharWidth() * 8 : fm.height() * 2.5)));
    MarcasEje marcas = CalculaMarcas(eje.valorDesde, eje.valorHasta, partes, eje.pasoMinimo);
    // Numbers wider than the first guess: fewer of them, until they fit.
    for (int intento = 0; intento < 6 && marcas.paso > 0; ++intento) {
        const qreal sitio = Sitio(marcas, horizontal, fm);
        // The left side is the distance in pixels between neighbouring numbers: a step of 20 over
        // a range of 100 on 300 pixels leaves 60. One part cannot be reduced further, so it is
        // accepted even if tight.
        if (largo * marcas.paso / rango >= sitio || partes == 1) break;
        // Taking at least one part away makes each round ask for fewer. If the numbers above need
        // 70 pixels, 5 parts become min(4, int(300 / 70)) = 4.
        partes = std::max(1, std::min(partes - 1, int(largo / sitio)));
        marcas = CalculaMarcas(eje.valorDesde, eje.valorHasta, partes, eje.pasoMinimo);
    }
    return marcas;
}

}  // namespace

Lienzo::Lienzo(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events just while a button is held, and MouseMove would stay
    // silent on a plain hover.
    setMouseTracking(true);
    // Qt no longer clears the background before paintEvent, so Pinta has to fill the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// ---- Scale ----

void Lienzo::setMargenes(const QMargins& margenes) {
    margenes_ = margenes;
    RepintaTodo();
}

// Takes the widest number text expected. The left margin holds that text, the mark and the gap;
// the right one holds half a number, since the last one is centred on the axis's end; the bottom
// one holds a line of numbers and a line for the name. A text 30 wide in a font 14 high gives 40
// left, 15 right and 38 below.
void Lienzo::ReservaSitioEjes(const QFont& fuente, const QString& masAncho) {
    const QFontMetrics fm(fuente, this);
    const int numero = fm.horizontalAdvance(masAncho);
    setMargenes(QMargins(numero + int(kLargoMarca + kHuecoNumero) + 2, 8, numero / 2,
                         2 * fm.height() + int(kLargoMarca + kHuecoNumero) + 2));
}

Lienzo::Escala Lienzo::EscalaActual() const {
    if (escalaUsuario_) return escala_;
    // Measured on the widget even when another target is painted, so Imagen and Dibuja show the
    // same logical range stretched to their own area. The minimum of 1 keeps the divisors in
    // Transformacion from being zero in a collapsed widget.
    const QRect area = Area(rect());
    return Escala{0, 0, std::max(area.width(), 1) * TwipsPorPixel(Qt::Horizontal),
                  std::max(area.height(), 1) * TwipsPorPixel(Qt::Vertical)};
}

// Freezes the automatic scale before one of its values is replaced, so the other three keep what
// they are worth now. From then on a resize stretches the contents instead of showing more twips.
void Lienzo::FijaEscala() {
    escala_ = EscalaActual();
    escalaUsuario_ = true;
}

void Lienzo::Scale(double x1, double y1, double x2, double y2) {
    // Transformacion divides by both extents, so a zero one is refused and the old scale stays.
    // Reversed corners are valid: Scale(0, 100, 50, 0) stores a height of -100, which puts 100 at
    // the top and 0 at the bottom.
    if (x1 == x2 || y1 == y2) return;
    escala_ = Escala{x1, y1, x2 - x1, y2 - y1};
    escalaUsuario_ = true;
    RepintaTodo();
}

void Lienzo::Scale() {
    escalaUsuario_ = false;
    RepintaTodo();
}

void Lienzo::setScaleLeft(double valor) {
    FijaEscala();
    escala_.left = valor;
    RepintaTodo();
}

void Lienzo::setScaleTop(double valor) {
    FijaEscala();
    escala_.top = valor;
    RepintaTodo();
}

void Lienzo::setScaleWidth(double valor) {
    // Zero would be a divisor in Transformacion; a negative width is accepted and mirrors the
    // axis.
    if (valor == 0) return;
    FijaEscala();
    escala_.ancho = valor;
    RepintaTodo();
}

void Lienzo::setScaleHeight(double valor) {
    if (valor == 0) return;
    FijaEscala();
    escala_.alto = valor;
    RepintaTodo();
}

QRect Lienzo::Marco(const QRect& destino) const {
    return borde_ == Borde::Plano ? destino.adjusted(1, 1, -1, -1) : destino;
}

QRect Lienzo::Area(const QRect& destino) const {
    return Marco(destino) - margenes_;
}

// Puts e.left and e.top on the area's top left corner and the far end of the scale on the opposite
// one. With left 10, width 100 and an area 200 pixels wide starting at 40, sx is 2: 10 lands on 40
// and 110 on 240.
QTransform Lienzo::Transformacion(const QRect& area) const {
    const Escala e = EscalaActual();
    const double sx = area.width() / e.ancho;
    const double sy = area.height() / e.alto;
    return QTransform(sx, 0, 0, sy, area.left() - e.left * sx, area.top() - e.top * sy);
}

QPointF Lienzo::APixeles(QPointF logico) const {
    return TransformacionWidget().map(logico);
}

QRectF Lienzo::APixeles(const QRectF& logico) const {
    return TransformacionWidget().mapRect(logico);
}

QPointF Lienzo::ALogico(QPointF pixel) const {
    // Positions over the margins are not clamped and give values outside the scale. For a matrix
    // that has no inverse Qt returns the identity, and the pixel comes back unchanged.
    return TransformacionWidget().inverted().map(pixel);
}

// ---- Items ----

Lienzo::Id Lienzo::AgregaElemento(Dato dato) {
    // Ids come from a counter and not from the position, so they survive reordering and the
    // removal of other items.
    elementos_.push_back(Elemento{siguiente_++, std::move(dato), {}});
    indices_.insert(elementos_.back().id, qsizetype(elementos_.size()) - 1);
    InvalidaElemento(elementos_.back());
    return elementos_.back().id;
}

// The pointer aims into elementos_: use it before the list is next added to, reordered or cut. An
// unknown id gives null.
Lienzo::Elemento* Lienzo::Busca(Id id) {
    const auto i = indices_.constFind(id);
    return i == indices_.cend() ? nullptr : &elementos_[size_t(*i)];
}

const Lienzo::Elemento* Lienzo::Busca(Id id) const {
    const auto i = indices_.constFind(id);
    return i == indices_.cend() ? nullptr : &elementos_[size_t(*i)];
}

// Rewrites the positions from desde to the end; insert replaces the entry an id already has.
// Needed after each change that shifts items, or Busca would return a neighbour.
void Lienzo::Reindexa(qsizetype desde) {
    for (auto i = size_t(desde); i < elementos_.size(); ++i)
        indices_.insert(elementos_[i].id, qsizetype(i));
}

bool Lienzo::AgregaPunto(Id id, QPointF centro) {
    return AgregaPuntos(id, QVector<QPointF>{centro});
}

bool Lienzo::AgregaPuntos(Id id, const QVector<QPointF>& centros) {
    Elemento* elemento = Busca(id);
    Puntos* puntos = elemento != nullptr ? std::get_if<Puntos>(&elemento->dato) : nullptr;
    if (puntos == nullptr) return false;
    // Appending keeps the layer valid because capa.pintados counts the centres already on it and
    // PintaMarcas goes on from there. Centres inserted before that count would not be painted.
    puntos->centros.append(centros);
    // Only the new markers are repainted; the layer keeps the old ones (PintaPuntos).
    if (!redibujar_)
        cambiosSinPintar_ = true;
    else if (puntos->visible && isVisible())
        Invalida(CajaMarcas(*puntos, centros, TransformacionWidget()));
    return true;
}

bool Lienzo::MuevePunto(Id id, qsizetype indice, QPointF centro) {
    Elemento* elemento = Busca(id);
    Puntos* puntos = elemento != nullptr ? std::get_if<Puntos>(&elemento->dato) : nullptr;
    if (puntos == nullptr || indice < 0 || indice >= puntos->centros.size()) return false;
    // Holds the old and the new place, since both need repainting; it must be filled before the
    // centre is overwritten.
    const QPointF antes[] = {puntos->centros[indice], centro};
    puntos->centros[indice] = centro;
    // A marker cannot be lifted off the layer, as others may lie beneath it, so the next paint
    // rebuilds the layer from all the centres.
    elemento->capa.valida = false;
    if (!redibujar_)
        cambiosSinPintar_ = true;
    else if (puntos->visible && isVisible())
        Invalida(CajaMarcas(*puntos, antes, TransformacionWidget()));
    return true;
}

bool Lienzo::Muestra(Id id, bool visible) {
    Elemento* elemento = Busca(id);
    if (elemento == nullptr) return false;
    if (EsVisible(elemento->dato) == visible) return true;
    // InvalidaElemento ignores items that are not visible, so it is called on both sides of the
    // change: the first call counts when hiding, the second when showing.
    InvalidaElemento(*elemento);
    std::visit([visible](auto& d) { d.visible = visible; }, elemento->dato);
    InvalidaElemento(*elemento);
    return true;
}

bool Lienzo::AlFrente(Id id) {
    return Reordena(id, true);
}

bool Lienzo::AlFondo(Id id) {
    return Reordena(id, false);
}

bool Lienzo::Reordena(Id id, bool alFrente) {
    const auto i = indices_.constFind(id);
    if (i == indices_.cend()) return false;
    // Later items are painted over earlier ones, so the front is the end of the list. Rotating
    // keeps the order of the rest: with A B C D, bringing B to the front gives A C D B and sending
    // C to the back gives C A B D.
    const auto posicion = elementos_.begin() + *i;
    if (alFrente)
        std::rotate(posicion, posicion + 1, elementos_.end());
    else
        std::rotate(elementos_.begin(), posicion, posicion + 1);
    // Has to precede Busca, which would otherwise use the position from before the rotation.
    Reindexa(0);
    InvalidaElemento(*Busca(id));
    return true;
}

bool Lienzo::Quita(Id id) {
    const auto i = indices_.constFind(id);
    if (i == indices_.cend()) return false;
    const qsizetype posicion = *i;
    // Comes before the erase, while the item can still tell which pixels it covers.
    InvalidaElemento(elementos_[size_t(posicion)]);
    elementos_.erase(elementos_.begin() + posicion);
    indices_.remove(id);
    // The items before the gap have not moved, so renumbering starts at the gap.
    Reindexa(posicion);
    return true;
}

// siguiente_ is left alone, so an id kept from before finds nothing instead of hitting a newer
// item.
void Lienzo::Cls() {
    elementos_.clear();
    indices_.clear();
    RepintaTodo();
}

// ---- Look ----

void Lienzo::setColorFondo(const QColor& color) {
    fondo_ = color;
    RepintaTodo();
}

void Lienzo::setBorde(Borde borde) {
    borde_ = borde;
    RepintaTodo();
}

void Lienzo::setRedraw(bool redibujar) {
    if (redibujar == redibujar_) return;
    redibujar_ = redibujar;
    // While redrawing is off, edits leave no rectangles, just the flag; a single full update makes
    // up for all of them.
    if (redibujar_ && cambiosSinPintar_) update();
    cambiosSinPintar_ = false;
}

// ---- Repainting ----

void Lienzo::InvalidaElemento(const Elemento& elemento) {
    if (!redibujar_) {
        cambiosSinPintar_ = true;
        return;
    }
    // A hidden widget is painted whole when it is shown: nothing to collect meanwhile.
    if (!isVisible() || !EsVisible(elemento.dato)) return;
    // The box comes from the item's present data. An edit that moves or resizes an item therefore
    // has to invalidate it once before and once after.
    Invalida(CajaEnPixeles(elemento.dato, TransformacionWidget()));
}

// Changes between two paints are gathered into one rectangle: many small updates cost Qt a
// region of many rectangles, one growing rectangle costs nothing.
void Lienzo::Invalida(const QRectF& pixeles) {
    if (pixeles.isEmpty()) return;
    const QRect r = pixeles.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
    // A rectangle already inside pendiente_ is covered by an update that was requested earlier.
    if (r.isEmpty() || pendiente_.contains(r)) return;
    pendiente_ |= r;
    update(pendiente_);
}

void Lienzo::RepintaTodo() {
    if (redibujar_)
        update();
    else
        cambiosSinPintar_ = true;
}

// Meant for edits that change how an item looks: new centres alone do not need it, but a new style
// makes the painted layer stale.
void Lienzo::Cambiado(Elemento& elemento) {
    elemento.capa.valida = false;
    InvalidaElemento(elemento);
}

QRectF Lienzo::CajaEnPixeles(const Dato& dato, const QTransform& t) const {
    if (const auto* f = std::get_if<Figura>(&dato)) {
        // Half of the pen lies outside the outline, and one more pixel allows for antialiasing: a
        // border of 3 adds 2.5 on each side.
        const qreal g = f->grosorBorde / 2 + 1;
        return t.mapRect(f->caja).adjusted(-g, -g, g, g);
    }
    if (const auto* l = std::get_if<Linea>(&dato)) {
        const qreal g = l->grosor / 2 + 1;
        // A line may run leftwards or upwards, which gives a rectangle of negative size until it
        // is normalized. The extra pixel also covers the half pixel that CentraEnPixel may shift
        // it.
        return QRectF(t.map(l->desde), t.map(l->hasta)).normalized().adjusted(-g, -g, g, g);
    }
    if (const auto* e = std::get_if<Etiqueta>(&dato))
        return CajaEtiqueta(*e, t.map(e->posicion) + e->desplazamiento,
                            QFontMetricsF(e->fuente, this));
    // An axis's numbers reach out of its line by as much as they are wide: it changes seldom
    // (a zoom, a new scale), so it repaints everything.
    if (std::holds_alternative<Eje>(dato)) return QRectF(rect());
    const auto& puntos = std::get<Puntos>(dato);
    return CajaMarcas(puntos, puntos.centros, t);
}

// ---- Painting ----

void Lienzo::paintEvent(QPaintEvent*) {
    // Cleared before painting, so that a later change asks for its own update instead of being
    // taken as already pending.
    pendiente_ = QRect();
    QPainter pintor(this);
    Pinta(pintor, rect(), true);
}

QImage Lienzo::Imagen(QSize tamano) const {
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    // Qt gives a null image for an empty size or when it cannot allocate the pixels; a painter
    // could not work on it.
    if (imagen.isNull()) return imagen;
    // Fonts in points come out as large as on the screen.
    imagen.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    // There are 0.0254 metres in an inch, so 96 dots per inch become 3780 per metre.
    imagen.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    QPainter pintor(&imagen);
    Pinta(pintor, imagen.rect(), false);
    return imagen;
}

void Lienzo::Dibuja(QPainter& pintor, const QRect& destino) const {
    Pinta(pintor, destino, false);
}

// Repeats the calculation of PintaEje with the widget's scale and font metrics, so the values
// match the numbers on screen. An image with another size or resolution may carry others.
MarcasEje Lienzo::MarcasDe(Id id) const {
    const Eje* eje = EjeDe(id);
    if (eje == nullptr) return {};
    const QTransform t = TransformacionWidget();
    return MarcasQueCaben(*eje, t.map(eje->desde), t.map(eje->hasta),
                          QFontMetricsF(eje->fuente, this));
}

void Lienzo::Pinta(QPainter& pintor, const QRect& destino, bool conCapas) const {
    pintor.fillRect(destino, fondo_);
    const QRect area = Area(destino);
    const QTransform t = Transformacion(area);
    pintor.save();
    // The margins are for the axes' numbers: items may paint into them.
    pintor.setClipRect(Marco(destino), Qt::IntersectClip);
    pintor.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (const Elemento& elemento : elementos_)
        if (EsVisible(elemento.dato)) PintaElemento(pintor, elemento, area, t, conCapas);
    // Lifts the clip, which leaves out the outermost pixels under a flat border, so that
    // PintaBorde can draw on them.
    pintor.restore();
    PintaBorde(pintor, destino);
}

void Lienzo::PintaElemento(QPainter& pintor, const Elemento& elemento, const QRect& area,
                           const QTransform& t, bool conCapas) const {
    if (const auto* f = std::get_if<Figura>(&elemento.dato)) {
        pintor.setPen(Pluma(f->borde, f->grosorBorde, f->estiloBorde));
        pintor.setBrush(Brocha(f->relleno));
        // Just the geometry is mapped, not the painter, so the border keeps its width in pixels.
        // mapRect also returns an upright rectangle when the scale is reversed.
        DibujaForma(pintor, f->forma, t.mapRect(f->caja));
    } else if (const auto* l = std::get_if<Linea>(&elemento.dato)) {
        QPointF desde = t.map(l->desde);
        QPointF hasta = t.map(l->hasta);
        CentraEnPixel(desde, hasta, l->grosor);
        pintor.setPen(Pluma(l->color, l->grosor, l->estilo));
        pintor.drawLine(desde, hasta);
    } else if (const auto* e = std::get_if<Etiqueta>(&elemento.dato)) {
        pintor.setFont(e->fuente);
        // Measured for the device being painted, whose resolution may differ from the widget's.
        const QRectF caja = CajaEtiqueta(*e, t.map(e->posicion) + e->desplazamiento,
                                         QFontMetricsF(e->fuente, pintor.device()));
        if (e->fondo.isValid()) pintor.fillRect(caja, e->fondo);
        pintor.setPen(e->color);
        // CajaEtiqueta has already applied the vertical alignment to the box, so it is dropped
        // here; the horizontal part still aligns the lines of a text with several.
        pintor.drawText(caja, int(e->alineacion & Qt::AlignHorizontal_Mask) | Qt::AlignTop,
                        e->texto);
    } else if (const auto* eje = std::get_if<Eje>(&elemento.dato)) {
        PintaEje(pintor, *eje, t);
    } else {
        PintaPuntos(pintor, elemento, area, t, conCapas);
    }
}

void Lienzo::PintaEje(QPainter& pintor, const Eje& eje, const QTransform& t) const {
    const QPointF desde = t.map(eje.desde);
    const QPointF hasta = t.map(eje.hasta);
    const bool horizontal = EsHorizontal(desde, hasta);
    pintor.setFont(eje.fuente);
    const QFontMetricsF fm(eje.fuente, pintor.device());
    const MarcasEje marcas = MarcasQueCaben(eje, desde, hasta, fm);
    pintor.setPen(QPen(eje.color, 1));
    // Keeps its sign, unlike the one in MarcasQueCaben, so an axis with descending values is
    // placed correctly.
    const double rango = eje.valorHasta - eje.valorDesde;
    const QSizeF holgura = t.mapRect(QRectF(0, 0, eje.holgura, eje.holgura)).size();
    // Distance from the axis to its numbers: the mark or the mapped holgura, whichever is longer,
    // plus the gap. A holgura of 0 gives 5 + 3 = 8 pixels, one worth 20 pixels gives 23.
    const qreal aparte =
        std::max(kLargoMarca, horizontal ? holgura.height() : holgura.width()) + kHuecoNumero;
    for (double valor : marcas.valores) {
        // Interpolates between the ends: on an axis from 50 to 150 drawn from x 100 to 300, the
        // value 75 is a quarter of the way, at x 150.
        QPointF p = desde + (hasta - desde) * ((valor - eje.valorDesde) / rango);
        const QString texto = TextoMarca(valor, marcas.decimales);
        const QSizeF tamano = fm.size(0, texto);
        QPointF fin = horizontal ? p + QPointF(0, kLargoMarca) : p - QPointF(kLargoMarca, 0);
        // Moves p as well, so the number is centred on the mark as drawn.
        CentraEnPixel(p, fin, 1);
        pintor.drawLine(p, fin);
        const QRectF caja =
            horizontal ? QRectF(p.x() - tamano.width() / 2, p.y() + aparte, tamano.width(),
                                tamano.height())
                       : QRectF(p.x() - aparte - tamano.width(), p.y() - tamano.height() / 2,
                                tamano.width(), tamano.height());
        pintor.drawText(caja, Qt::AlignCenter, texto);
    }
    if (eje.nombre.isEmpty()) return;
    QFont negrita = eje.fuente;
    negrita.setBold(true);
    pintor.setFont(negrita);
    const QSizeF tamano = QFontMetricsF(negrita, pintor.device()).size(0, eje.nombre);
    QRectF caja(QPointF(), tamano);
    if (horizontal) {
        caja.moveCenter(QPointF((desde.x() + hasta.x()) / 2, 0));
        // Below the row of numbers, whose height is that of the normal font and not of the bold
        // one.
        caja.moveTop(std::max(desde.y(), hasta.y()) + aparte + fm.height());
    } else {
        caja.moveCenter(QPointF(desde.x(), 0));
        caja.moveBottom(std::min(desde.y(), hasta.y()) - kHuecoNumero * 2);
    }
    pintor.drawText(caja, Qt::AlignCenter, eje.nombre);
}

// A point set is painted onto its own transparent layer, which stays valid while the scale,
// the size and the set's style stay the same; the widget then only copies it.
void Lienzo::PintaPuntos(QPainter& pintor, const Elemento& elemento, const QRect& area,
                         const QTransform& t, bool conCapas) const {
    const Puntos& puntos = std::get<Puntos>(elemento.dato);
    const qreal dpr = pintor.device()->devicePixelRatioF();
    // Maps straight to the layer, whose origin is the area's corner. The multiplication order
    // matters: t applies first, then the shift.
    const QTransform enCapa = t * QTransform::fromTranslate(-area.left(), -area.top());
    Capa temporal;
    // Painting elsewhere uses a throwaway layer; with the item's own, an image of another size
    // would replace the screen's layer and force it to be rebuilt.
    Capa& capa = conCapas ? elemento.capa : temporal;
    const QSize tamano = (QSizeF(area.size()) * dpr).toSize();
    if (!capa.valida || capa.transformacion != enCapa || capa.imagen.size() != tamano ||
        capa.imagen.devicePixelRatio() != dpr || capa.pintados > puntos.centros.size()) {
        capa.imagen = QImage(tamano, QImage::Format_ARGB32_Premultiplied);
        capa.imagen.setDevicePixelRatio(dpr);
        capa.imagen.fill(Qt::transparent);
        capa.transformacion = enCapa;
        // One flag for each logical pixel of the area, cleared along with the image because it
        // records what has been stamped there.
        capa.ocupado.assign(size_t(std::max(area.width(), 0)) * size_t(std::max(area.height(), 0)),
                            false);
        capa.pintados = 0;
        capa.valida = true;
    }
    if (capa.pintados < puntos.centros.size()) PintaMarcas(capa, puntos);
    pintor.drawImage(area.topLeft(), capa.imagen);
}

void Lienzo::PintaMarcas(Capa& capa, const Puntos& puntos) {
    const QSizeF marca = TamanoMarca(puntos, capa.transformacion);
    const qsizetype total = puntos.centros.size();
    if (marca.isEmpty() || capa.imagen.isNull()) {
        // There is nothing to draw, yet the centres count as done so that PintaPuntos does not
        // come back for them on each paint.
        capa.pintados = total;
        return;
    }
    const QImage sello = Sello(puntos, marca, capa.imagen.devicePixelRatio());
    const QSizeF lado = LadoSello(marca);
    const QSizeF capaLogica = capa.imagen.deviceIndependentSize();
    const int ancho = qRound(capaLogica.width());
    const int alto = qRound(capaLogica.height());
    QPainter pintor(&capa.imagen);
    for (qsizetype i = capa.pintados; i < total; ++i) {
        const QPointF q = capa.transformacion.map(puntos.centros[i]);
        const double x = q.x() - lado.width() / 2;
        const double y = q.y() - lado.height() / 2;
        // Also skips NaN: every comparison with it is false.
        if (!(x > -lado.width() && x < ancho && y > -lado.height() && y < alto)) continue;
        // Whole positions let equal stamps be recognised by their corner. Rounding can still reach
        // the edge: x = ancho - 0.3 passes the test above and gives px = ancho, hence the second
        // check.
        const int px = int(std::lround(x));
        const int py = int(std::lround(y));
        if (px >= 0 && py >= 0 && px < ancho && py < alto) {
            // Stamps with the same corner are identical, so one is enough: however many points
            // there are, each cell is stamped once. At a width of 400, px 12 and py 3 give cell
            // 1212. Markers that stick out at the left or top have no cell and are drawn each
            // time.
            const size_t celda = size_t(py) * size_t(ancho) + size_t(px);
            // ancho comes from the image, whose size was rounded at a fractional pixel ratio,
            // while ocupado was sized from the area; the two may differ slightly.
            if (celda < capa.ocupado.size()) {
                if (capa.ocupado[celda]) continue;
                capa.ocupado[celda] = true;
            }
        }
        pintor.drawImage(QPoint(px, py), sello);
    }
    capa.pintados = total;
}

void Lienzo::PintaBorde(QPainter& pintor, const QRect& destino) const {
    if (borde_ != Borde::Plano) return;
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setPen(QPen(Qt::black, 1));
    pintor.setBrush(Qt::NoBrush);
    // A one-pixel pen without antialiasing draws a rectangle one pixel wider and higher than its
    // size, so 199 by 99 fills the edge of a widget of 200 by 100.
    pintor.drawRect(destino.adjusted(0, 0, -1, -1));
}

// ---- Mouse ----

void Lienzo::mousePressEvent(QMouseEvent* evento) {
    emit MouseDown(ALogico(evento->position()), evento->button());
}

void Lienzo::mouseReleaseEvent(QMouseEvent* evento) {
    emit MouseUp(ALogico(evento->position()), evento->button());
}

void Lienzo::mouseMoveEvent(QMouseEvent* evento) {
    // A move event has no button of its own, so the set of buttons held is passed, unlike on press
    // and release.
    emit MouseMove(ALogico(evento->position()), evento->buttons());
}

void Lienzo::enterEvent(QEnterEvent* evento) {
    emit PunteroEntra(ALogico(evento->position()));
}

void Lienzo::leaveEvent(QEvent*) {
    emit PunteroSale();
}
