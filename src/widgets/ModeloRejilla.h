#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "widgets/RejillaCelda.h"

// The cells of a Rejilla, in the grid's own coordinates: row 0 and column 0 are the first
// fixed ones, as in the classic control. It keeps the texts, the per-cell look, the column
// alignments and the column widths and row heights (in twips, so that they survive a reset of
// the view). Rows are stored one by one and hold only the cells written so far; in virtual
// mode the data rows are not stored at all but asked of a callback when shown.
//
// While drawing is off every change goes into one model reset, opened at the first change
// and closed when drawing is switched on again: views see a single reset instead of one
// signal per cell.
class ModeloRejilla : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Rol {
        RolFija = Qt::UserRole + 1,  // bool: the cell is a fixed (header) cell
        RolNegrita,                  // bool
        RolMarca,                    // int: MarcaCelda
    };
    // The text of data cell (row, col); rows and columns in grid coordinates.
    using FuenteVirtual = std::function<QString(int fila, int col)>;

    explicit ModeloRejilla(QObject* padre = nullptr);
    ~ModeloRejilla() override;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

    int filas() const { return filasFijas_ + filasDatos(); }
    int columnas() const { return int(columnas_.size()); }
    int filasFijas() const { return filasFijas_; }
    int columnasFijas() const { return columnasFijas_; }
    void setFilas(int n);
    void setColumnas(int n);
    void setFilasFijas(int n);
    void setColumnasFijas(int n);
    bool contiene(int fila, int col) const;
    bool esFija(int fila, int col) const { return fila < filasFijas_ || col < columnasFijas_; }

    QString texto(int fila, int col) const;
    void setTexto(int fila, int col, const QString& texto);
    // The cell's look; a default one for cells that never got any.
    const EstiloCelda& estilo(int fila, int col) const;
    void setColorTexto(int fila, int col, const QColor& color);
    void setColorFondo(int fila, int col, const QColor& color);
    void setNegrita(int fila, int col, bool negrita);
    void setMarca(int fila, int col, MarcaCelda marca);
    void setAlineacion(int fila, int col, Qt::Alignment alineacion);
    void setImagen(int fila, int col, const QPixmap& imagen);
    void setAlineacionImagen(int fila, int col, Qt::Alignment alineacion);

    // Column alignment of data cells (empty: numbers right, other texts left) and of fixed
    // cells (empty: centred). A cell's own alignment wins over both.
    Qt::Alignment alineacionColumna(int col) const;
    void setAlineacionColumna(int col, Qt::Alignment alineacion);
    Qt::Alignment alineacionFija(int col) const;
    void setAlineacionFija(int col, Qt::Alignment alineacion);
    Qt::Alignment alineacionEfectiva(int fila, int col) const;
    bool combinaColumna(int col) const;
    void setCombinaColumna(int col, bool combinar);

    // -1: the grid's default.
    int anchoTwips(int col) const;
    void setAnchoTwips(int col, int twips);
    int altoTwips(int fila) const;
    void setAltoTwips(int fila, int twips);

    // Inserts a row at position (-1: at the end) with its cells from a text whose columns are
    // separated by tabs; removes one data row.
    void anadeFila(const QString& textos, int posicion = -1);
    void quitaFila(int fila);
    // Empties every cell, text and look; sizes and alignments stay.
    void borra();
    // Stable sort of rows fila1..fila2 on columns col1..col2, left to right, with the
    // generic comparison. Whole rows move, their look with them.
    void ordena(int fila1, int fila2, int col1, int col2, bool descendente);

    // Virtual mode: the rows after the fixed ones are filasDatos rows whose texts come from
    // the callback; they cannot be edited, sorted or given a look. fuente empty ends it.
    void setFuenteVirtual(int filasDatos, FuenteVirtual fuente);
    bool esVirtual() const { return bool(fuente_); }

    bool redibujo() const { return !suspendido_; }
    void setRedibujo(bool activo);
    // True between the first change made while drawing is off and drawing on again.
    bool enReinicio() const { return reinicioAbierto_; }

private:
    struct Fila;
    struct Columna {
        Qt::Alignment alineacion;
        Qt::Alignment alineacionFija;
        int anchoTwips = -1;
        bool combinar = false;
    };

    int filasDatos() const;
    Fila* filaGuardada(int fila);
    const Fila* filaGuardada(int fila) const;
    EstiloCelda* estiloEditable(int fila, int col);
    template <class Cambio>
    void cambiaEstilo(int fila, int col, Cambio cambio);
    void avisaCelda(int fila, int col);
    void abreReinicio();
    void reiniciaSiHaceFalta(bool reinicio, const std::function<void()>& cambio);
    void cambiaFilas(int n);
    void cambiaColumnas(int n);
    void recortaColumnas(int n);
    QVariant datoDeEstilo(int fila, int col, int rol) const;

    std::vector<Fila> filas_;  // all rows, or only the fixed ones in virtual mode
    std::vector<Columna> columnas_;
    int filasFijas_ = 0;
    int columnasFijas_ = 0;
    int filasVirtuales_ = 0;
    FuenteVirtual fuente_;
    bool suspendido_ = false;
    bool reinicioAbierto_ = false;
};
