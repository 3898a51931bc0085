#pragma once
#include <memory>
#include <vector>

#include "core/Moneda.h"
#include "lessons/fibonacci/PlanoFibonacci.h"
#include "shell/VentanaLeccion.h"

class Animacion;
class BotonMarcha;
class QFrame;
class QLineEdit;
class QPushButton;
class Rejilla;

// "Fibonacci": F(1) to F(46) against the student's y = α·e^(β·x), tabulated with their
// quotient and plotted over one pair of axes with a horizontal zoom; the success clip plays
// when α and β are within 0.001 of √5/5 and ln φ.
class FormFibonacci : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormFibonacci(QWidget* parent = nullptr);
    ~FormFibonacci() override;

    double Coeficiente() const { return a_; }
    double Exponente() const { return b_; }
    double ZoomX() const { return zoomX_; }
    PlanoFibonacci& Plano() { return *plano_; }

    void BtnExp_Click();
    void BtnZoom_Click();

private:
    void CreaGrafico(QFrame* ficha);
    QWidget* CreaPanelAjuste(QWidget* padre);
    QWidget* CreaPanelZoom(QWidget* padre);
    void CreaValores(QFrame* ficha);
    void Conecta();
    void Carga();

    void CalculaFibonacci(int n);
    void CalculaExponencial(int n);
    void Actualiza();
    void DibujaFibonacci();
    void DibujaExponencial();
    void DibujaSerie(PlanoFibonacci::Serie serie, const std::vector<Moneda>& valores, int columna);
    void EscribeCocientes();
    // The readings of α and β, and what they give; with estricto the whole value must read as
    // a number.
    QList<Lectura> LecturasCoeficientes() const;
    void AplicaCoeficientes(const QStringList& valores, bool estricto);
    void FlexValores_Click(int fila, int col);

    std::vector<Moneda> Fib_;
    std::vector<Moneda> Expo_;
    double a_ = 0;
    double b_ = 0;
    double zoomX_ = 1;

    PlanoFibonacci* plano_ = nullptr;
    QLineEdit* txtCoeficiente = nullptr;
    QLineEdit* txtExponente = nullptr;
    QLineEdit* TxtZoomX = nullptr;
    QPushButton* BtnExp = nullptr;
    QPushButton* BtnZoom = nullptr;
    std::unique_ptr<BotonMarcha> marchaExp_;
    std::unique_ptr<BotonMarcha> marchaZoom_;
    Rejilla* FlexValores = nullptr;
    Animacion* ccrpAnimation = nullptr;
};
