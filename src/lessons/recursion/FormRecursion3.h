#pragma once
#include <QDateTime>
#include <cstdint>
#include <memory>

#include "shell/VentanaLeccion.h"

class BotonMarcha;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Rejilla;

// "Funciones recursivas": Ackermann's function memoised in a grid that fills while it computes,
// hailstone sequences and reverse-and-add palindromes on numbers of any length. Every loop runs
// on the interface thread and yields at each step, so a second click on its button stops it.
class FormRecursion3 : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormRecursion3(QWidget* parent = nullptr);
    ~FormRecursion3() override;

    // Ack(x, y) through the grid's memo; 0 when stopped or refused.
    int32_t Ackermann(int32_t x, int32_t y);
    // The memo cell of (x, y): 0 when empty.
    int32_t LeeAck(int32_t x, int32_t y) const;
    void GuardaAck(int32_t x, int32_t y, int32_t v);
    // How a hailstone run ended: at 1, in a cycle without 1, or stopped (by the user or by the
    // grid's size).
    enum class FinHail { Uno, Ciclo, Parada };
    // The sequence from the value inicio (a whole number as decimal text).
    FinHail SecuenciaHail(const QString& inicio);
    void BuscaCapicua(const QString& inicio);
    static QString Invierte(const QString& texto);

    // The grid never grows beyond this many cells: past it a call is refused like one beyond
    // the maximum, since every row holds a text per column.
    static constexpr int64_t CeldasMaximas = 4'000'000;
    // The hailstone grid's limit, by the same measure (two cells a row).
    static constexpr int FilasMaximasHail = int(CeldasMaximas / 2);

private:
    void CreaControles();
    QWidget* CreaPaginaAckermann();
    QWidget* CreaPaginaHailstone();
    QWidget* CreaPaginaCapicuas();
    void Conecta();
    void Carga();

    void cmdAck_Click();
    void cmdHail_Click();
    void cmdCap_Click();
    void TimerAck_Timer();
    bool LeeEntradasAck(int32_t& x, int32_t& y);
    void VaciaRejillaAck();
    void EscribeCabeceras(int filaDesde, int colDesde);
    bool EntraAck(int32_t x, int32_t y);
    bool CreceRejilla(int32_t x, int32_t y);
    void Rendicion();
    void ResaltaCelda(int32_t x, int32_t y);
    void MuestraProgresoCap(int64_t iteraciones, const QString& numero);

    QLineEdit* TxtX = nullptr;
    QLineEdit* TxtY = nullptr;
    QLineEdit* txtMaxAck = nullptr;
    QPushButton* cmdAck = nullptr;
    QLineEdit* txtAck = nullptr;
    QLabel* lblTiempoAck = nullptr;
    QLabel* imgAck = nullptr;
    QTimer* TimerAck = nullptr;
    Rejilla* FlexAck = nullptr;

    QLineEdit* TxtInicial = nullptr;
    QPushButton* cmdHail = nullptr;
    QLabel* LabelHail = nullptr;
    Rejilla* FlexHail = nullptr;

    QLineEdit* TxtCapInicial = nullptr;
    QPlainTextEdit* TxtCapFinal = nullptr;
    QPushButton* cmdCap = nullptr;
    QLabel* lblCapProgreso = nullptr;

    std::unique_ptr<BotonMarcha> marchaAck_, marchaHail_, marchaCap_;
    int32_t maximo_ = 0;
    QDateTime inicio_;
    int paso_ = 0;
};
