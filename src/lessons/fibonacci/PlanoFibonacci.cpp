/*
 * Builds the whole plot from items of one canvas, keeps their ids and later changes the items
 * through them. The constructor creates axes, points, legend and rulers; the points start parked
 * above the visible area and Coloca brings them in. A vertical scale has to be set first, because
 * ArribaPunto and IzquierdaPunto divide by it and Escala throws while it is 0. The zoom is asked
 * from the caller's function at each use, so after it changes the caller runs ActualizaEjes and
 * places the points again. Pointer moves go the other way, from position to reading, and drive the
 * rulers.
 */
#include "lessons/fibonacci/PlanoFibonacci.h"

#include <cmath>
#include <limits>

#include "core/ErrorDesbordamiento.h"
#include "core/Formato.h"
#include "lessons/fibonacci/SerieFibonacci.h"
#include "shell/ModGlobal.h"
#include "widgets/MenuImagenLienzo.h"

namespace {

const QColor kGrisOscuro(64, 64, 64);
const QFont kFuenteEjes(QStringLiteral("Liberation Sans"), 8);
constexpr double kLadoLeyenda = 130;  // design twips

}  // namespace

PlanoFibonacci::PlanoFibonacci(QWidget* padre, Aspecto aspecto, double anchoFib, double anchoExp,
                               std::function<double()> zoomX)
    : QObject(padre),
      lienzo_(new Lienzo(padre)),
      aspecto_(std::move(aspecto)),
      zoomX_(std::move(zoomX)) {
    lienzo_->setObjectName(QStringLiteral("PicFibonacci"));
    lienzo_->setAccessibleName(QStringLiteral("Gráfico de ") + aspecto_.nombreY);
    lienzo_->setBorde(Lienzo::Borde::Plano);
    lienzo_->setMinimumSize(360, 330);
    // Without mouse tracking Qt reports moves only while a button is held, and the rulers have to
    // follow a free pointer.
    lienzo_->setMouseTracking(true);
    lienzo_->Scale(0, 0, Ancho, Alto);
    lienzo_->ReservaSitioEjes(kFuenteEjes, QStringLiteral("0.000.000.000"));  // F(46)'s size
    CreaEjes();
    CreaPuntos(anchoFib, anchoExp);
    CreaLeyenda();
    CreaReglas();
    menu_ = new MenuImagenLienzo(lienzo_, aspecto_.nombreImagen, [this] { MuestraReglas(false); });
    connect(lienzo_, &Lienzo::MouseMove, this,
            [this](QPointF p, Qt::MouseButtons) { MuevePuntero(p); });
    connect(lienzo_, &Lienzo::PunteroSale, this, [this] { MuestraReglas(false); });
}

void PlanoFibonacci::CreaEjes() {
    Lienzo::Linea eje;
    eje.grosor = 2;
    eje.desde = {EjeXX1, EjeXY};
    eje.hasta = {EjeXX2, EjeXY};
    lienzo_->Agrega(eje);
    eje.desde = {EjeYX, EjeYY1};
    eje.hasta = {EjeYX, EjeYY2};
    lienzo_->Agrega(eje);
    Lienzo::Eje numerado;
    numerado.fuente = kFuenteEjes;
    numerado.pasoMinimo = 1;           // n and the values are whole numbers
    numerado.holgura = AltoPunto / 2;  // clear of the points sitting on the x axis
    numerado.desde = {EjeXX1, EjeXY};
    numerado.hasta = {EjeXX2, EjeXY};
    numerado.nombre = aspecto_.nombreX;
    ejeNumX_ = lienzo_->Agrega(numerado);
    numerado.desde = {EjeYX, EjeYY1};
    numerado.hasta = {EjeYX, EjeYY2};
    numerado.nombre = aspecto_.nombreY;
    ejeNumY_ = lienzo_->Agrega(numerado);
}

void PlanoFibonacci::CreaPuntos(double anchoFib, double anchoExp) {
    Lienzo::Figura punto;
    punto.forma = Lienzo::Forma::Circulo;
    punto.borde = kGrisOscuro;
    punto.caja = QRectF(0, Aparcado, anchoFib, AltoPunto);
    punto.relleno = aspecto_.colorFib;
    // The filler at index 0 lets the point's number be its index, so puntosFib_[5] is point 5 and
    // both loops run from 1 to 46.
    puntosFib_ = {0};
    for (int i = 1; i <= kMaxFibonacci; ++i) puntosFib_.push_back(lienzo_->Agrega(punto));
    // The exponential's points are narrower and in front, so both show where they meet.
    punto.caja.setWidth(anchoExp);
    punto.relleno = Qt::red;
    puntosExp_ = {0};
    for (int i = 1; i <= kMaxFibonacci; ++i) puntosExp_.push_back(lienzo_->Agrega(punto));
    anchoFib_ = anchoFib;
}

// Inside the plot, so that the picture taken of it carries it too.
void PlanoFibonacci::CreaLeyenda() {
    const std::pair<QColor, QString> filas[] = {{aspecto_.colorFib, aspecto_.leyendaFib},
                                                {QColor(Qt::red), aspecto_.leyendaExp}};
    QPointF esquina = aspecto_.leyenda;
    for (const auto& [color, texto] : filas) {
        Lienzo::Figura punto;
        punto.forma = Lienzo::Forma::Circulo;
        punto.borde = kGrisOscuro;
        punto.relleno = color;
        punto.caja = QRectF(esquina, QSizeF(kLadoLeyenda, kLadoLeyenda));
        lienzo_->Agrega(punto);
        Lienzo::Etiqueta etiqueta;
        etiqueta.texto = texto;
        etiqueta.fuente = QFont(QStringLiteral("DejaVu Sans"), 9);
        etiqueta.alineacion = Qt::AlignLeft | Qt::AlignVCenter;
        etiqueta.posicion = esquina + QPointF(kLadoLeyenda * 1.6, kLadoLeyenda / 2);
        lienzo_->Agrega(etiqueta);
        esquina.ry() += kLadoLeyenda * 1.8;
    }
}

void PlanoFibonacci::setEscalaY(int32_t escala) {
    escalaY_ = escala;
    ActualizaEjes();
}

// The x axis's numbers follow the zoom and stand under the centres of the series' points, the
// y axis's run from 0 to the scale; with no scale or no zoom only the names show.
void PlanoFibonacci::ActualizaEjes() {
    const double zoom = zoomX_();
    // One step of n in twips: with zoom 1 and scale 10 it is 4104 / 10 = 410.4.
    const double paso = escalaY_ > 0 ? zoom * (EjeXX2 - EjeXX1) / escalaY_ : 0;
    lienzo_->Modifica<Lienzo::Eje>(ejeNumX_, [&](Lienzo::Eje& eje) {
        // Both ends go to 0 first, so that the early return leaves no numbers of an earlier scale
        // or zoom.
        eje.valorDesde = eje.valorHasta = 0;
        if (!(paso > 0) || !std::isfinite(paso)) return;
        // A point at 0 steps has its left edge, not its centre, on the axis's start, so the start
        // stands for half a point less than nEnElOrigen. With a step of 410.4, a width of 205.2
        // and an origin of 1, the ends become 0.75 and 10.75.
        eje.valorDesde = aspecto_.nEnElOrigen - anchoFib_ / 2 / paso;
        eje.valorHasta = aspecto_.nEnElOrigen + (EjeXX2 - EjeXX1 - anchoFib_ / 2) / paso;
    });
    lienzo_->Modifica<Lienzo::Eje>(ejeNumY_, [&](Lienzo::Eje& eje) {
        eje.valorDesde = 0;
        eje.valorHasta = std::max<double>(escalaY_, 0);
    });
}

// Changes only the widths: each point keeps its left edge, so its centre moves by half the
// difference and the axis numbers are set again to match.
void PlanoFibonacci::setAnchos(double anchoFib, double anchoExp) {
    for (int i = 1; i <= kMaxFibonacci; ++i) {
        lienzo_->Modifica<Lienzo::Figura>(puntosFib_[i],
                                          [&](Lienzo::Figura& f) { f.caja.setWidth(anchoFib); });
        lienzo_->Modifica<Lienzo::Figura>(puntosExp_[i],
                                          [&](Lienzo::Figura& f) { f.caja.setWidth(anchoExp); });
    }
    anchoFib_ = anchoFib;
    ActualizaEjes();
}

void PlanoFibonacci::CreaReglas() {
    Lienzo::Linea regla;
    regla.color = QColor(0, 0, 160);
    regla.estilo = Qt::DotLine;
    regla.visible = false;
    reglaH_ = lienzo_->Agrega(regla);
    reglaV_ = lienzo_->Agrega(regla);
    Lienzo::Etiqueta etiqueta;
    etiqueta.fuente = QFont(QStringLiteral("Liberation Sans"), 8);
    etiqueta.color = QColor(0, 0, 160);
    etiqueta.fondo = QColor(255, 255, 225);
    etiqueta.visible = false;
    etiqueta.alineacion = Qt::AlignRight | Qt::AlignTop;
    // Only one coordinate of each label is settled here; MuevePuntero sets the x of this one and
    // the y of the other.
    etiqueta.posicion = {EjeXX1, EjeXY + 40};
    labelX_ = lienzo_->Agrega(etiqueta);
    etiqueta.alineacion = Qt::AlignLeft | Qt::AlignBottom;
    etiqueta.posicion = {EjeYX + 40, EjeYY1};
    labelY_ = lienzo_->Agrega(etiqueta);
}

// Gives 0, the value the id fields have before creation, for an index outside the points, so 0 and
// 47 name no point.
Lienzo::Id PlanoFibonacci::Punto(Serie serie, int i) const {
    const QVector<Lienzo::Id>& puntos = serie == Serie::Fib ? puntosFib_ : puntosExp_;
    return i >= 1 && i < puntos.size() ? puntos[i] : 0;
}

// With its top at -1000 and a height of 204 the point ends at -796, above the canvas, whose y
// starts at 0. Its x is kept.
void PlanoFibonacci::Aparca(Serie serie, int i) {
    lienzo_->Modifica<Lienzo::Figura>(Punto(serie, i),
                                      [](Lienzo::Figura& f) { f.caja.moveTop(Aparcado); });
}

// The two mappings run before Modifica, so a throw for the missing scale leaves the point where it
// was. valor meets the circle's middle vertically, while pasos gives its left edge.
void PlanoFibonacci::Coloca(Serie serie, int i, double pasos, double valor) {
    const double arriba = ArribaPunto(valor) - AltoPunto / 2;
    const double izquierda = IzquierdaPunto(pasos, zoomX_());
    lienzo_->Modifica<Lienzo::Figura>(Punto(serie, i),
                                      [&](Lienzo::Figura& f) { f.caja.moveTo(izquierda, arriba); });
}

QRectF PlanoFibonacci::Caja(Serie serie, int i) const {
    const Lienzo::Figura* figura = lienzo_->FiguraDe(Punto(serie, i));
    return figura ? figura->caja : QRectF();
}

double PlanoFibonacci::Escala() const {
    if (escalaY_ == 0) throw ErrorDesbordamiento("sin escala vertical");
    return double(escalaY_);
}

// Value 0 lies on the x axis at 3804 and the scale's own value at 276; with scale 10, value 5
// gives 3804 - 5 * 3528 / 10 = 2040.
double PlanoFibonacci::ArribaPunto(double valor) const {
    return EjeYY1 - valor * (EjeYY1 - EjeYY2) / Escala();
}

double PlanoFibonacci::IzquierdaPunto(double pasos, double zoom) const {
    return EjeXX1 + pasos * zoom * (EjeXX2 - EjeXX1) / Escala();
}

// The x reading measures from the y axis, as the classic plot did, not from the x axis's end.
double PlanoFibonacci::LecturaX(double x, double zoom) const {
    const double divisor = zoom * (EjeXX2 - EjeYX);
    if (divisor == 0) throw ErrorDesbordamiento("zoom 0");
    // A missing scale gives 0 here instead of a throw; for the pointer, LecturaY is the one that
    // raises it.
    return (x - EjeYX) * double(escalaY_) / divisor;
}

double PlanoFibonacci::LecturaY(double y) const {
    return (EjeXY - y) * Escala() / (EjeYY1 - EjeYY2);
}

int32_t PlanoFibonacci::Redondear(double valor) const {
    if (aspecto_.redondeo == Redondeo::LejosDeCero) return Redondea(valor);
    const double entero = std::nearbyint(valor);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // nearbyint sends 2.5 to 2 and 3.5 to 4 in the default rounding mode.
    if (!(entero >= std::numeric_limits<int32_t>::min() &&
          entero <= std::numeric_limits<int32_t>::max()))
        throw ErrorDesbordamiento("fuera del rango de 32 bits");
    return int32_t(entero);
}

void PlanoFibonacci::MuevePuntero(QPointF p) {
    if (p.x() < EjeXX1 || p.x() > EjeXX2 || p.y() > EjeYY1 || p.y() < EjeYY2) {
        MuestraReglas(false);
        return;
    }
    try {
        // Both readings are taken before an item changes, so a throw here only hides the rulers
        // and does not leave one moved and the other not.
        const int32_t x = Redondear(LecturaX(p.x(), zoomX_()));
        const int32_t y = Redondear(LecturaY(p.y()));
        lienzo_->Modifica<Lienzo::Linea>(reglaV_, [&](Lienzo::Linea& l) {
            l.desde = p;
            l.hasta = {p.x(), ReglaAbajo};
        });
        lienzo_->Modifica<Lienzo::Linea>(reglaH_, [&](Lienzo::Linea& l) {
            l.desde = p;
            l.hasta = {ReglaIzquierda, p.y()};
        });
        lienzo_->Modifica<Lienzo::Etiqueta>(labelX_, [&](Lienzo::Etiqueta& e) {
            e.texto = Formato(int64_t(x), QStringLiteral("#,###,###,##0"));
            e.posicion.setX(p.x() - 25);
        });
        lienzo_->Modifica<Lienzo::Etiqueta>(labelY_, [&](Lienzo::Etiqueta& e) {
            e.texto = Formato(int64_t(y), QStringLiteral("#,###,###,##0"));
            e.posicion.setY(p.y() - 25);
        });
        MuestraReglas(true);
    } catch (const ErrorDesbordamiento&) {
        MuestraReglas(false);
    }
}

void PlanoFibonacci::MuestraReglas(bool visibles) {
    for (Lienzo::Id id : {reglaH_, reglaV_, labelX_, labelY_}) lienzo_->Muestra(id, visibles);
}

bool PlanoFibonacci::ReglasVisibles() const {
    const Lienzo::Linea* regla = lienzo_->LineaDe(reglaV_);
    return regla && regla->visible;
}

// The label exists from the constructor on, so the pointer is not tested. The text of the last
// reading stays after the rulers are hidden.
QString PlanoFibonacci::TextoLabelX() const {
    return lienzo_->EtiquetaDe(labelX_)->texto;
}
QString PlanoFibonacci::TextoLabelY() const {
    return lienzo_->EtiquetaDe(labelY_)->texto;
}
