#pragma once
#include <array>

#include <QVector>
#include <QWidget>

#include "core/Moneda.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Rejilla;
class VentanaLeccion;

// The page "Ecuación diofántica": the change-giving problem a·x + b·y = c, solved again on
// every keystroke in a, b or c (once the new text has been read).
class PaginaDiofantica : public QWidget {
    Q_OBJECT

public:
    PaginaDiofantica(VentanaLeccion& ventana, QWidget* parent);

    void ResuelveEcuacion();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreaControles();
    QLabel* CreaEtiqueta(const QString& nombre, const QString& texto, bool times = false);
    void Disponer();
    void Conecta();
    void AlCambiar(int i);
    void AjustaColumnas(int pixeles);

    VentanaLeccion& ventana_;
    std::array<Moneda, 3> numeros_{};  // a, b and c as last read
    QLabel* LabelEnunciado1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QVector<QLineEdit*> txtNo;
    QLabel* lblSoluciones = nullptr;
    QPlainTextEdit* TxtSoluciones = nullptr;
    Rejilla* FlexEcuacion = nullptr;
};
