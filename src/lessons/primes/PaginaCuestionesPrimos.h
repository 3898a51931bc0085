#pragma once
#include <memory>

#include <QString>

#include "lessons/primes/PaginaPrimos.h"
#include "shell/BotonMarcha.h"

class Animacion;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class Trabajo;

// The page "Cuestiones": two primes as close as possible whose product has, in binary, the
// number of digits drawn when the window opened; the page answers with the product in binary
// and the success or the failure clip.
class PaginaCuestionesPrimos : public PaginaPrimos {
    Q_OBJECT

public:
    PaginaCuestionesPrimos(VentanaLeccion& ventana, QWidget* parent = nullptr);
    ~PaginaCuestionesPrimos() override;

    // The number of binary digits the question asks for, drawn at load (100 to 200).
    int LongitudObjetivo() const { return longitudObjetivo_; }

private:
    void CreaControles();
    void Carga();

    void cmdProblema_Click();
    void LeePrimo(int i, const QString& anterior);
    void CompruebaPrimo(int i, const QString& anterior, const QString& primo);
    void MuestraProducto(const QString& p, const QString& q);

    QLabel* LabelEnunciado1 = nullptr;
    QLineEdit* txtPrimo[2] = {};
    QToolButton* cmdProblema = nullptr;
    QLabel* LabelProducto = nullptr;
    QPlainTextEdit* txtProducto = nullptr;
    Animacion* ccrpAniEureka = nullptr;

    Trabajo* trabajo_ = nullptr;
    std::unique_ptr<BotonMarcha> marcha_;
    int longitudObjetivo_ = 100;
};
