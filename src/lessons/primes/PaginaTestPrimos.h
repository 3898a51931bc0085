#pragma once
#include <cstdint>
#include <memory>

#include "lessons/primes/PaginaPrimos.h"
#include "shell/BotonMarcha.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Trabajo;

// The page "Test de primos": whether the number in the box is prime, the next prime after
// it, and a random prime of the number of bits in the second box.
class PaginaTestPrimos : public PaginaPrimos {
    Q_OBJECT

public:
    PaginaTestPrimos(VentanaLeccion& ventana, QWidget* parent = nullptr);
    ~PaginaTestPrimos() override;

private:
    void CreaControles();
    void Conecta();
    void Carga();

    void MuestraSemaforo(bool primo);
    void MuestraPrimoEncontrado();
    void RechazaNumero();
    void LanzaTest(QPushButton* boton, bool siguiente);
    void Prueba(QPushButton* boton, bool siguiente, const QString& n);
    void BuscaPrimoDeBits(int16_t bits);
    void cmdEsPrimo_Click();
    void cmdSigPrimo_Click();
    void cmdNumBits_Click();
    void txtNumero_Change();
    void txtNumBits_Change();

    QLineEdit* txtNumero = nullptr;
    QPushButton* cmdEsPrimo = nullptr;
    QPushButton* cmdSigPrimo = nullptr;
    QLabel* imgTestPrimo = nullptr;
    QLabel* LabelPrimo = nullptr;
    QLineEdit* txtNumBits = nullptr;
    QToolButton* cmdNumBits = nullptr;

    Trabajo* trabajo_ = nullptr;
    ParadaDeTexto parada_;  // the button that started the test is its stop
    std::unique_ptr<BotonMarcha> marchaNumBits_;
};
