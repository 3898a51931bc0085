#pragma once
#include <QKeySequence>

#include "shell/VentanaLeccion.h"

class PaginaCuestiones;
class PaginaDiofantica;
class PaginaTabla;
class QStatusBar;
class QToolButton;

// The lesson on Euclid's algorithm: its introduction, the step table, the change-giving
// (linear Diophantine) problem and the question on the number of divisions. The status-bar
// panel chooses the variant of the step table.
class FormEuclides : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormEuclides(QWidget* parent = nullptr);

    bool RestosReducidos() const;
    // The click on the status-bar switch: the variant applies from the next edit of a number.
    void CambiaVariante();
    // The switch's key, as its tooltip and a screen reader show it.
    static QKeySequence TeclaVariante() { return QKeySequence(Qt::ALT | Qt::Key_R); }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void CreaPaginas();
    void CreaBarraEstado();
    void AplicaVariante(bool reducidos);

    PaginaTabla* tabla_ = nullptr;
    PaginaDiofantica* diofantica_ = nullptr;
    PaginaCuestiones* cuestiones_ = nullptr;
    QStatusBar* StatusBar = nullptr;
    QToolButton* panelRr_ = nullptr;
    bool maximizada_ = false;
};
