#pragma once
#include <QAbstractTableModel>
#include <QPointer>

#include "widgets/ModeloRejilla.h"

// What the table view of a Rejilla sees of its ModeloRejilla: the data cells only (the fixed
// rows and columns are drawn by the headers), and in virtual mode only a window of the data
// rows, from a first row that the grid's scroll bar moves. A header view keeps a record per
// section, so a view over 26 million rows would spend hundreds of megabytes on it; the window
// holds a screenful.
class RejillaVentana : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RejillaVentana(ModeloRejilla* modelo, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    // What heads a data column (the texts of its fixed rows) or a data row (of its fixed
    // columns): the headers screen readers announce with a cell. The fixed cells are drawn by
    // the grid's headers themselves.
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

    // Grid coordinates of a view cell and back (an invalid index outside the view).
    CeldaRejilla celda(const QModelIndex& indice) const;
    int filaRejilla(int filaVista) const;
    int colRejilla(int colVista) const;
    QModelIndex indiceDe(int fila, int col) const;

    // Virtual mode: the first data row shown (0 for the first one after the fixed rows) and
    // how many rows the window holds.
    int desplazamiento() const { return desplazamiento_; }
    void setVentana(int desplazamiento, int capacidad);

private:
    int filasDatos() const;
    void conectaModelo();
    void reenviaCambio(const QModelIndex& desde, const QModelIndex& hasta, const QList<int>& roles);
    void reenviaFilasAntes(int primera, int ultima, bool insercion);
    void reenviaColumnasAntes(int primera, int ultima, bool insercion);
    void terminaEstructura();

    QPointer<ModeloRejilla> modelo_;
    int desplazamiento_ = 0;
    int capacidad_ = 0;
    // Which structural change of the model is under way, to close it when it ends.
    enum class Cambio { Ninguno, InsertaFilas, QuitaFilas, InsertaColumnas, QuitaColumnas };
    Cambio cambio_ = Cambio::Ninguno;
};
