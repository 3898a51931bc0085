#pragma once
#include <QPointer>
#include <vector>

#include <QShortcut>

#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"
#include "spreadsheet/HojaCalculo.h"

class FormZoom;
class QAction;
class QLineEdit;
class QToolBar;
class Rejilla;

// The spreadsheet calculator: a 99 × 25 sheet of exact expressions in FlexCalc, a toolbar
// with the sheet's commands and the precision box, the zoom window, and the help in the
// second tab. Cells show their value cut to the column width; the tooltip and the zoom
// window hold the whole text.
class FormCalc : public VentanaLeccion {
    Q_OBJECT
public:
    explicit FormCalc(QWidget* parent = nullptr);
    ~FormCalc() override;

    HojaCalculo& Hoja() { return hoja_; }
    Rejilla* FlexCalc() const { return flexCalc_; }
    // The zoom window, once the Zoom button has created it.
    FormZoom* Zoom() const { return zoom_; }
    // The full text a cell shows now (its result, its expression, or its decimal view).
    QString TextoMostrado(int fila, int col) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Building the window.
    void CreaBarra();
    void CreaRejilla();
    void Conecta();
    void EscribeCabeceras();
    void CargaPrecision();

    // Grid events.
    void AlEmpezarEdicion(int fila, int col, bool& cancelar);
    void AlTerminarEdicion(int fila, int col);
    void AlPulsarRaton(Qt::MouseButton boton, int fila, int col);
    void AlCambiarCelda();

    // Toolbar buttons.
    void AlPulsarZoom(bool abajo);
    void Recalcula();
    void MuestraDecimal();
    void MuestraTodas(bool expresiones);
    void ValidaPrecision();

    // Clipboard: Ctrl+C copies what the current cell shows, Ctrl+V enters text into it.
    bool Portapapeles(QKeyEvent* tecla);
    bool MuestraAyudaCelda(QEvent* evento);

    // Evaluates the cell's new expression as a job; `anterior` comes back on a stop, and
    // `siguiente` refreshes the zoom window afterwards.
    void EvaluaEnFondo(int fila, int col, const QString& anterior, bool siguiente);

    void MuestraEnCelda(int fila, int col, const QString& texto);
    void MuestraResultado(int fila, int col);
    bool ZoomVisible() const;
    bool CeldaActualDeDatos() const;

    HojaCalculo hoja_;
    std::vector<QString> mostrados_;
    Rejilla* flexCalc_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QAction* btnZoom_ = nullptr;
    QAction* btnValorDecimal_ = nullptr;
    QAction* btnRecalcular_ = nullptr;
    QAction* btnExpresiones_ = nullptr;
    QAction* btnResultados_ = nullptr;
    QAction* btnValidarPrecision_ = nullptr;
    QLineEdit* txtPrecision_ = nullptr;
    QPointer<FormZoom> zoom_;
    QShortcut* escape_ = nullptr;
    Trabajo* trabajo_ = nullptr;
};
