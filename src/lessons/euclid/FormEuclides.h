#pragma once
#include "shell/VentanaLeccion.h"

class PaginaCuestiones;
class PaginaDiofantica;
class PaginaTabla;
class QLabel;
class QStatusBar;

// The lesson on Euclid's algorithm: its introduction, the step table, the change-giving
// (linear Diophantine) problem and the question on the number of divisions. The status-bar
// panel chooses the variant of the step table.
class FormEuclides : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormEuclides(QWidget* parent = nullptr);

    bool RestosReducidos() const;
    // The click on the status-bar panel: the variant applies from the next edit of a number.
    void CambiaVariante();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void CreaPaginas();
    void CreaBarraEstado();

    PaginaTabla* tabla_ = nullptr;
    PaginaDiofantica* diofantica_ = nullptr;
    PaginaCuestiones* cuestiones_ = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* panelRr_ = nullptr;
    bool maximizada_ = false;
};
