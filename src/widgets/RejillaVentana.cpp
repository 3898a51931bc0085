/*
 * Translates between the coordinates of the attached view and those of the full grid, and relays
 * the grid model's signals in view coordinates. Reads and writes pass through celda(), which adds
 * the fixed rows and columns and, in virtual mode, the window offset; indiceDe() goes the other
 * way. setVentana() moves or resizes the window and announces the difference as rows added or
 * removed at the end. Structural changes come in pairs: a begin call records the kind in cambio_,
 * and terminaEstructura() closes it.
 */
#include "widgets/RejillaVentana.h"

#include <algorithm>

#include <QStringList>

RejillaVentana::RejillaVentana(ModeloRejilla* modelo, QObject* padre)
    : QAbstractTableModel(padre), modelo_(modelo) {
    // Needs modelo_ already set, since the connections are made on it.
    conectaModelo();
}

void RejillaVentana::conectaModelo() {
    ModeloRejilla* m = modelo_;
    connect(m, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // The offset is clamped before endResetModel() because views ask for row counts as soon as the
    // reset ends. With no data rows left the upper bound is max(0, -1) = 0, so the offset returns
    // to 0.
    connect(m, &QAbstractItemModel::modelReset, this, [this] {
        desplazamiento_ = std::clamp(desplazamiento_, 0, std::max(0, filasDatos() - 1));
        endResetModel();
    });
    connect(m, &QAbstractItemModel::dataChanged, this, &RejillaVentana::reenviaCambio);
    connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int a, int b) { reenviaFilasAntes(a, b, true); });
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int a, int b) { reenviaFilasAntes(a, b, false); });
    connect(m, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int a, int b) { reenviaColumnasAntes(a, b, true); });
    connect(m, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex&, int a, int b) { reenviaColumnasAntes(a, b, false); });
    // One slot serves the four end signals, which share a signature; their arguments are dropped
    // because cambio_ already tells what to close.
    for (auto senal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                       &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(m, senal, this, &RejillaVentana::terminaEstructura);
}

int RejillaVentana::filasDatos() const {
    return modelo_ ? modelo_->filas() - modelo_->filasFijas() : 0;
}

int RejillaVentana::rowCount(const QModelIndex& padre) const {
    if (padre.isValid() || !modelo_) return 0;
    if (!modelo_->esVirtual()) return filasDatos();
    // With 100 data rows, offset 90 and capacity 20, the view has 10 rows. The capacity starts at
    // 0, so a virtual grid shows no rows until setVentana() is called.
    return std::clamp(filasDatos() - desplazamiento_, 0, capacidad_);
}

int RejillaVentana::columnCount(const QModelIndex& padre) const {
    if (padre.isValid() || !modelo_) return 0;
    return modelo_->columnas() - modelo_->columnasFijas();
}

int RejillaVentana::filaRejilla(int filaVista) const {
    // The offset counts only in virtual mode; setVentana() may have stored one in the other mode,
    // and it must not shift anything there.
    return modelo_->filasFijas() + (modelo_->esVirtual() ? desplazamiento_ : 0) + filaVista;
}

int RejillaVentana::colRejilla(int colVista) const {
    return modelo_->columnasFijas() + colVista;
}

CeldaRejilla RejillaVentana::celda(const QModelIndex& indice) const {
    // An index of the source model is rejected too: its row counts the fixed rows, so shifting it
    // again would reach another cell. Callers check the result with valida() before using it.
    if (!modelo_ || !indice.isValid() || indice.model() != this) return {};
    return {filaRejilla(indice.row()), colRejilla(indice.column())};
}

QModelIndex RejillaVentana::indiceDe(int fila, int col) const {
    if (!modelo_) return {};
    // filaRejilla(0) is the grid row at the top of the view. With 2 fixed rows and a virtual
    // offset of 100, grid row 105 gives f = 3, while a fixed row or one above the window gives a
    // negative f.
    const int f = fila - filaRejilla(0);
    const int c = col - modelo_->columnasFijas();
    if (f < 0 || c < 0 || f >= rowCount() || c >= columnCount()) return {};
    return index(f, c);
}

QVariant RejillaVentana::data(const QModelIndex& indice, int rol) const {
    const CeldaRejilla c = celda(indice);
    if (!c.valida()) return {};
    return modelo_->data(modelo_->index(c.fila, c.col), rol);
}

QVariant RejillaVentana::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (!modelo_ || (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole)) return {};
    QStringList textos;
    if (orientacion == Qt::Horizontal) {
        const int col = colRejilla(seccion);
        // The fixed rows are read top to bottom at this column, and blank ones are dropped below
        // so they leave no double spaces: "Total", " ", "neto" becomes "Total neto".
        for (int f = 0; f < modelo_->filasFijas(); ++f) textos << modelo_->texto(f, col).trimmed();
    } else {
        const int fila = filaRejilla(seccion);
        for (int c = 0; c < modelo_->columnasFijas(); ++c)
            textos << modelo_->texto(fila, c).trimmed();
    }
    textos.removeAll(QString());
    return textos.join(u' ');
}

bool RejillaVentana::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
    const CeldaRejilla c = celda(indice);
    // An invalid cell returns false without reaching the model. When the model announces the edit
    // with dataChanged, reenviaCambio() passes it on to the view.
    return c.valida() && modelo_->setData(modelo_->index(c.fila, c.col), valor, rol);
}

Qt::ItemFlags RejillaVentana::flags(const QModelIndex& indice) const {
    const CeldaRejilla c = celda(indice);
    if (!c.valida()) return Qt::NoItemFlags;
    return modelo_->flags(modelo_->index(c.fila, c.col));
}

void RejillaVentana::setVentana(int desplazamiento, int capacidad) {
    // A capacity below 0 would break std::clamp in rowCount(), which needs its lower bound no
    // greater than its upper one.
    capacidad = std::max(0, capacidad);
    desplazamiento = std::clamp(desplazamiento, 0, std::max(0, filasDatos() - 1));
    if (desplazamiento == desplazamiento_ && capacidad == capacidad_) return;
    if (!modelo_->esVirtual()) {
        // Outside virtual mode the view holds every row: nothing to tell it.
        desplazamiento_ = desplazamiento;
        capacidad_ = capacidad;
        return;
    }
    // The old count comes from the fields and the new one from the arguments, because the fields
    // may change only between the begin and end calls. With 100 data rows and capacity 20, moving
    // from offset 0 to 95 goes from 20 rows to 5, so rows 5 to 19 are removed.
    const int antes = rowCount();
    const int despues = std::clamp(filasDatos() - desplazamiento, 0, capacidad);
    if (despues > antes) {
        beginInsertRows({}, antes, despues - 1);
        desplazamiento_ = desplazamiento;
        capacidad_ = capacidad;
        endInsertRows();
    } else if (despues < antes) {
        beginRemoveRows({}, despues, antes - 1);
        desplazamiento_ = desplazamiento;
        capacidad_ = capacidad;
        endRemoveRows();
    } else {
        desplazamiento_ = desplazamiento;
        capacidad_ = capacidad;
    }
    // After a scroll the same view indexes stand for other grid rows, so every remaining cell is
    // announced as changed, even when the count stayed equal.
    if (despues > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(despues - 1, columnCount() - 1));
}

void RejillaVentana::reenviaCambio(const QModelIndex& desde, const QModelIndex& hasta,
                                   const QList<int>& roles) {
    if (rowCount() == 0 || columnCount() == 0) return;
    // Clips the changed rectangle to the view. With 1 fixed row and offset 10 the view starts at
    // grid row 11, so a change of rows 5 to 13 becomes view rows 0 to 2. A change wholly outside
    // leaves the first bound above the last and is not forwarded.
    const int f1 = std::max(0, desde.row() - filaRejilla(0));
    const int f2 = std::min(rowCount() - 1, hasta.row() - filaRejilla(0));
    const int c1 = std::max(0, desde.column() - modelo_->columnasFijas());
    const int c2 = std::min(columnCount() - 1, hasta.column() - modelo_->columnasFijas());
    if (f1 <= f2 && c1 <= c2) emit dataChanged(index(f1, c1), index(f2, c2), roles);
}

// The model changes the structure of its stored rows only beyond the fixed ones (changes
// that touch those are resets), and never in virtual mode, so a shift maps them.
void RejillaVentana::reenviaFilasAntes(int primera, int ultima, bool insercion) {
    // With 2 fixed rows, model rows 5 to 7 are view rows 3 to 5.
    const int base = modelo_->filasFijas();
    if (insercion) {
        cambio_ = Cambio::InsertaFilas;
        beginInsertRows({}, primera - base, ultima - base);
    } else {
        cambio_ = Cambio::QuitaFilas;
        beginRemoveRows({}, primera - base, ultima - base);
    }
}

void RejillaVentana::reenviaColumnasAntes(int primera, int ultima, bool insercion) {
    const int base = modelo_->columnasFijas();
    if (insercion) {
        cambio_ = Cambio::InsertaColumnas;
        beginInsertColumns({}, primera - base, ultima - base);
    } else {
        cambio_ = Cambio::QuitaColumnas;
        beginRemoveColumns({}, primera - base, ultima - base);
    }
}

void RejillaVentana::terminaEstructura() {
    // Clearing the mark as it is read closes each begin once; an end signal with no begin recorded
    // does nothing. There is a single mark, so structural changes cannot nest.
    const Cambio cambio = std::exchange(cambio_, Cambio::Ninguno);
    switch (cambio) {
        case Cambio::InsertaFilas:
            endInsertRows();
            break;
        case Cambio::QuitaFilas:
            endRemoveRows();
            break;
        case Cambio::InsertaColumnas:
            endInsertColumns();
            break;
        case Cambio::QuitaColumnas:
            endRemoveColumns();
            break;
        case Cambio::Ninguno:
            break;
    }
}
