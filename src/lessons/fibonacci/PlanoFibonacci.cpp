#include "lessons/fibonacci/PlanoFibonacci.h"

#include <cmath>
#include <limits>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>

#include "core/Dialogos.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Formato.h"
#include "lessons/fibonacci/EscalaY.h"
#include "lessons/fibonacci/SerieFibonacci.h"
#include "shell/ModGlobal.h"

namespace {

const QColor kGrisOscuro(64, 64, 64);

double Escala() {
    if (EscalaY == 0) throw ErrorDesbordamiento("EscalaY es 0");
    return double(EscalaY);
}

}  // namespace

PlanoFibonacci::PlanoFibonacci(QWidget* padre, const QColor& colorFib, double anchoFib,
                               double anchoExp, std::function<double()> zoomX, Redondeo redondeo)
    : QObject(padre), lienzo_(new Lienzo(padre)), zoomX_(std::move(zoomX)), redondeo_(redondeo) {
    lienzo_->setObjectName(QStringLiteral("PicFibonacci"));
    lienzo_->setBorde(Lienzo::Borde::Plano);
    lienzo_->setMinimumSize(360, 330);
    lienzo_->setMouseTracking(true);
    lienzo_->Scale(0, 0, Ancho, Alto);
    CreaEjes();
    CreaPuntos(colorFib, anchoFib, anchoExp);
    CreaReglas();
    connect(lienzo_, &Lienzo::MouseMove, this,
            [this](QPointF p, Qt::MouseButtons) { MuevePuntero(p); });
    connect(lienzo_, &Lienzo::PunteroSale, this, [this] { MuestraReglas(false); });
    connect(lienzo_, &Lienzo::MouseDown, this, [this](QPointF, Qt::MouseButton boton) {
        if (boton == Qt::RightButton) OfreceImagen();
    });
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
}

void PlanoFibonacci::CreaPuntos(const QColor& colorFib, double anchoFib, double anchoExp) {
    Lienzo::Figura punto;
    punto.forma = Lienzo::Forma::Circulo;
    punto.borde = kGrisOscuro;
    punto.caja = QRectF(0, Aparcado, anchoFib, AltoPunto);
    punto.relleno = colorFib;
    puntosFib_ = {0};
    for (int i = 1; i <= kMaxFibonacci; ++i) puntosFib_.push_back(lienzo_->Agrega(punto));
    // The exponential's points are narrower and in front, so both show where they meet.
    punto.caja.setWidth(anchoExp);
    punto.relleno = Qt::red;
    puntosExp_ = {0};
    for (int i = 1; i <= kMaxFibonacci; ++i) puntosExp_.push_back(lienzo_->Agrega(punto));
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
    etiqueta.posicion = {EjeXX1, EjeXY + 40};
    labelX_ = lienzo_->Agrega(etiqueta);
    etiqueta.alineacion = Qt::AlignLeft | Qt::AlignBottom;
    etiqueta.posicion = {EjeYX + 40, EjeYY1};
    labelY_ = lienzo_->Agrega(etiqueta);
}

Lienzo::Id PlanoFibonacci::Punto(Serie serie, int i) const {
    const QVector<Lienzo::Id>& puntos = serie == Serie::Fib ? puntosFib_ : puntosExp_;
    return i >= 1 && i < puntos.size() ? puntos[i] : 0;
}

void PlanoFibonacci::Aparca(Serie serie, int i) {
    lienzo_->Modifica<Lienzo::Figura>(Punto(serie, i),
                                      [](Lienzo::Figura& f) { f.caja.moveTop(Aparcado); });
}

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

double PlanoFibonacci::ArribaPunto(double valor) {
    return EjeYY1 - valor * (EjeYY1 - EjeYY2) / Escala();
}

double PlanoFibonacci::IzquierdaPunto(double pasos, double zoom) {
    return EjeXX1 + pasos * zoom * (EjeXX2 - EjeXX1) / Escala();
}

// The x reading measures from the y axis, as the classic plot did, not from the x axis's end.
double PlanoFibonacci::LecturaX(double x, double zoom) {
    const double divisor = zoom * (EjeXX2 - EjeYX);
    if (divisor == 0) throw ErrorDesbordamiento("zoom 0");
    return (x - EjeYX) * double(EscalaY) / divisor;
}

double PlanoFibonacci::LecturaY(double y) {
    return (EjeXY - y) * Escala() / (EjeYY1 - EjeYY2);
}

int32_t PlanoFibonacci::Redondear(double valor) const {
    if (redondeo_ == Redondeo::LejosDeCero) return Redondea(valor);
    const double entero = std::nearbyint(valor);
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

QString PlanoFibonacci::TextoLabelX() const {
    return lienzo_->EtiquetaDe(labelX_)->texto;
}
QString PlanoFibonacci::TextoLabelY() const {
    return lienzo_->EtiquetaDe(labelY_)->texto;
}

void PlanoFibonacci::OfreceImagen() {
    MuestraReglas(false);
    QMenu menu(lienzo_);
    connect(menu.addAction(QStringLiteral("Copiar imagen")), &QAction::triggered, this,
            [this] { QApplication::clipboard()->setImage(lienzo_->grab().toImage()); });
    connect(menu.addAction(QStringLiteral("Guardar imagen…")), &QAction::triggered, this,
            &PlanoFibonacci::GuardaImagen, Qt::QueuedConnection);
    menu.exec(QCursor::pos());
}

void PlanoFibonacci::GuardaImagen() {
    QString ruta = QFileDialog::getSaveFileName(lienzo_, QStringLiteral("Guardar imagen"),
                                                QStringLiteral("fibonacci.png"),
                                                QStringLiteral("Imagen PNG (*.png)"));
    if (ruta.isEmpty()) return;
    if (!ruta.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) ruta += QStringLiteral(".png");
    if (!lienzo_->grab().save(ruta, "PNG"))
        MsgBox(QStringLiteral("No se ha podido guardar la imagen en ") + ruta, Icono::Exclamacion,
               QStringLiteral("Guardar imagen"));
}
