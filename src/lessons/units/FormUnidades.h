#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"

class Animacion;
class Moneda;
class BotonMarcha;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class Rejilla;

// The lesson on the units of Z_n: an introduction, a free φ table, and three questions (which
// pair of a table of inverses is wrong, an identity of φ checked on the student's numbers, and
// the exponent that turns m into its inverse).
class FormUnidades : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormUnidades(QWidget* parent = nullptr);
    ~FormUnidades() override;

    // The hidden answer of question 1 (moc cannot read the fixed-point header, hence the
    // accessor over a raw count).
    Moneda ModuloProblema1() const;
    int16_t FilaErronea = 1;

    void PlanteaProblema1();
    void PlanteaProblema3();

private:
    void CreaTextos();
    void CreaFichaEuler();
    void CreaFichaCuestion1();
    void CreaFichaCuestion2();
    void CreaFichaCuestion3();
    void Conecta();
    void Carga();

    void FiDeCelda(int fila, int col);
    void SiguienteFi();
    void ResuelveCuestion2();
    void CalculaCuestion2(const QString& a, const QString& b);
    void MarcaInverso(int fila, int col);
    void CompruebaCuestion1();
    void CompruebaCuestion3();
    void PlanteaProblema3De(const QString& valorBits);

    QList<QWidget*> EntradasDeFicha(int ficha) const;

    QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre);
    QLabel* Fi(int indice, QWidget* padre, const QString& texto = QStringLiteral("φ"));
    QLineEdit* Caja(const QString& nombre, QWidget* padre, bool soloLectura);
    QPushButton* BotonSiguiente(const QString& nombre, const QString& ayuda, QWidget* padre);

    int64_t moduloProblema1_ = 0;
    // The long work of the φ table and of questions 2 and 3 (the boxes are read by the window).
    Trabajo* trabajoFi_ = nullptr;
    std::deque<std::pair<int, QString>> filasFi_;  // rows of the φ table still to compute
    Trabajo* trabajoC2_ = nullptr;
    Trabajo* trabajoC3_ = nullptr;
    // The stops of the readings (and of question 2's φ) on the pages' picture buttons.
    std::unique_ptr<BotonMarcha> marchaSol1_, marchaSol2_, marchaProb3_, marchaSol3_;
    // Page 2.
    QLabel* Label6 = nullptr;
    Rejilla* FlexEulerFi = nullptr;
    // Page 3.
    QLabel* Label4 = nullptr;
    Rejilla* FlexInversos = nullptr;
    QLineEdit* TxtN = nullptr;
    QPushButton* cmdSol1 = nullptr;
    Animacion* animacion1_ = nullptr;
    // Page 4.
    QLineEdit *TxtA = nullptr, *TxtB = nullptr;
    QLineEdit *TxtFiA = nullptr, *TxtFiB = nullptr, *TxtMCD = nullptr, *TxtFiAB = nullptr,
              *TxtFiMCD = nullptr;
    QLineEdit* txtProducto_[2] = {nullptr, nullptr};
    QPushButton* cmdSol2 = nullptr;
    // Page 5.
    QLabel* Label7_0 = nullptr;
    QLineEdit* txtNumBits = nullptr;
    QPushButton* cmdProb3 = nullptr;
    QWidget* Frame1 = nullptr;
    QLineEdit *txtModulo = nullptr, *txtM = nullptr, *txtInversoM = nullptr,
              *txtExponente = nullptr;
    QPushButton* cmdSol3 = nullptr;
    Animacion* animacion3_ = nullptr;
};
