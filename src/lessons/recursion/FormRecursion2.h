#pragma once
#include <array>
#include <memory>
#include <optional>

#include "lessons/recursion/SucesionModular.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Lienzo.h"

class BotonMarcha;
class MenuImagenLienzo;
class QLabel;
class QLineEdit;
class QPushButton;
class Rejilla;

// "Recursión modular": a second-order linear recurrence modulo m, its first 250 values in a
// table with the period starts marked and a plot coloured by period.
class FormRecursion2 : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormRecursion2(QWidget* parent = nullptr);
    ~FormRecursion2() override;

    // Stores the modulus and recomputes the sequence and its period.
    void setModulo(int32_t m);
    // Reads the modulus from txtMódulo and recomputes (later, when the text calls Fi or mcd).
    void Recalcula();
    void Redibuja();
    void DibujaFuncion();

    const SucesionModular& Sucesion() const { return sucesion_; }
    // The plot's items, for whoever needs to look at them.
    Lienzo* Plano() const { return PicFuncion; }
    Lienzo::Id PuntoFuncion(int i) const { return puntos_[i]; }
    Lienzo::Id Regla(bool horizontal) const { return horizontal ? ReglaHorizontal : ReglaVertical; }
    Lienzo::Id EjeNumerado(Qt::Orientation o) const {
        return o == Qt::Horizontal ? EjeNumX : EjeNumY;
    }
    // What "Guardar imagen…" does with the path the user picked (PNG or SVG by its ending),
    // the message on failure included.
    bool GuardaImagen(const QString& ruta) const;

    // The plot's logical frame: the axes' ends (classic twips, y growing downwards).
    static constexpr double X1 = 1000, X2 = 26000, Y1 = 14000, Y2 = 600;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreaControles();
    QWidget* CreaPaginaFuncion();
    void CreaPaginaRepresentacion();
    void CreaPaginaValores();
    void CreaPaginaCuestiones();
    QWidget* CreaPanelModulo();
    void Conecta();
    void Carga();
    void CreaLeyenda();

    void cmdFuncion_Click();
    static std::optional<Moneda> CoeficienteDeValor(const QString& valor);
    // The modulus read from `texto`: no sequence, or the sequence modulo its value.
    void AplicaModulo(const QString& texto, const QString& valor);
    void ColocaPunto(int i, double ancho);
    void Limpia();
    void AparcaPuntos();
    void ActualizaEjes();
    static double AnchoPunto();
    void MuestraReglas(QPointF puntero);
    void OcultaReglas();
    void AjustaColumnas();

    QLineEdit* txtAlfa = nullptr;
    QLineEdit* TxtBeta = nullptr;
    QLineEdit* TxtF1 = nullptr;
    QLineEdit* txtF2 = nullptr;
    QPushButton* cmdFuncion = nullptr;
    Lienzo* PicFuncion = nullptr;
    Rejilla* FlexValores = nullptr;
    QWidget* barraModulo_ = nullptr;  // PanelMódulo and PanelPeriodo, moved together
    QLineEdit* txtModulo = nullptr;
    QPushButton* cmdCalcular = nullptr;
    QLineEdit* txtInicioPeriodo = nullptr;
    QLineEdit* TxtPeriodo = nullptr;
    std::unique_ptr<BotonMarcha> marchaFuncion_;
    std::unique_ptr<BotonMarcha> marchaCalcular_;

    MenuImagenLienzo* menu_ = nullptr;
    Lienzo::Id EjeNumX = 0, EjeNumY = 0;
    Lienzo::Id EjeX = 0, EjeY = 0, ReglaHorizontal = 0, ReglaVertical = 0, LabelX = 0, LabelY = 0;
    std::array<Lienzo::Id, SucesionModular::Valores + 1> puntos_{};
    std::array<QColor, 3> colores_;
    SucesionModular sucesion_;
};
