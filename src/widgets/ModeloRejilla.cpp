/*
 * Holds a grid's texts, looks and column settings and serves them to Qt views as a table model,
 * with fixed rows and columns at the start. Rows are either stored here or virtual; in the virtual
 * mode filas_ keeps just the fixed rows and a function supplies the texts of the rest. Changes of
 * size, text or look are announced by the matching Qt signal, or, while redrawing is off, gathered
 * into one model reset. That reset is opened by the first change, ahead of touching the data, and
 * closed when setRedibujo turns drawing on again.
 */
#include "widgets/ModeloRejilla.h"

#include <algorithm>
#include <numeric>

#include <QBrush>
#include <QFont>

#include "widgets/RejillaOrden.h"

// One stored row. Both lists may be shorter than the number of columns, and readers take what is
// missing as an empty text or a default look; the list of looks does not exist until a cell gets
// one. A height of -1 is the initial value, and also what altoTwips answers for a row that is not
// stored. The unique_ptr makes rows movable but not copyable.
struct ModeloRejilla::Fila {
    std::vector<QString> textos;  // only up to the last column written
    std::unique_ptr<std::vector<EstiloCelda>> estilos;
    int altoTwips = -1;
};

ModeloRejilla::ModeloRejilla(QObject* padre) : QAbstractTableModel(padre) {}

// Defaulted here, after Fila's definition, because destroying filas_ needs the complete type.
ModeloRejilla::~ModeloRejilla() = default;

int ModeloRejilla::rowCount(const QModelIndex& padre) const {
    // Cells have no children in a table, so a valid parent has no rows.
    return padre.isValid() ? 0 : filas();
}

int ModeloRejilla::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : columnas();
}

int ModeloRejilla::filasDatos() const {
    return esVirtual() ? filasVirtuales_ : int(filas_.size()) - filasFijas_;
}

bool ModeloRejilla::contiene(int fila, int col) const {
    return fila >= 0 && col >= 0 && fila < filas() && col < columnas();
}

ModeloRejilla::Fila* ModeloRejilla::filaGuardada(int fila) {
    // Virtual data rows have no entry in filas_, so they give nullptr just like a row out of
    // range.
    return fila >= 0 && fila < int(filas_.size()) ? &filas_[size_t(fila)] : nullptr;
}

const ModeloRejilla::Fila* ModeloRejilla::filaGuardada(int fila) const {
    return fila >= 0 && fila < int(filas_.size()) ? &filas_[size_t(fila)] : nullptr;
}

// ---- changes and their signals ----

void ModeloRejilla::abreReinicio() {
    // Does nothing while signals are on, and opens at most one reset per suspension. Callers run
    // it before they change data, since Qt wants beginResetModel ahead of the change.
    if (!suspendido_ || reinicioAbierto_) return;
    beginResetModel();
    reinicioAbierto_ = true;
}

void ModeloRejilla::reiniciaSiHaceFalta(bool reinicio, const std::function<void()>& cambio) {
    // While suspended the change joins the pending reset, whatever reinicio says. With signals on,
    // reinicio wraps it in a reset of its own, and without reinicio the caller has to emit the
    // signal itself.
    if (suspendido_) {
        abreReinicio();
        cambio();
    } else if (reinicio) {
        beginResetModel();
        cambio();
        endResetModel();
    } else {
        cambio();
    }
}

void ModeloRejilla::avisaCelda(int fila, int col) {
    if (suspendido_) return;
    const QModelIndex i = index(fila, col);
    emit dataChanged(i, i);
}

void ModeloRejilla::setRedibujo(bool activo) {
    // Calls do not nest: however many times drawing was turned off, turning it on once ends the
    // suspension.
    if (activo == !suspendido_) return;
    suspendido_ = !activo;
    if (activo && reinicioAbierto_) {
        // Both flags are already back to normal when endResetModel notifies the views, so a slot
        // that changes the model in response emits ordinary signals.
        reinicioAbierto_ = false;
        endResetModel();
    }
}

// ---- size ----

void ModeloRejilla::setFilas(int n) {
    n = std::max(0, n);
    if (n == filas()) return;
    if (esVirtual()) {
        // Here n counts fixed and virtual rows together: with 1 fixed row, 101 leaves 100 virtual
        // ones. Only the fixed ones take up storage.
        reiniciaSiHaceFalta(true, [&] {
            filasFijas_ = std::min(filasFijas_, n);
            filas_.resize(size_t(filasFijas_));
            filasVirtuales_ = n - filasFijas_;
        });
    } else if (suspendido_ || n < filasFijas_) {
        // Cutting into the fixed rows lowers filasFijas_ as well, so it is announced as a reset
        // and not as a plain removal.
        reiniciaSiHaceFalta(true, [&] { cambiaFilas(n); });
    } else if (n > filas()) {
        // Qt takes the first and last new row, both inclusive: growing from 3 to 5 rows announces
        // 3 to 4.
        beginInsertRows({}, filas(), n - 1);
        cambiaFilas(n);
        endInsertRows();
    } else {
        beginRemoveRows({}, n, filas() - 1);
        cambiaFilas(n);
        endRemoveRows();
    }
}

void ModeloRejilla::cambiaFilas(int n) {
    // Keeps filasFijas_ within the stored rows; otherwise filasDatos would turn negative.
    filasFijas_ = std::min(filasFijas_, n);
    filas_.resize(size_t(n));
}

void ModeloRejilla::setColumnas(int n) {
    n = std::max(0, n);
    const int antes = columnas();
    if (n == antes) return;
    if (suspendido_ || n < columnasFijas_) {
        reiniciaSiHaceFalta(true, [&] { cambiaColumnas(n); });
    } else if (n > antes) {
        beginInsertColumns({}, antes, n - 1);
        cambiaColumnas(n);
        endInsertColumns();
    } else {
        beginRemoveColumns({}, n, antes - 1);
        cambiaColumnas(n);
        endRemoveColumns();
    }
}

void ModeloRejilla::cambiaColumnas(int n) {
    // Must precede the resize of columnas_, while columnas() still tells the old count.
    if (n < columnas()) recortaColumnas(n);
    columnas_.resize(size_t(n));
    columnasFijas_ = std::min(columnasFijas_, n);
}

void ModeloRejilla::recortaColumnas(int n) {
    // Cuts the stored cells too, so that columns added again later start empty instead of bringing
    // back old texts and looks.
    for (Fila& fila : filas_) {
        if (int(fila.textos.size()) > n) fila.textos.resize(size_t(n));
        if (fila.estilos && int(fila.estilos->size()) > n) fila.estilos->resize(size_t(n));
    }
}

void ModeloRejilla::setFilasFijas(int n) {
    n = std::clamp(n, 0, esVirtual() ? filasFijas_ + filasVirtuales_ : filas());
    if (n == filasFijas_) return;
    reiniciaSiHaceFalta(true, [&] {
        if (esVirtual()) {
            // The total stays the same: going from 1 to 3 fixed rows turns 100 virtual rows into
            // 98. The new fixed rows start empty, as nothing is copied from the source. With
            // stored rows only the boundary moves.
            filasVirtuales_ -= n - filasFijas_;
            filas_.resize(size_t(n));
        }
        filasFijas_ = n;
    });
}

void ModeloRejilla::setColumnasFijas(int n) {
    n = std::clamp(n, 0, columnas());
    if (n == columnasFijas_) return;
    reiniciaSiHaceFalta(true, [&] { columnasFijas_ = n; });
}

// ---- texts and looks ----

QString ModeloRejilla::texto(int fila, int col) const {
    if (!contiene(fila, col)) return {};
    // The source is asked at each read and nothing is cached. It receives the grid's row number,
    // fixed rows included, so with 1 fixed row its first row is 1, not 0.
    if (esVirtual() && fila >= filasFijas_) return fuente_(fila, col);
    const Fila& f = filas_[size_t(fila)];
    return col < int(f.textos.size()) ? f.textos[size_t(col)] : QString();
}

void ModeloRejilla::setTexto(int fila, int col, const QString& texto) {
    Fila* f = contiene(fila, col) ? filaGuardada(fila) : nullptr;
    if (f == nullptr || (esVirtual() && fila >= filasFijas_)) return;
    if (col >= int(f->textos.size())) {
        // A cell beyond the stored ones already reads as empty, so the row need not grow and there
        // is nothing to announce.
        if (texto.isEmpty()) return;
        f->textos.resize(size_t(col) + 1);
    }
    QString& celda = f->textos[size_t(col)];
    // An equal text neither emits a signal nor opens a reset.
    if (celda == texto) return;
    abreReinicio();
    celda = texto;
    avisaCelda(fila, col);
}

// Returns a reference, either to a shared default or into the row's own list, so it must not be
// kept across a change that may resize that list or remove the row.
const EstiloCelda& ModeloRejilla::estilo(int fila, int col) const {
    static const EstiloCelda porDefecto;
    const Fila* f = filaGuardada(fila);
    if (f == nullptr || !f->estilos || col < 0 || col >= int(f->estilos->size())) return porDefecto;
    return (*f->estilos)[size_t(col)];
}

// Creates or lengthens the row's list of looks up to col; nullptr outside the grid and for virtual
// data rows. The pointer holds only until the list grows again.
EstiloCelda* ModeloRejilla::estiloEditable(int fila, int col) {
    Fila* f = contiene(fila, col) ? filaGuardada(fila) : nullptr;
    if (f == nullptr || (esVirtual() && fila >= filasFijas_)) return nullptr;
    if (!f->estilos) f->estilos = std::make_unique<std::vector<EstiloCelda>>();
    if (col >= int(f->estilos->size())) f->estilos->resize(size_t(col) + 1);
    return &(*f->estilos)[size_t(col)];
}

// The common path of the look setters. Fetching the style may add default entries, which read the
// same as absent ones, so it can come ahead of abreReinicio. Unlike setTexto it does not compare,
// so setting the same value again still signals.
template <class Cambio>
void ModeloRejilla::cambiaEstilo(int fila, int col, Cambio cambio) {
    EstiloCelda* e = estiloEditable(fila, col);
    if (e == nullptr) return;
    abreReinicio();
    cambio(*e);
    avisaCelda(fila, col);
}

void ModeloRejilla::setColorTexto(int fila, int col, const QColor& color) {
    cambiaEstilo(fila, col, [&](EstiloCelda& e) { e.colorTexto = color; });
}

void ModeloRejilla::setColorFondo(int fila, int col, const QColor& color) {
    cambiaEstilo(fila, col, [&](EstiloCelda& e) { e.colorFondo = color; });
}

void ModeloRejilla::setNegrita(int fila, int col, bool negrita) {
    cambiaEstilo(fila, col, [&](EstiloCelda& e) { e.negrita = negrita; });
}

void ModeloRejilla::setMarca(int fila, int col, MarcaCelda marca) {
    cambiaEstilo(fila, col, [&](EstiloCelda& e) { e.marca = marca; });
}

void ModeloRejilla::setAlineacion(int fila, int col, Qt::Alignment alineacion) {
    cambiaEstilo(fila, col, [&](EstiloCelda& e) { e.alineacion = alineacion; });
}

void ModeloRejilla::setImagen(int fila, int col, const QPixmap& imagen) {
    cambiaEstilo(fila, col, [&](EstiloCelda& e) { e.imagen = imagen; });
}

void ModeloRejilla::setAlineacionImagen(int fila, int col, Qt::Alignment alineacion) {
    cambiaEstilo(fila, col, [&](EstiloCelda& e) { e.alineacionImagen = alineacion; });
}

// ---- columns and rows ----

Qt::Alignment ModeloRejilla::alineacionColumna(int col) const {
    return col >= 0 && col < columnas() ? columnas_[size_t(col)].alineacion : Qt::Alignment();
}

Qt::Alignment ModeloRejilla::alineacionFija(int col) const {
    return col >= 0 && col < columnas() ? columnas_[size_t(col)].alineacionFija : Qt::Alignment();
}

void ModeloRejilla::setAlineacionColumna(int col, Qt::Alignment alineacion) {
    if (col < 0 || col >= columnas()) return;
    // Passes false because the dataChanged below tells the views; while suspended the change goes
    // into the pending reset instead.
    reiniciaSiHaceFalta(false, [&] { columnas_[size_t(col)].alineacion = alineacion; });
    if (!suspendido_ && filas() > 0)
        emit dataChanged(index(0, col), index(filas() - 1, col), {Qt::TextAlignmentRole});
}

void ModeloRejilla::setAlineacionFija(int col, Qt::Alignment alineacion) {
    if (col < 0 || col >= columnas()) return;
    reiniciaSiHaceFalta(false, [&] { columnas_[size_t(col)].alineacionFija = alineacion; });
    if (!suspendido_ && filasFijas_ > 0)
        emit dataChanged(index(0, col), index(filasFijas_ - 1, col), {Qt::TextAlignmentRole});
}

Qt::Alignment ModeloRejilla::alineacionEfectiva(int fila, int col) const {
    if (!contiene(fila, col)) return {};
    // Horizontal and vertical parts are settled separately, each from the cell, then the column,
    // then a default. A cell with only AlignTop in a column with AlignRight ends up right and top.
    const Qt::Alignment propia = estilo(fila, col).alineacion;
    const bool fija = esFija(fila, col);
    const Qt::Alignment columna = fija ? alineacionFija(col) : alineacionColumna(col);
    Qt::Alignment horizontal = propia & Qt::AlignHorizontal_Mask;
    if (!horizontal) horizontal = columna & Qt::AlignHorizontal_Mask;
    // The text is looked at only when neither cell nor column decides, which for a virtual row
    // spares a call to the source.
    if (!horizontal)
        horizontal = fija                                       ? Qt::AlignHCenter
                     : RejillaOrden::EsNumero(texto(fila, col)) ? Qt::AlignRight
                                                                : Qt::AlignLeft;
    Qt::Alignment vertical = propia & Qt::AlignVertical_Mask;
    if (!vertical) vertical = columna & Qt::AlignVertical_Mask;
    if (!vertical) vertical = Qt::AlignVCenter;
    return horizontal | vertical;
}

bool ModeloRejilla::combinaColumna(int col) const {
    return col >= 0 && col < columnas() && columnas_[size_t(col)].combinar;
}

// Like the column widths and row heights, this is stored without any signal, so views do not learn
// of it from the model.
void ModeloRejilla::setCombinaColumna(int col, bool combinar) {
    if (col >= 0 && col < columnas()) columnas_[size_t(col)].combinar = combinar;
}

int ModeloRejilla::anchoTwips(int col) const {
    return col >= 0 && col < columnas() ? columnas_[size_t(col)].anchoTwips : -1;
}

void ModeloRejilla::setAnchoTwips(int col, int twips) {
    if (col >= 0 && col < columnas()) columnas_[size_t(col)].anchoTwips = std::max(-1, twips);
}

int ModeloRejilla::altoTwips(int fila) const {
    const Fila* f = filaGuardada(fila);
    return f == nullptr ? -1 : f->altoTwips;
}

void ModeloRejilla::setAltoTwips(int fila, int twips) {
    if (Fila* f = filaGuardada(fila)) f->altoTwips = std::max(-1, twips);
}

// ---- whole rows ----

void ModeloRejilla::anadeFila(const QString& textos, int posicion) {
    if (esVirtual()) return;
    // A position out of range means the end, and one among the fixed rows moves to the first data
    // row.
    if (posicion < 0 || posicion > filas()) posicion = filas();
    posicion = std::max(posicion, filasFijas_);
    Fila nueva;
    const QStringList partes = textos.split(u'\t');
    // Surplus parts are dropped: "a", "b" and "c" in a grid of two columns keep only "a" and "b".
    for (int c = 0; c < std::min(int(partes.size()), columnas()); ++c)
        nueva.textos.push_back(partes[c]);
    const bool avisar = !suspendido_;
    abreReinicio();
    // Skipped while suspended, because the open reset already covers the change and the two kinds
    // of notice must not be nested.
    if (avisar) beginInsertRows({}, posicion, posicion);
    filas_.insert(filas_.begin() + posicion, std::move(nueva));
    if (avisar) endInsertRows();
}

void ModeloRejilla::quitaFila(int fila) {
    if (esVirtual() || fila < filasFijas_ || fila >= filas()) return;
    const bool avisar = !suspendido_;
    abreReinicio();
    if (avisar) beginRemoveRows({}, fila, fila);
    filas_.erase(filas_.begin() + fila);
    if (avisar) endRemoveRows();
}

void ModeloRejilla::borra() {
    if (filas() == 0 || columnas() == 0) return;
    abreReinicio();
    // Empties the stored rows, fixed ones included, but keeps the row and column counts, the
    // heights and the column settings. Texts from a virtual source are not affected.
    for (Fila& fila : filas_) {
        fila.textos.clear();
        fila.estilos.reset();
    }
    if (!suspendido_) emit dataChanged(index(0, 0), index(filas() - 1, columnas() - 1));
}

void ModeloRejilla::ordena(int fila1, int fila2, int col1, int col2, bool descendente) {
    if (esVirtual() || filas() == 0 || columnas() == 0) return;
    // The limits may come in either order and are clamped to the whole grid, so fixed rows are
    // sorted too if the range includes them.
    fila1 = std::clamp(fila1, 0, filas() - 1);
    fila2 = std::clamp(fila2, 0, filas() - 1);
    col1 = std::clamp(col1, 0, columnas() - 1);
    col2 = std::clamp(col2, 0, columnas() - 1);
    if (fila1 > fila2) std::swap(fila1, fila2);
    if (col1 > col2) std::swap(col1, col2);
    const RejillaOrden orden;
    const int n = fila2 - fila1 + 1;
    // Keys are worked out once per cell up front, since the sort compares the same row many times.
    std::vector<std::vector<RejillaOrden::Clave>> claves(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        for (int c = col1; c <= col2; ++c)
            claves[size_t(i)].push_back(orden.ClaveDe(texto(fila1 + i, c)));
    std::vector<int> posiciones(static_cast<size_t>(n));
    std::iota(posiciones.begin(), posiciones.end(), 0);
    // Sorts positions, not rows. The first column whose keys differ decides, and rows equal in all
    // of them keep their order, in descending sorts too, because only the sign test is turned
    // round.
    std::stable_sort(posiciones.begin(), posiciones.end(), [&](int a, int b) {
        for (size_t k = 0; k < claves[size_t(a)].size(); ++k) {
            const int r = orden.Compara(claves[size_t(a)][k], claves[size_t(b)][k]);
            if (r != 0) return descendente ? r > 0 : r < 0;
        }
        return false;
    });
    std::vector<Fila> ordenadas;
    ordenadas.reserve(size_t(n));
    // Whole rows move, so looks and heights travel with their texts, including columns outside
    // col1 to col2.
    for (int p : posiciones) ordenadas.push_back(std::move(filas_[size_t(fila1 + p)]));
    abreReinicio();
    std::move(ordenadas.begin(), ordenadas.end(), filas_.begin() + fila1);
    if (!suspendido_) emit dataChanged(index(fila1, 0), index(fila2, columnas() - 1));
}

void ModeloRejilla::setFuenteVirtual(int filasDatos, FuenteVirtual fuente) {
    reiniciaSiHaceFalta(true, [&] {
        fuente_ = std::move(fuente);
        // filasDatos leaves out the fixed rows, unlike the count given to setFilas. Setting a
        // source discards the stored data rows, and an empty function ends the virtual mode
        // without bringing them back.
        filasVirtuales_ = fuente_ ? std::max(0, filasDatos) : 0;
        if (fuente_) filas_.resize(size_t(filasFijas_));
    });
}

// ---- item model ----

QVariant ModeloRejilla::data(const QModelIndex& indice, int rol) const {
    const int fila = indice.row();
    const int col = indice.column();
    if (!indice.isValid() || !contiene(fila, col)) return {};
    switch (rol) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return texto(fila, col);
        case Qt::TextAlignmentRole:
            return int(alineacionEfectiva(fila, col));
        case RolFija:
            return esFija(fila, col);
        default:
            return datoDeEstilo(fila, col, rol);
    }
}

QVariant ModeloRejilla::datoDeEstilo(int fila, int col, int rol) const {
    const EstiloCelda& e = estilo(fila, col);
    switch (rol) {
        case Qt::ForegroundRole:
            return e.colorTexto.isValid() ? QVariant(QBrush(e.colorTexto)) : QVariant();
        case Qt::BackgroundRole:
            return e.colorFondo.isValid() ? QVariant(QBrush(e.colorFondo)) : QVariant();
        case Qt::FontRole: {
            if (!e.negrita) return {};
            // Only the weight is set here; Qt's standard delegate fills in the family and size
            // from the view's font.
            QFont negrita;
            negrita.setBold(true);
            return negrita;
        }
        case Qt::CheckStateRole:
            // An invalid value makes the view draw no check box at all, which differs from an
            // unchecked one.
            if (e.marca == MarcaCelda::Ninguna) return {};
            return int(e.marca == MarcaCelda::Marcada ? Qt::Checked : Qt::Unchecked);
        case Qt::DecorationRole:
            return e.imagen.isNull() ? QVariant() : QVariant(e.imagen);
        case RolNegrita:
            return e.negrita;
        case RolMarca:
            return int(e.marca);
        default:
            return {};
    }
}

bool ModeloRejilla::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
    // Rejects fixed cells and the whole virtual mode, as flags does not mark them editable. Code
    // that calls setTexto directly can still write to fixed cells.
    if (!indice.isValid() || !(flags(indice) & Qt::ItemIsEditable)) return false;
    if (rol == Qt::EditRole || rol == Qt::DisplayRole) {
        setTexto(indice.row(), indice.column(), valor.toString());
        return true;
    }
    if (rol == Qt::CheckStateRole) {
        // Any state other than Checked, a partial one included, is stored as Desmarcada.
        const bool marcada = valor.toInt() == int(Qt::Checked);
        setMarca(indice.row(), indice.column(),
                 marcada ? MarcaCelda::Marcada : MarcaCelda::Desmarcada);
        return true;
    }
    return false;
}

Qt::ItemFlags ModeloRejilla::flags(const QModelIndex& indice) const {
    if (!indice.isValid() || !contiene(indice.row(), indice.column())) return Qt::NoItemFlags;
    // Fixed cells stay enabled but can be neither selected nor edited through a view.
    if (esFija(indice.row(), indice.column())) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!esVirtual()) f |= Qt::ItemIsEditable;
    return f;
}
