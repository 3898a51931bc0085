#pragma once
#include <functional>

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include "widgets/Lienzo.h"

// The plot both Fibonacci windows share: the two axes, one point per n for the series and one
// for the exponential, the two rulers and the coordinates under the pointer, all on one Lienzo
// whose logical units are the design twips of the plot, stretched over the widget. Both axes
// are scaled by the program-wide EscalaY. A right click offers the picture for the student's
// notes.
class PlanoFibonacci : public QObject {
    Q_OBJECT

public:
    enum class Serie { Fib, Exp };
    // How a coordinate under the pointer is rounded to an integer.
    enum class Redondeo { AlPar, LejosDeCero };

    // The design geometry, in twips.
    static constexpr double EjeXX1 = 192, EjeXX2 = 4296, EjeXY = 3804;
    static constexpr double EjeYX = 180, EjeYY1 = 3804, EjeYY2 = 276;
    static constexpr double ReglaIzquierda = 72, ReglaAbajo = 3996;
    static constexpr double AltoPunto = 204, Aparcado = -1000;
    static constexpr double Ancho = 4440, Alto = 4080;

    PlanoFibonacci(QWidget* padre, const QColor& colorFib, double anchoFib, double anchoExp,
                   std::function<double()> zoomX, Redondeo redondeo);

    Lienzo* PicFibonacci() const { return lienzo_; }

    // Puts point i (1..46) of a series out of sight.
    void Aparca(Serie serie, int i);
    // Centres point i on valor, pasos steps of the zoomed x axis from its left end; throws
    // ErrorDesbordamiento when EscalaY is 0.
    void Coloca(Serie serie, int i, double pasos, double valor);
    QRectF Caja(Serie serie, int i) const;

    // The mouse over the plot, in logical coordinates.
    void MuevePuntero(QPointF punto);
    bool ReglasVisibles() const;
    QString TextoLabelX() const;
    QString TextoLabelY() const;

    // The mappings, in design twips; the last three throw ErrorDesbordamiento where there is
    // no value (EscalaY or the zoom at 0).
    static double ArribaPunto(double valor);
    static double IzquierdaPunto(double pasos, double zoom);
    static double LecturaX(double x, double zoom);
    static double LecturaY(double y);

private:
    void CreaEjes();
    void CreaPuntos(const QColor& colorFib, double anchoFib, double anchoExp);
    void CreaReglas();
    void MuestraReglas(bool visibles);
    int32_t Redondear(double valor) const;
    Lienzo::Id Punto(Serie serie, int i) const;
    void OfreceImagen();
    void GuardaImagen();

    Lienzo* lienzo_;
    std::function<double()> zoomX_;
    Redondeo redondeo_;
    QVector<Lienzo::Id> puntosFib_, puntosExp_;  // index 0 unused
    Lienzo::Id reglaH_ = 0, reglaV_ = 0, labelX_ = 0, labelY_ = 0;
};
