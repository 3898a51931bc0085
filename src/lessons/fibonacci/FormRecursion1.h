#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <QElapsedTimer>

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

// "Recursión y complejidad": runs the doubly recursive FibR(n) and shows every call counted in
// FibC(x), growing live in the table and the plot, stoppable; the student's
// y = α·e^(β·(n−x+1)) goes beside the counts, which it matches for α = √5/5 and β = ln φ.
class FormRecursion1 : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormRecursion1(QWidget* parent = nullptr);

    int ZoomX() const { return zoomX_; }
    PlanoFibonacci& Plano() { return *plano_; }
    // The last run's counts (nullptr before the first run).
    const ContadorFibR* Contador() const { return contador_.get(); }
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

    std::optional<int> LeeN();
    std::optional<double> LeeCoeficiente(QLineEdit* caja);
    void PreparaTabla(int n);
    void EjecutaFibR(int n);
    void Cede();
    void MuestraCuentas();
    void CalculaExponencial();
    void DibujaExponencial();
    void MarcaEnMarcha(bool enMarcha);

    std::vector<Moneda> fib_;
    std::vector<int32_t> expo_;
    int zoomX_ = 0;
    std::unique_ptr<ContadorFibR> contador_;
    QElapsedTimer reloj_;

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
