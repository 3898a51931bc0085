#pragma once
#include <QPointer>
#include <deque>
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
    // The file last opened or written, offered first by the next file command.
    QString Fichero() const { return fichero_; }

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

    // File commands: the sheet as "cell=expression" lines, and the shown values as CSV.
    void Abre();
    void Guarda();
    void ExportaCsv();
    bool Escribe(const QString& ruta, const QByteArray& contenido, const QString& titulo);

    // Keys of a spreadsheet: Delete and Backspace empty the selected cells, Ctrl+Z undoes the
    // last edit, Ctrl+C copies what the current cell shows, Ctrl+V enters text into it.
    bool TeclaDeHoja(QKeyEvent* tecla);
    void Pega(int fila, int col);
    void BorraSeleccion();
    void Deshace();

    // An edit that does not come from the cell's editor, entered as if typed there.
    bool EntraEnCelda(int fila, int col, const QString& texto);
    // The cell's expression as the editor closes, before the sheet takes the new one.
    void AnotaEdicion(int fila, int col);
    struct Cambio {
        int fila;
        int col;
        QString antes;
    };
    void Anota(std::vector<Cambio> paso);

    // Column widths set by the user: the cut of the cells follows, and a fit measures the
    // whole texts, not the cut ones.
    void AjustaColumna(int col, bool& propio);
    void RecortaColumna(int col);

    bool MuestraAyudaCelda(QEvent* evento);

    // Evaluates the cell's expression as a job; `anterior` comes back on a stop. Cells wait
    // their turn in `pendientes_`.
    void Evalua(int fila, int col, const QString& anterior);
    void EvaluaSiguiente();
    void EvaluaEnFondo(int fila, int col, const QString& anterior);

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
    QAction* hueco_ = nullptr;  // the toolbar's place of the precision box
    QAction* btnAbrir_ = nullptr;
    QAction* btnGuardar_ = nullptr;
    QAction* btnExportar_ = nullptr;
    QLineEdit* txtPrecision_ = nullptr;
    QPointer<FormZoom> zoom_;
    QShortcut* escape_ = nullptr;
    std::deque<Cambio> pendientes_;
    Trabajo* trabajo_ = nullptr;
    // Each step is one edit: one cell, or every cell a Delete or an open changed.
    std::vector<std::vector<Cambio>> deshacer_;
    QString fichero_;
};
