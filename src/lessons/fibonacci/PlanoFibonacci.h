#pragma once
#include <functional>

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include "widgets/Lienzo.h"

class MenuImagenLienzo;

// The plot of both Fibonacci windows: the two axes with their marks, numbers and names, one
// point per n for the series and one for the exponential, the legend, the two rulers and the
// coordinates under the pointer, all on one Lienzo whose logical units are the design twips of
// the plot, stretched over the widget. Both axes are scaled by the window's own vertical scale
// (each window has its own, so one never spoils the other's plot). A right click offers the
// picture, axes and legend included, for the student's notes.
class PlanoFibonacci : public QObject {
    Q_OBJECT

public:
    enum class Serie { Fib, Exp };
    // How a coordinate under the pointer is rounded to an integer.
    enum class Redondeo { AlPar, LejosDeCero };

    // What differs between the two windows' plots.
    struct Aspecto {
        QColor colorFib;
        QString leyendaFib;  // beside the series' legend point
        QString leyendaExp;  // beside the exponential's
        QString nombreX;
        QString nombreY;
        // The n that a point placed at 0 steps of the x axis stands for: the x axis's numbers
        // stand under the centres of the series' points.
        double nEnElOrigen = 0;
        QPointF leyenda;  // top left corner of the legend, in design twips
        Redondeo redondeo = Redondeo::AlPar;
        QString nombreImagen;  // the file name the save dialog proposes
    };

    // The design geometry, in twips.
    static constexpr double EjeXX1 = 192, EjeXX2 = 4296, EjeXY = 3804;
    static constexpr double EjeYX = 180, EjeYY1 = 3804, EjeYY2 = 276;
    static constexpr double ReglaIzquierda = 72, ReglaAbajo = 3996;
    static constexpr double AltoPunto = 204, Aparcado = -1000;
    static constexpr double Ancho = 4440, Alto = 4080;

    PlanoFibonacci(QWidget* padre, Aspecto aspecto, double anchoFib, double anchoExp,
                   std::function<double()> zoomX);

    Lienzo* PicFibonacci() const { return lienzo_; }
    MenuImagenLienzo* MenuImagen() const { return menu_; }

    // The value the top of the vertical axis stands for; 0 (no scale) until set. Setting it
    // redraws the axes' numbers; so does ActualizaEjes after the zoom changed.
    int32_t EscalaY() const { return escalaY_; }
    void setEscalaY(int32_t escala);
    void ActualizaEjes();
    Lienzo::Id EjeNumeradoX() const { return ejeNumX_; }
    Lienzo::Id EjeNumeradoY() const { return ejeNumY_; }

    // The width of every point of each series (the legend keeps its own).
    void setAnchos(double anchoFib, double anchoExp);

    // Puts point i (1..46) of a series out of sight.
    void Aparca(Serie serie, int i);
    // Centres point i on valor, pasos steps of the zoomed x axis from its left end; throws
    // ErrorDesbordamiento when there is no scale.
    void Coloca(Serie serie, int i, double pasos, double valor);
    QRectF Caja(Serie serie, int i) const;

    // The mouse over the plot, in logical coordinates.
    void MuevePuntero(QPointF punto);
    bool ReglasVisibles() const;
    QString TextoLabelX() const;
    QString TextoLabelY() const;

    // The mappings, in design twips; they throw ErrorDesbordamiento where there is no value
    // (no scale, or the zoom at 0 for the x reading).
    double ArribaPunto(double valor) const;
    double IzquierdaPunto(double pasos, double zoom) const;
    double LecturaX(double x, double zoom) const;
    double LecturaY(double y) const;

private:
    void CreaEjes();
    void CreaPuntos(double anchoFib, double anchoExp);
    void CreaLeyenda();
    void CreaReglas();
    void MuestraReglas(bool visibles);
    double Escala() const;
    int32_t Redondear(double valor) const;
    Lienzo::Id Punto(Serie serie, int i) const;

    Lienzo* lienzo_;
    Aspecto aspecto_;
    std::function<double()> zoomX_;
    MenuImagenLienzo* menu_ = nullptr;
    int32_t escalaY_ = 0;
    double anchoFib_ = 0;
    QVector<Lienzo::Id> puntosFib_, puntosExp_;  // index 0 unused
    Lienzo::Id ejeNumX_ = 0, ejeNumY_ = 0;
    Lienzo::Id reglaH_ = 0, reglaV_ = 0, labelX_ = 0, labelY_ = 0;
};
