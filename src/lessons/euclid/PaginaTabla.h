#pragma once
#include <QString>
#include <QWidget>

#include "lessons/euclid/TablaEuclides.h"

class QLabel;
class Rejilla;
class VentanaLeccion;

// The page "Algoritmo de Euclides": the step table, whose dividend and divisor cells of row 1
// the student edits, and the result line under it.
class PaginaTabla : public QWidget {
    Q_OBJECT

public:
    PaginaTabla(VentanaLeccion& ventana, QWidget* parent);

    bool RestosReducidos() const { return restosReducidos_; }
    // The new variant applies from the next edit of a number.
    void setRestosReducidos(bool activo) { restosReducidos_ = activo; }
    // The expression last typed into the dividend (1) or divisor (2) cell.
    QString TextoCelda(int columna) const;

    void CalculaTabla();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreaControles();
    void Disponer();
    void Conecta();
    void PreparaCabecera();
    void AjustaColumnas(int pixeles);

    void AlPulsar(Qt::MouseButton boton, int fila, int columna);
    void AntesDeEditar(int fila, int columna, bool& cancelar);
    void DespuesDeEditar(int fila, int columna);

    void CalculaTabla(Moneda a0, Moneda b0);
    void EscribeFilaInicial(Moneda b);
    void EscribeDivision(const TablaEuclides::Division& d);
    void Resalta(int fila, int columna);
    void EscribeResultado(const std::vector<TablaEuclides::Division>& divisiones, Moneda a0,
                          Moneda b0);

    VentanaLeccion& ventana_;
    Rejilla* FlexEuclides = nullptr;
    QLabel* lblExtEuclides = nullptr;
    bool restosReducidos_ = false;
    QString textoCelda_[2];
    QString valorMostrado_[2];  // what the cell showed when its editor opened
};
