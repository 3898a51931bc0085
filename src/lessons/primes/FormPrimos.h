#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QStringList>

#include "core/ColFactores.h"
#include "lessons/primes/CribaSeisK.h"
#include "shell/BotonMarcha.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"

class Animacion;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class Rejilla;

// The lesson on prime numbers: an introduction, the sieve of Eratosthenes (the lesson's own or
// the library's list), the primality test with next and random primes, factorization by three
// algorithms, and a question on the size of RSA primes.
class FormPrimos : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormPrimos(QWidget* parent = nullptr);
    ~FormPrimos() override;

    // The number of binary digits the question asks for, drawn at load (100 to 200).
    int LongitudObjetivo() const { return longitudObjetivo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Building, in the order the window loads.
    void CreaPaginaCriba();
    void CreaPaginaTest();
    void CreaPaginaFactorizacion();
    void CreaPaginaCuestiones();
    void Conecta();
    void Carga();

    // Test page.
    void MuestraSemaforo(bool primo);
    void MuestraPrimoEncontrado();
    void RechazaNumero();
    void LanzaTest(QPushButton* boton, bool siguiente);
    void cmdEsPrimo_Click();
    void cmdSigPrimo_Click();
    void cmdNumBits_Click();
    void txtNumero_Change();
    void txtNumBits_Change();

    // Sieve page.
    void BtnCriba_Click();
    bool LeeMaximo(int64_t& n);
    void EjecutaCriba(bool propia, int64_t n);
    void TerminaCriba();
    void MuestraCriba(std::shared_ptr<const CribaSeisK> criba);
    void MuestraPrimos(std::shared_ptr<const std::vector<uint32_t>> primos, int32_t cuenta);
    void MuestraLista(int64_t cuenta, std::function<int64_t(int64_t)> valor);
    void MuestraTiempoCriba();
    void AjustaColumnasPrimos(int anchoRejilla);

    // Factorization page.
    void BtnFactoriza_Click();
    void DetieneFactorizacion();
    void TerminaFactorizacion();
    bool AdmiteAlgoritmoPropio(const QString& n);
    void Factoriza(int algoritmo, const QString& n);
    void LlenaFactoresPropios();
    void LlenaFactoresBiblioteca(const QStringList& primos, const QStringList& exponentes,
                                 bool completa);
    void OrdenaFactores(const QString& incompleto);
    void TimerFactorizando_Timer();
    void AjustaColumnasFactores(int anchoRejilla);

    // Questions page.
    void cmdProblema_Click();
    bool LeePrimo(int i, QString& primo);

    QString Transcurrido() const;

    // Page 2
    QLineEdit* txtMaxPrimo = nullptr;
    QRadioButton* optTipoCriba[2] = {};
    QToolButton* BtnCriba = nullptr;
    Animacion* ccrpAnimation = nullptr;
    Rejilla* FlexPrimos = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lblTiempo = nullptr;
    // Page 3
    QLineEdit* txtNumero = nullptr;
    QPushButton* cmdEsPrimo = nullptr;
    QPushButton* cmdSigPrimo = nullptr;
    QLabel* imgTestPrimo = nullptr;
    QLabel* LabelPrimo = nullptr;
    QLineEdit* txtNumBits = nullptr;
    QToolButton* cmdNumBits = nullptr;
    // Page 4
    QLineEdit* txtN = nullptr;
    QToolButton* BtnFactoriza = nullptr;
    QRadioButton* OptAlgoritmo[3] = {};
    Rejilla* FlexFactores = nullptr;
    QLabel* lblTiempoFactorizando = nullptr;
    Animacion* ccrpAniFactorizando = nullptr;
    QTimer* TimerFactorizando = nullptr;
    // Page 5
    QLabel* LabelEnunciado1 = nullptr;
    QLineEdit* txtPrimo[2] = {};
    QToolButton* cmdProblema = nullptr;
    QLabel* LabelProducto = nullptr;
    QPlainTextEdit* txtProducto = nullptr;
    Animacion* ccrpAniEureka = nullptr;

    // The long work of the test, sieve and factorization pages.
    Trabajo* trabajoTest_ = nullptr;
    Trabajo* trabajoCriba_ = nullptr;
    Trabajo* trabajoFactoriza_ = nullptr;
    ParadaDeTexto paradaTest_;  // the test page's button that started the run is its stop

    std::unique_ptr<BotonMarcha> marchaCriba_;
    std::unique_ptr<BotonMarcha> marchaFactoriza_;
    QDateTime inicio_;
    int longitudObjetivo_ = 100;
    std::shared_ptr<ColFactores> factores_;
};
