#pragma once
#include <QDateTime>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;
class VentanaLeccion;

// What the pages of the prime numbers lesson share: the window that reads their boxes, how
// their controls are made and named, and how they read an evaluated number.
class PaginaPrimos : public QWidget {
    Q_OBJECT

public:
    PaginaPrimos(VentanaLeccion& ventana, QWidget* parent);

protected:
    static inline const QString kClipRuedas = QStringLiteral("ClipArt\\RUEDAS.AVI");

    // A plain signed integer as the evaluator writes it ("-12", "360"); rationals and
    // decimals are not whole.
    static bool EsEnteroDecimal(const QString& texto);

    template <class W>
    static W* Nombrado(W* w, const QString& nombre) {
        w->setObjectName(nombre);
        return w;
    }
    static QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre);
    // A page's heading: larger, bold and blue.
    static QLabel* Titulo(const QString& nombre, const QString& texto, QWidget* padre);
    // A picture button (its picture comes from its BotonMarcha).
    static QToolButton* BotonGrafico(const QString& nombre, const QString& consejo, QWidget* padre);
    // The page's column, with the margins and spacing of every page of the lesson.
    QVBoxLayout* CapaDeFicha();
    // The time since `inicio`, as hh:mm:ss.
    static QString Transcurrido(const QDateTime& inicio);

    VentanaLeccion& ventana_;
};
