#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/Moneda.h"
#include "lessons/fibonacci/ContadorFibR.h"
#include "lessons/fibonacci/PlanoFibonacci.h"
#include "shell/BotonMarcha.h"
#include "shell/VentanaLeccion.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Rejilla;
class Trabajo;

// "Recursión y complejidad": runs the doubly recursive FibR(n) as a job and shows every call
// counted in FibC(x), growing live in the table and the plot, stoppable; the student's
// y = α·e^(β·(n−x+1)) goes beside the counts, which it matches for α = √5/5 and β = ln φ.
class FormRecursion1 : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormRecursion1(QWidget* parent = nullptr);

    int ZoomX() const { return zoomX_; }
    PlanoFibonacci& Plano() { return *plano_; }
    // The last delivered run's counts (nullptr before the first run has delivered).
    const ContadorFibR::Cuentas* Cuentas() const { return cuentas_ ? &*cuentas_ : nullptr; }
    int32_t Expo(int x) const { return x >= 1 && x < int(expo_.size()) ? expo_[x] : 0; }

    void BtnFibR_Click();
    void BtnExp_Click();

private:
    void CreaPaginas();
    QWidget* CreaPanelFibonacci(QWidget* pagina);
    QWidget* CreaPanelValores(QWidget* pagina);
    void CreaPanelN();
    void CreaPanelAjuste();
    void Conecta();
    void Carga();
    void MuevePaneles(int pagina);

    Lectura LecturaN() const;
    static std::optional<int> NDeValor(const QString& valor);
    static std::optional<double> CoeficienteDeValor(const QString& valor);
    void PreparaTabla(int n);
    void EjecutaFibR(int n);
    void MuestraCuentas(const std::vector<int32_t>& fibC);
    void CalculaExponencial(double alfa, double beta, int n);
    void DibujaExponencial(int n);
    void MarcaEnMarcha(bool enMarcha);

    std::vector<Moneda> fib_;
    std::vector<int32_t> expo_;
    int zoomX_ = 0;
    std::optional<ContadorFibR::Cuentas> cuentas_;
    Trabajo* trabajo_ = nullptr;

    PlanoFibonacci* plano_ = nullptr;
    QVector<QWidget*> laterales_;
    QWidget* PanelN = nullptr;
    QWidget* PanelAjuste = nullptr;
    QLineEdit* TxtN = nullptr;
    QPushButton* BtnFibR = nullptr;
    std::unique_ptr<BotonMarcha> marcha_;
    QLabel* lblZoomX = nullptr;
    QLineEdit* txtCoeficiente = nullptr;
    QLineEdit* txtExponente = nullptr;
    QPushButton* BtnExp = nullptr;
    Rejilla* FlexValores = nullptr;
};
