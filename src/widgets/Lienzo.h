#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVector>
#include <QWidget>

#include <utility>
#include <variant>
#include <vector>

#include "widgets/MarcasEje.h"

class QPainter;

// The picture box of the plots. Its items (shapes, lines, labels and point sets) are plain values
// painted in one paint event, never a widget each, so that a plot of tens of thousands of points
// stays cheap and a point that moves while a computation runs repaints only where it was and
// where it goes.
//
// Items live in a logical space, the classic user scale. By default it is twips of the widget's
// size (one twip is always the same fraction of a pixel); after Scale(...) it is a fixed
// rectangle stretched over the widget, so the plot follows the widget's size while its items
// keep their logical positions. Pen widths are pixels and label fonts keep their point size,
// whatever the scale. A flat border takes one pixel on each side, outside the scale, and
// margins in pixels inside the border leave room for the numbers of the axes.
class Lienzo : public QWidget {
    Q_OBJECT

public:
    // A handle to one item. 0 is never handed out, and a handle is never reused, not even after
    // Cls, so a stale one finds nothing instead of somebody else's item.
    using Id = int;

    // The classic shape kinds. Cuadrado, Circulo and CuadradoRedondeado use the shorter side of
    // their box and stand centred in it, so a circle in a tall narrow box is as wide as the box.
    enum class Forma {
        Rectangulo,
        Cuadrado,
        Ovalo,
        Circulo,
        RectanguloRedondeado,
        CuadradoRedondeado
    };
    enum class Borde { Ninguno, Plano };

    struct Figura {
        Forma forma = Forma::Rectangulo;
        QRectF caja{};     // left, top, width and height in logical units
        QColor relleno{};  // invalid: not filled, what lies behind shows through
        QColor borde = Qt::black;
        Qt::PenStyle estiloBorde = Qt::SolidLine;  // Qt::NoPen: no border
        qreal grosorBorde = 1;                     // pixels
        bool visible = true;
    };

    struct Linea {
        QPointF desde{};
        QPointF hasta{};
        QColor color = Qt::black;
        qreal grosor = 1;  // pixels
        Qt::PenStyle estilo = Qt::SolidLine;
        bool visible = true;
    };

    // A label stands on one point: alineacion says which point of the text's box that is, so
    // Qt::AlignRight | Qt::AlignBottom puts the box's bottom right corner on posicion. Text with
    // line breaks keeps the horizontal alignment on every line. desplazamiento moves it by
    // pixels from there, so that labels can stand side by side whatever the scale.
    struct Etiqueta {
        QString texto{};
        QPointF posicion{};
        Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop;
        QFont fuente{};
        QColor color = Qt::black;
        QColor fondo{};  // invalid: transparent
        bool visible = true;
        QPointF desplazamiento{};
    };

    // Many markers in one style, one per centre. Markers are placed to the nearest pixel.
    struct Puntos {
        QVector<QPointF> centros{};
        Forma forma = Forma::Circulo;
        QSizeF tamano{5, 5};
        bool tamanoEnPixeles = true;  // otherwise logical units, like a Figura's box
        QColor relleno = Qt::black;
        QColor borde{};  // invalid: no outline
        bool visible = true;
    };

    // The marks, numbers and name of a plot's axis (its line is a Linea of its own). The axis
    // runs from desde to hasta, which stand for valorDesde and valorHasta; a horizontal one
    // has its marks and numbers below it and its name centred under them, a vertical one its
    // numbers on its left and its name over its upper end. How many numbers fit is decided
    // at every paint from the axis's length in pixels, so they follow resizing.
    struct Eje {
        QPointF desde{};
        QPointF hasta{};
        double valorDesde = 0;
        double valorHasta = 0;  // equal to valorDesde: no numbers, only the name
        double pasoMinimo = 0;
        // Logical units the numbers keep clear of the axis, e.g. for the points that sit on it.
        double holgura = 0;
        QString nombre{};
        QFont fuente{};
        QColor color = Qt::black;
        bool visible = true;
    };

    explicit Lienzo(QWidget* parent = nullptr);

    // The classic Scale method: (x1, y1) is the top left corner and (x2, y2) the bottom right
    // one, so y2 < y1 makes y grow upwards. A scale of no width or no height is ignored.
    void Scale(double x1, double y1, double x2, double y2);
    // Back to the default: twips of the widget's size.
    void Scale();
    double ScaleLeft() const { return EscalaActual().left; }
    double ScaleTop() const { return EscalaActual().top; }
    double ScaleWidth() const { return EscalaActual().ancho; }
    double ScaleHeight() const { return EscalaActual().alto; }
    // Each of these fixes the scale as it stands and changes one of its four values.
    void setScaleLeft(double valor);
    void setScaleTop(double valor);
    void setScaleWidth(double valor);
    void setScaleHeight(double valor);

    // Between logical units and the widget's pixels.
    QPointF APixeles(QPointF logico) const;
    QRectF APixeles(const QRectF& logico) const;  // normalized
    QPointF ALogico(QPointF pixel) const;

    Id Agrega(const Figura& figura) { return AgregaElemento(figura); }
    Id Agrega(const Linea& linea) { return AgregaElemento(linea); }
    Id Agrega(const Etiqueta& etiqueta) { return AgregaElemento(etiqueta); }
    Id Agrega(const Puntos& puntos) { return AgregaElemento(puntos); }
    Id Agrega(const Eje& eje) { return AgregaElemento(eje); }

    // Replaces an item by another of its kind; false when id is not an item of that kind.
    bool Cambia(Id id, const Figura& figura) { return Sustituye(id, figura); }
    bool Cambia(Id id, const Linea& linea) { return Sustituye(id, linea); }
    bool Cambia(Id id, const Etiqueta& etiqueta) { return Sustituye(id, etiqueta); }
    bool Cambia(Id id, const Puntos& puntos) { return Sustituye(id, puntos); }
    bool Cambia(Id id, const Eje& eje) { return Sustituye(id, eje); }

    // Changes one item in place and repaints what it covered before and covers after, e.g.
    //   lienzo.Modifica<Lienzo::Figura>(punto, [&](auto& f) { f.caja.moveTop(y); });
    template <class T, class F>
    bool Modifica(Id id, F&& cambio);

    // The item as it stands, or nullptr when id is not an item of that kind.
    const Figura* FiguraDe(Id id) const { return DatoDe<Figura>(id); }
    const Linea* LineaDe(Id id) const { return DatoDe<Linea>(id); }
    const Etiqueta* EtiquetaDe(Id id) const { return DatoDe<Etiqueta>(id); }
    const Puntos* PuntosDe(Id id) const { return DatoDe<Puntos>(id); }
    const Eje* EjeDe(Id id) const { return DatoDe<Eje>(id); }
    // The marks an axis shows at the widget's present size (none when id is no axis).
    MarcasEje MarcasDe(Id id) const;

    // Point sets grow and change without repainting the points already there.
    bool AgregaPunto(Id id, QPointF centro);
    bool AgregaPuntos(Id id, const QVector<QPointF>& centros);
    bool MuevePunto(Id id, qsizetype indice, QPointF centro);

    bool Muestra(Id id, bool visible = true);
    bool Oculta(Id id) { return Muestra(id, false); }
    // Items paint in the order they were added; these send one to the front or the back.
    bool AlFrente(Id id);
    bool AlFondo(Id id);
    bool Quita(Id id);
    // Removes every item: all handles given so far become stale.
    void Cls();
    bool Existe(Id id) const { return indices_.contains(id); }
    int Elementos() const { return int(elementos_.size()); }

    QColor ColorFondo() const { return fondo_; }
    void setColorFondo(const QColor& color);
    Borde TipoBorde() const { return borde_; }
    void setBorde(Borde borde);
    QMargins Margenes() const { return margenes_; }
    void setMargenes(const QMargins& margenes);
    // Margins for a vertical axis's numbers on the left as wide as masAncho in fuente, and for
    // a horizontal one's numbers and name below.
    void ReservaSitioEjes(const QFont& fuente, const QString& masAncho);

    // Off: changes are kept but not painted, so that a whole plot can be rebuilt and then shown
    // at once; turning it on again repaints once if anything changed meanwhile.
    bool Redraw() const { return redibujar_; }
    void setRedraw(bool redibujar);

    // What the widget shows, drawn at another size (the scale stretched over it).
    QImage Imagen(QSize tamano) const;
    // The same onto any paint device (an SVG file, a printer), into destino.
    void Dibuja(QPainter& pintor, const QRect& destino) const;

    QSize sizeHint() const override { return QSize(300, 200); }

signals:
    void MouseDown(QPointF posicion, Qt::MouseButton boton);
    void MouseUp(QPointF posicion, Qt::MouseButton boton);
    void MouseMove(QPointF posicion, Qt::MouseButtons botones);
    void PunteroEntra(QPointF posicion);
    void PunteroSale();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    struct Escala {
        double left = 0;
        double top = 0;
        double ancho = 1;
        double alto = 1;
    };
    // The markers of a point set as painted, kept between paints: a point added later is
    // painted onto it alone, and points that fall on a pixel already painted cost nothing.
    struct Capa {
        QImage imagen;
        QTransform transformacion;  // logical units to the layer's pixels
        std::vector<bool> ocupado;
        qsizetype pintados = 0;
        bool valida = false;
    };
    using Dato = std::variant<Figura, Linea, Etiqueta, Puntos, Eje>;
    struct Elemento {
        Id id = 0;
        Dato dato;
        mutable Capa capa;
    };

    Escala EscalaActual() const;
    void FijaEscala();
    // Inside the border; the scale fills it less the margins.
    QRect Marco(const QRect& destino) const;
    QRect Area(const QRect& destino) const;
    QTransform Transformacion(const QRect& area) const;
    QTransform TransformacionWidget() const { return Transformacion(Area(rect())); }

    Id AgregaElemento(Dato dato);
    template <class T>
    bool Sustituye(Id id, const T& nuevo) {
        return Modifica<T>(id, [&nuevo](T& dato) { dato = nuevo; });
    }
    template <class T>
    const T* DatoDe(Id id) const {
        const Elemento* elemento = Busca(id);
        return elemento != nullptr ? std::get_if<T>(&elemento->dato) : nullptr;
    }
    Elemento* Busca(Id id);
    const Elemento* Busca(Id id) const;
    void Reindexa(qsizetype desde);
    bool Reordena(Id id, bool alFrente);

    // Repaints the pixels an item covers, if it is visible.
    void InvalidaElemento(const Elemento& elemento);
    void Invalida(const QRectF& pixeles);
    void RepintaTodo();
    void Cambiado(Elemento& elemento);
    QRectF CajaEnPixeles(const Dato& dato, const QTransform& t) const;

    void Pinta(QPainter& pintor, const QRect& destino, bool conCapas) const;
    void PintaElemento(QPainter& pintor, const Elemento& elemento, const QRect& area,
                       const QTransform& t, bool conCapas) const;
    void PintaPuntos(QPainter& pintor, const Elemento& elemento, const QRect& area,
                     const QTransform& t, bool conCapas) const;
    void PintaEje(QPainter& pintor, const Eje& eje, const QTransform& t) const;
    void PintaBorde(QPainter& pintor, const QRect& destino) const;
    static void PintaMarcas(Capa& capa, const Puntos& puntos);

    std::vector<Elemento> elementos_;  // back to front
    QHash<Id, qsizetype> indices_;
    Id siguiente_ = 1;
    bool escalaUsuario_ = false;
    Escala escala_;
    QColor fondo_ = Qt::white;
    Borde borde_ = Borde::Ninguno;
    QMargins margenes_;
    bool redibujar_ = true;
    bool cambiosSinPintar_ = false;
    QRect pendiente_;  // what has been asked to repaint since the last paint
};

template <class T, class F>
bool Lienzo::Modifica(Id id, F&& cambio) {
    Elemento* elemento = Busca(id);
    T* dato = elemento != nullptr ? std::get_if<T>(&elemento->dato) : nullptr;
    if (dato == nullptr) return false;
    InvalidaElemento(*elemento);
    std::forward<F>(cambio)(*dato);
    Cambiado(*elemento);
    return true;
}
