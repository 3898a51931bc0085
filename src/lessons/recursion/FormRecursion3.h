#pragma once
#include <QDateTime>
#include <cstdint>
#include <memory>

#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"

class BotonMarcha;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Rejilla;

// "Funciones recursivas": Ackermann's function memoised in a grid that fills while it computes,
// hailstone sequences and reverse-and-add palindromes on numbers of any length. Each loop is a
// job of the window: its worker computes and posts what the page shows, the window draws it as
// it comes, and a second click on the loop's button stops it.
class FormRecursion3 : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormRecursion3(QWidget* parent = nullptr);
    ~FormRecursion3() override;

    static QString Invierte(const QString& texto);

    // The grid never grows beyond this many cells: past it a call is refused like one beyond
    // the maximum, since every row holds a text per column.
    static constexpr int64_t CeldasMaximas = 4'000'000;
    // The hailstone grid's limit, by the same measure (two cells a row).
    static constexpr int FilasMaximasHail = int(CeldasMaximas / 2);

private:
    // What each worker has computed and the window has not drawn yet.
    struct TableroAck;
    struct TableroHail;
    struct TableroCap;
    // How a hailstone run ended: stopped, at 1, in a cycle without 1, or at the grid's size.
    enum class FinHail { Parada, Uno, Ciclo, Limite };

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
    bool EntradasAck(const QStringList& valores, int32_t& x, int32_t& y, int32_t& maximo);
    void IniciaAckermann(int32_t x, int32_t y, int32_t maximo);
    static bool CalculaAckermann(int32_t x, int32_t y, int32_t maximo, int64_t filas,
                                 int64_t columnas, Pizarra<TableroAck>& tablero,
                                 const Trabajo::Encargo& encargo);
    void DibujaAck(Pizarra<TableroAck>& tablero);
    void VaciaRejillaAck();
    void EscribeCabeceras(int filaDesde, int colDesde);
    void CreceRejilla(int64_t columnas, int64_t filas);
    void Rendicion();
    void ResaltaCelda(int32_t x, int32_t y);

    void IniciaHailstone(const QString& inicio, const QString& valor);
    static FinHail SecuenciaHail(const QString& inicio, Pizarra<TableroHail>& tablero,
                                 const Trabajo::Encargo& encargo);
    void DibujaHail(Pizarra<TableroHail>& tablero);

    void IniciaCapicua(const QString& valor);
    static bool BuscaCapicua(const QString& inicio, Pizarra<TableroCap>& tablero,
                             const Trabajo::Encargo& encargo);
    void DibujaCap(Pizarra<TableroCap>& tablero);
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
    Trabajo* trabajoAck_ = nullptr;
    Trabajo* trabajoHail_ = nullptr;
    Trabajo* trabajoCap_ = nullptr;
    QDateTime inicio_;
    int paso_ = 0;
    // Rows of the hailstone grid written in the current run.
    int filasHail_ = 0;
};
