#pragma once
#include <memory>
#include <optional>

#include <QDateTime>
#include <QStringList>

#include "bignum/BigNum.h"
#include "core/ColFactores.h"
#include "lessons/primes/PaginaPrimos.h"
#include "shell/BotonMarcha.h"
#include "shell/TrabajoEnFondo.h"

class Animacion;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class Rejilla;
class Trabajo;

// The page "Factorización": the number in the box factored by naive trial division, by
// division by 6k ± 1 (both on fixed-point numbers only) or by the library, whose stage is
// shown while it works and whose unfinished cofactor is shown in red.
class PaginaFactorizacion : public PaginaPrimos {
    Q_OBJECT

public:
    PaginaFactorizacion(VentanaLeccion& ventana, QWidget* parent = nullptr);
    ~PaginaFactorizacion() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreaControles();
    void Conecta();
    void Carga();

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
    void MuestraEtapa(Pizarra<std::optional<EtapaFactorizacion>>& etapa);
    void AjustaColumnasFactores(int anchoRejilla);

    QLineEdit* txtN = nullptr;
    QToolButton* BtnFactoriza = nullptr;
    QRadioButton* OptAlgoritmo[3] = {};
    Rejilla* FlexFactores = nullptr;
    QLabel* lblTiempoFactorizando = nullptr;
    QLabel* lblEtapa = nullptr;
    Animacion* ccrpAniFactorizando = nullptr;
    QTimer* TimerFactorizando = nullptr;

    Trabajo* trabajo_ = nullptr;
    std::unique_ptr<BotonMarcha> marcha_;
    QDateTime inicio_;
    std::shared_ptr<ColFactores> factores_;
};
