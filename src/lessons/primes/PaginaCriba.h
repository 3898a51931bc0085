#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>

#include "lessons/primes/CribaSeisK.h"
#include "lessons/primes/PaginaPrimos.h"
#include "shell/BotonMarcha.h"

class Animacion;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;
class Rejilla;
class Trabajo;

// The page "Criba de Eratóstenes": the primes up to the number in the box, by the lesson's own
// sieve (with its progress on the bar) or the library's list, four to a row.
class PaginaCriba : public PaginaPrimos {
    Q_OBJECT

public:
    PaginaCriba(VentanaLeccion& ventana, QWidget* parent = nullptr);
    ~PaginaCriba() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreaControles();
    void Carga();

    void BtnCriba_Click();
    void EjecutaCriba(bool propia, int64_t n);
    void TerminaCriba();
    void MuestraCriba(std::shared_ptr<const CribaSeisK> criba);
    void MuestraPrimos(std::shared_ptr<const std::vector<uint32_t>> primos, int32_t cuenta);
    void MuestraLista(int64_t cuenta, std::function<int64_t(int64_t)> valor);
    void MuestraTiempoCriba();
    void AjustaColumnasPrimos(int anchoRejilla);

    QLineEdit* txtMaxPrimo = nullptr;
    QRadioButton* optTipoCriba[2] = {};
    QToolButton* BtnCriba = nullptr;
    Animacion* ccrpAnimation = nullptr;
    Rejilla* FlexPrimos = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lblTiempo = nullptr;

    Trabajo* trabajo_ = nullptr;
    std::unique_ptr<BotonMarcha> marcha_;
    QDateTime inicio_;
};
