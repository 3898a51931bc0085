/*
 * Joins a table view to a grid model whose row and column numbers include the fixed ones. The view
 * sees just the data cells, through ventana_, which translates between grid cells and view
 * indexes; fixed cells belong to the two headers and the corner. The current cell and the far end
 * of the selection live in actual_ and extremo_: cambiaSeleccion sets them, empujaSeleccion copies
 * them to the view, and tiraDeSeleccion brings back what the user did, with sincronizando_
 * breaking the circle. In virtual mode the view holds only a window of rows, and the scroll bar
 * moves that window. Sizes are kept in twips by the model and turned into pixels when applied to
 * the headers.
 */
#include "widgets/Rejilla.h"

#include <algorithm>

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include "widgets/RejillaCabecera.h"
#include "widgets/RejillaDelegado.h"
#include "widgets/RejillaEsquina.h"
#include "widgets/RejillaFormato.h"
#include "widgets/RejillaVentana.h"
#include "widgets/Twips.h"

namespace {

// The classic grid's default column width.
constexpr int AnchoPorDefectoTwips = 960;
// Room above and below the text of a row that follows the font.
constexpr int HolguraFilaPx = 4;

// Line colour while gridColor_ is invalid; unlike the other colours it does not come from the
// palette.
const QColor ColorRejillaClasico(192, 192, 192);

}  // namespace

// Members are initialised in the order the class declares them, not the order written here, so
// modelo_ has to be declared before ventana_, which receives it. The geometry is applied last
// because it needs the model, the headers and the corner in place.
Rejilla::Rejilla(QWidget* padre)
    : QTableView(padre),
      modelo_(new ModeloRejilla(this)),
      ventana_(new RejillaVentana(modelo_, this)),
      delegado_(new RejillaDelegado(this)),
      cabeceraH_(new RejillaCabecera(Qt::Horizontal, this)),
      cabeceraV_(new RejillaCabecera(Qt::Vertical, this)),
      esquina_(new RejillaEsquina(this)) {
    // Arial in the classic design; Liberation Sans has the same metrics.
    QFont fuente = font();
    fuente.setFamily(QStringLiteral("Liberation Sans"));
    // Setting a font can deliver a FontChange event at once, and changeEvent then runs
    // aplicaGeometria. The model, the headers and the corner it touches must therefore exist
    // before this line.
    setFont(fuente);
    setHorizontalHeader(cabeceraH_);
    setVerticalHeader(cabeceraV_);
    setModel(ventana_);
    setItemDelegate(delegado_);
    // The view's own lines are off because each cell's aspect says which colour its line has and
    // whether the lower one is drawn; merged cells depend on leaving it out.
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    // Texts are cut by the cell's edge, unless a grid asks for "…" (setTextElideMode).
    setTextElideMode(Qt::ElideNone);
    setTabKeyNavigation(false);
    // Scrolling by item makes the bars count columns and rows instead of pixels, which TopRow,
    // LeftCol and their setters rely on.
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerItem);
    setEditTriggers(NoEditTriggers);
    // Without tracking, move events come only while a button is held, and MouseCellChange would
    // miss a pointer that just passes over.
    viewport()->setMouseTracking(true);
    // Mouse events over fixed cells go to these widgets and not to the grid's viewport;
    // eventFilter picks them up so that they give the same signals as data cells.
    for (QWidget* w :
         {cabeceraH_->viewport(), cabeceraV_->viewport(), static_cast<QWidget*>(esquina_)})
        w->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &Rejilla::barraVerticalMovida);
    connect(cabeceraH_, &QHeaderView::sectionResized, this,
            [this](int seccion, int, int pixeles) { anchoDeUsuario(seccion, pixeles); });
    conectaModelo();
    aplicaModoSeleccion();
    aplicaGeometria();
}

Rejilla::~Rejilla() = default;

void Rejilla::conectaModelo() {
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        // Forgetting the cell keeps an editor that closes after the reset from sending AfterEdit
        // for a cell that may no longer be the same.
        editando_ = {};
        aplicaGeometria();
        ajustaActual();
        empujaSeleccion();
    });
    for (auto senal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                       &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(modelo_, senal, this, [this] {
            ajustaActual();
            empujaSeleccion();
        });
    // These indexes belong to modelo_, so they count from the first fixed row and column, unlike
    // the indexes the view works with.
    connect(modelo_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& desde, const QModelIndex& hasta) {
                // Fixed cells are drawn outside the view's viewport, so a change in one needs the
                // headers and the corner repainted.
                if (desde.row() < FixedRows() || desde.column() < FixedCols()) {
                    cabeceraH_->viewport()->update();
                    cabeceraV_->viewport()->update();
                    esquina_->update();
                }
                // In a merged column a new text also changes its neighbours: the row above may
                // gain or lose its lower line and the row below its text. Repainting the changed
                // cell alone would leave them stale.
                for (int c = desde.column(); c <= hasta.column(); ++c)
                    if (modelo_->combinaColumna(c)) viewport()->update();
            });
}

// ---- size ----

int Rejilla::Rows() const {
    return modelo_->filas();
}
int Rejilla::Cols() const {
    return modelo_->columnas();
}
int Rejilla::FixedRows() const {
    return modelo_->filasFijas();
}
int Rejilla::FixedCols() const {
    return modelo_->columnasFijas();
}

void Rejilla::setRows(int filas) {
    modelo_->setFilas(filas);
    // When the grid shrinks, the current cell and the selection end are pulled back inside it.
    ajustaActual();
}

void Rejilla::setCols(int columnas) {
    modelo_->setColumnas(columnas);
    ajustaActual();
}

void Rejilla::setFixedRows(int filas) {
    // Has to be asked before the change. A current cell on the first data cell stays on the first
    // data cell: with one fixed row and column it is (1, 1), and after setFixedRows(2) it becomes
    // (2, 1). A current cell anywhere else keeps its numbers, even if its row is now fixed.
    const bool enPrimera = actual_ == primeraCeldaDatos();
    modelo_->setFilasFijas(filas);
    if (enPrimera) cambiaSeleccion(primeraCeldaDatos(), primeraCeldaDatos());
    ajustaActual();
}

void Rejilla::setFixedCols(int columnas) {
    const bool enPrimera = actual_ == primeraCeldaDatos();
    modelo_->setColumnasFijas(columnas);
    if (enPrimera) cambiaSeleccion(primeraCeldaDatos(), primeraCeldaDatos());
    ajustaActual();
}

CeldaRejilla Rejilla::primeraCeldaDatos() const {
    // An empty grid has no such cell and gives an invalid one. When all rows are fixed the last
    // one is used: with 2 rows, both fixed, min(2, 1) gives row 1.
    if (Rows() == 0 || Cols() == 0) return {};
    return {std::min(FixedRows(), Rows() - 1), std::min(FixedCols(), Cols() - 1)};
}

// ---- texts ----

QString Rejilla::TextMatrix(int fila, int col) const {
    return modelo_->texto(fila, col);
}

void Rejilla::setTextMatrix(int fila, int col, const QString& texto) {
    modelo_->setTexto(fila, col, texto);
}

QString Rejilla::Text() const {
    return TextMatrix(actual_.fila, actual_.col);
}

void Rejilla::setText(const QString& texto) {
    setTextMatrix(actual_.fila, actual_.col, texto);
}

void Rejilla::Clear() {
    modelo_->borra();
}

void Rejilla::AddItem(const QString& textos, int fila) {
    modelo_->anadeFila(textos, fila);
    // This only clamps to the new size; it does not follow the contents. With row 3 current, a row
    // inserted at 2 leaves row 3 current, which now shows what row 2 held.
    ajustaActual();
}

void Rejilla::RemoveItem(int fila) {
    modelo_->quitaFila(fila);
    ajustaActual();
}

// ---- the look of one cell ----

QColor Rejilla::CellForeColor(int fila, int col) const {
    // An invalid colour means that the cell has none of its own, and aspectoCelda then falls back
    // on ForeColor or ForeColorFixed.
    return modelo_->estilo(fila, col).colorTexto;
}

void Rejilla::setCellForeColor(int fila, int col, const QColor& color) {
    modelo_->setColorTexto(fila, col, color);
}

QColor Rejilla::CellBackColor(int fila, int col) const {
    return modelo_->estilo(fila, col).colorFondo;
}

void Rejilla::setCellBackColor(int fila, int col, const QColor& color) {
    modelo_->setColorFondo(fila, col, color);
}

bool Rejilla::CellFontBold(int fila, int col) const {
    return modelo_->estilo(fila, col).negrita;
}

void Rejilla::setCellFontBold(int fila, int col, bool negrita) {
    modelo_->setNegrita(fila, col, negrita);
}

MarcaCelda Rejilla::CellChecked(int fila, int col) const {
    return modelo_->estilo(fila, col).marca;
}

void Rejilla::setCellChecked(int fila, int col, MarcaCelda marca) {
    modelo_->setMarca(fila, col, marca);
}

Qt::Alignment Rejilla::CellAlignment(int fila, int col) const {
    // Just the alignment given to this cell. The one it is drawn with comes from
    // alineacionEfectiva, which also weighs the column's.
    return modelo_->estilo(fila, col).alineacion;
}

void Rejilla::setCellAlignment(int fila, int col, Qt::Alignment alineacion) {
    modelo_->setAlineacion(fila, col, alineacion);
}

QPixmap Rejilla::CellPicture(int fila, int col) const {
    return modelo_->estilo(fila, col).imagen;
}

void Rejilla::setCellPicture(int fila, int col, const QPixmap& imagen) {
    modelo_->setImagen(fila, col, imagen);
}

Qt::Alignment Rejilla::CellPictureAlignment(int fila, int col) const {
    return modelo_->estilo(fila, col).alineacionImagen;
}

void Rejilla::setCellPictureAlignment(int fila, int col, Qt::Alignment alineacion) {
    modelo_->setAlineacionImagen(fila, col, alineacion);
}

// ---- columns and rows ----

Qt::Alignment Rejilla::ColAlignment(int col) const {
    return modelo_->alineacionColumna(col);
}

void Rejilla::setColAlignment(int col, Qt::Alignment alineacion) {
    modelo_->setAlineacionColumna(col, alineacion);
}

Qt::Alignment Rejilla::FixedAlignment(int col) const {
    return modelo_->alineacionFija(col);
}

void Rejilla::setFixedAlignment(int col, Qt::Alignment alineacion) {
    modelo_->setAlineacionFija(col, alineacion);
}

int Rejilla::anchoPixeles(int col) const {
    const int twips = modelo_->anchoTwips(col);
    // A negative width means none was set. Where a pixel is 15 twips, the default of 960 gives 64
    // pixels.
    return TwipsAPixeles(twips < 0 ? AnchoPorDefectoTwips : twips);
}

int Rejilla::altoPorDefectoPx() const {
    // The font's height plus the room around it, but not less than the minimum. With a font 15
    // pixels high that is 19; a minimum of 300 twips, at 15 a pixel, raises it to 20.
    return std::max(QFontMetrics(font()).height() + HolguraFilaPx,
                    TwipsAPixeles(altoMinimoTwips_, Qt::Vertical));
}

int Rejilla::altoPixeles(int fila) const {
    const int twips = modelo_->altoTwips(fila);
    if (twips < 0) return altoPorDefectoPx();
    return std::max(TwipsAPixeles(twips, Qt::Vertical),
                    TwipsAPixeles(altoMinimoTwips_, Qt::Vertical));
}

int Rejilla::ColWidth(int col) const {
    if (col < 0 || col >= Cols()) return 0;
    const int twips = modelo_->anchoTwips(col);
    // A width that was set is returned as stored, not converted back from pixels, so 1000 reads as
    // 1000 even where it is no whole number of pixels. Only a default width goes through the pixel
    // value.
    return twips >= 0 ? twips : PixelesATwips(anchoPixeles(col));
}

void Rejilla::setColWidth(int col, int twips) {
    if (col < 0 || col >= Cols()) return;
    // The model must have the new width before the header is resized. The resize comes back
    // through anchoDeUsuario, which tells it from a drag by finding the pixels equal to the
    // model's; in the other order it would emit AfterUserResize.
    modelo_->setAnchoTwips(col, std::max(-1, twips));  // -1: back to the default
    aplicaAncho(col);
}

int Rejilla::RowHeight(int fila) const {
    if (fila < 0 || fila >= Rows()) return 0;
    const int twips = modelo_->altoTwips(fila);
    // A stored height below the minimum is not what is drawn, so the answer then comes from the
    // pixels. The same branch serves the unset height, -1, because setRowHeightMin keeps the
    // minimum at 0 or more.
    if (twips >= altoMinimoTwips_) return twips;
    return PixelesATwips(altoPixeles(fila), Qt::Vertical);
}

void Rejilla::setRowHeight(int fila, int twips) {
    if (fila < 0 || fila >= Rows()) return;
    modelo_->setAltoTwips(fila, std::max(-1, twips));  // -1: back to the default
    aplicaAlto(fila);
}

void Rejilla::setRowHeightMin(int twips) {
    altoMinimoTwips_ = std::max(0, twips);
    aplicaGeometria();
}

// Fits each column to its widest cell, fixed cells included. The columns may come in either order
// and are clipped to the grid; a negative col2 means col1 alone, which is why it is tested before
// the swap. With no rows to measure the width becomes 0.
void Rejilla::AutoSize(int col1, int col2) {
    if (col2 < 0) col2 = col1;
    if (col1 > col2) std::swap(col1, col2);
    col1 = std::max(0, col1);
    col2 = std::min(Cols() - 1, col2);
    // Virtual grids measure the rows on show: the others are not computed.
    std::vector<int> filas;
    for (int f = 0; f < FixedRows(); ++f) filas.push_back(f);
    // filaRejilla(0) is the grid row that the view shows first, so in virtual mode the range
    // covers just the rows of the window.
    const int desde = VirtualMode() ? ventana_->filaRejilla(0) : FixedRows();
    const int hasta = VirtualMode() ? desde + ventana_->rowCount() : Rows();
    for (int f = desde; f < hasta; ++f) filas.push_back(f);
    for (int c = col1; c <= col2; ++c) {
        int ancho = 0;
        for (int f : filas)
            ancho = std::max(ancho, RejillaPintor::AnchoContenido(aspectoBasico(f, c), this));
        setColWidth(c, PixelesATwips(ancho));
    }
}

// Uses the same measure as AutoSize, with the grid's plain font and neither mark nor picture, so a
// column of this width holds the text as an automatic fit would.
int Rejilla::TextWidth(const QString& texto) const {
    AspectoCelda aspecto;
    aspecto.texto = texto;
    aspecto.fuente = font();
    return PixelesATwips(RejillaPintor::AnchoContenido(aspecto, this));
}

void Rejilla::setAllowUserResizing(bool permitir) {
    redimensionable_ = permitir;
    cabeceraH_->setSectionResizeMode(permitir ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// The header has already drawn the dragged width; the model keeps it. Our own resizeSection
// calls come back here with the width the model already has.
void Rejilla::anchoDeUsuario(int seccion, int pixeles) {
    const int col = ventana_->colRejilla(seccion);
    if (!redimensionable_ || col < 0 || pixeles == anchoPixeles(col)) return;
    modelo_->setAnchoTwips(col, PixelesATwips(pixeles));
    emit AfterUserResize(col);
}

void Rejilla::ajustaPorUsuario(int col) {
    bool propio = false;
    // propio travels by reference: a slot that sets it to true has fitted the column itself, and
    // AutoSize is skipped. The slot must therefore be connected directly, not queued.
    // AfterUserResize follows in both cases.
    emit BeforeAutoSize(col, propio);
    if (!propio) AutoSize(col);
    emit AfterUserResize(col);
}

// The section whose right border is under x in the column header, found as the header finds
// its resize handles, or -1.
int Rejilla::bordeDeColumna(int x) const {
    const int visual = cabeceraH_->visualIndexAt(x);
    if (visual < 0) return -1;
    const int seccion = cabeceraH_->logicalIndex(visual);
    const int inicio = cabeceraH_->sectionViewportPosition(seccion);
    const int margen =
        cabeceraH_->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, cabeceraH_);
    // For a section that starts at 100, is 60 wide and has a grip of 4, an x above 156 is its own
    // right border, while an x below 104 is the border of the column before it. That column is
    // looked up by visual position, since neighbours on screen need not have consecutive logical
    // numbers.
    if (x > inicio + cabeceraH_->sectionSize(seccion) - margen) return seccion;
    if (x < inicio + margen && visual > 0) return cabeceraH_->logicalIndex(visual - 1);
    return -1;
}

bool Rejilla::MergeCol(int col) const {
    return modelo_->combinaColumna(col);
}

void Rejilla::setMergeCol(int col, bool combinar) {
    modelo_->setCombinaColumna(col, combinar);
    viewport()->update();
}

// Sets up columns first, then rows. Column titles go to row 0, so one row is made when there is
// none, and each column is as wide as its measuring text. Rows are only ever added here, while the
// number of columns is set to that of the format. A part left out of the format leaves its side of
// the grid as it was.
void Rejilla::setFormatString(const QString& formato) {
    formato_ = formato;
    const RejillaFormato partes = RejillaFormato::Analiza(formato);
    const auto anchoDe = [this](const QString& texto) { return TextWidth(texto); };
    if (!partes.columnas.isEmpty()) {
        setCols(int(partes.columnas.size()));
        if (Rows() == 0) setRows(1);
        for (int c = 0; c < Cols(); ++c) {
            const RejillaFormato::Columna& columna = partes.columnas[c];
            setColAlignment(c, columna.alineacion);
            setFixedAlignment(c, columna.alineacion);
            setTextMatrix(0, c, columna.titulo);
            setColWidth(c, anchoDe(columna.medida));
        }
    }
    if (partes.filas.isEmpty()) return;
    if (Cols() == 0) setCols(1);
    setRows(std::max(Rows(), int(partes.filas.size())));
    // With columns in the format, column 0 starts from the width just given and can only grow;
    // without them it is fitted to the row texts alone.
    int ancho = partes.columnas.isEmpty() ? 0 : ColWidth(0);
    for (int f = 0; f < int(partes.filas.size()); ++f) {
        // An empty first row text must not wipe the title that the column part has just put in
        // cell (0, 0).
        if (f > 0 || !partes.filas[f].isEmpty()) setTextMatrix(f, 0, partes.filas[f]);
        ancho = std::max(ancho, anchoDe(partes.filas[f]));
    }
    setColWidth(0, ancho);
}

// ---- colours ----

QColor Rejilla::BackColor() const {
    // The palette is asked at each call while no valid colour is set, so the grid follows a change
    // of theme; setting an invalid colour goes back to that.
    return backColor_.isValid() ? backColor_ : palette().color(QPalette::Base);
}
QColor Rejilla::ForeColor() const {
    return foreColor_.isValid() ? foreColor_ : palette().color(QPalette::Text);
}
QColor Rejilla::BackColorFixed() const {
    return backColorFixed_.isValid() ? backColorFixed_ : palette().color(QPalette::Button);
}
QColor Rejilla::ForeColorFixed() const {
    return foreColorFixed_.isValid() ? foreColorFixed_ : palette().color(QPalette::ButtonText);
}
QColor Rejilla::BackColorSel() const {
    return backColorSel_.isValid() ? backColorSel_ : palette().color(QPalette::Highlight);
}
QColor Rejilla::ForeColorSel() const {
    return foreColorSel_.isValid() ? foreColorSel_ : palette().color(QPalette::HighlightedText);
}
QColor Rejilla::GridColor() const {
    return gridColor_.isValid() ? gridColor_ : ColorRejillaClasico;
}

void Rejilla::setBackColor(const QColor& color) {
    backColor_ = color;
    repinta();
}
void Rejilla::setForeColor(const QColor& color) {
    foreColor_ = color;
    repinta();
}
void Rejilla::setBackColorFixed(const QColor& color) {
    backColorFixed_ = color;
    repinta();
}
void Rejilla::setForeColorFixed(const QColor& color) {
    foreColorFixed_ = color;
    repinta();
}
void Rejilla::setBackColorSel(const QColor& color) {
    backColorSel_ = color;
    repinta();
}
void Rejilla::setForeColorSel(const QColor& color) {
    foreColorSel_ = color;
    repinta();
}
void Rejilla::setGridColor(const QColor& color) {
    gridColor_ = color;
    repinta();
}

void Rejilla::repinta() {
    // Data cells, column header, row header and corner are separate widgets, and updating one does
    // not repaint the others.
    viewport()->update();
    cabeceraH_->viewport()->update();
    cabeceraV_->viewport()->update();
    esquina_->update();
}

// ---- how a cell looks ----

AspectoCelda Rejilla::aspectoBasico(int fila, int col) const {
    // Fills in what decides a cell's contents and width and leaves colours and selection to
    // aspectoCelda, so AutoSize can measure with it alone.
    const EstiloCelda& estilo = modelo_->estilo(fila, col);
    AspectoCelda a;
    a.texto = modelo_->texto(fila, col);
    a.fuente = font();
    a.fuente.setBold(estilo.negrita);
    a.alineacion = modelo_->alineacionEfectiva(fila, col);
    a.marca = estilo.marca;
    a.imagen = estilo.imagen;
    a.alineacionImagen = estilo.alineacionImagen;
    a.fija = modelo_->esFija(fila, col);
    // Fixed cells keep the default cut of AspectoCelda; the grid's elide mode is for data cells
    // only.
    if (!a.fija) a.recorte = textElideMode();
    return a;
}

// Colours are settled in layers, each over the one before: the grid's colour for that kind of
// cell, the cell's own, then the selection's. Fixed cells never take the selection's colours.
AspectoCelda Rejilla::aspectoCelda(int fila, int col, bool seleccionada, bool actual) const {
    AspectoCelda a = aspectoBasico(fila, col);
    const EstiloCelda& estilo = modelo_->estilo(fila, col);
    const QColor fondo = a.fija ? BackColorFixed() : BackColor();
    const QColor texto = a.fija ? ForeColorFixed() : ForeColor();
    a.colorFondo = estilo.colorFondo.isValid() ? estilo.colorFondo : fondo;
    a.colorTexto = estilo.colorTexto.isValid() ? estilo.colorTexto : texto;
    a.colorLinea = a.fija ? palette().color(QPalette::Mid) : GridColor();
    // As in the classic grid, the current cell keeps its own colours and shows a focus
    // frame; the rest of the selection is highlighted (the whole row when selecting rows).
    const bool resaltar = seleccionada && (!actual || modoSeleccion_ == ModoSeleccion::PorFila);
    if (resaltar && !a.fija) {
        a.colorFondo = BackColorSel();
        a.colorTexto = ForeColorSel();
    }
    a.foco = actual && hasFocus();
    // The heavy mark replaces the focus frame by a coloured one that stays when the grid loses the
    // focus. It also darkens the headings of the current cell: with one fixed row and column and
    // (5, 3) current, those are (0, 3) and (5, 0). Nothing is darkened while the current cell is
    // itself fixed.
    if (marcaActual_ == FocusRect::Heavy) {
        const bool datos = !modelo_->esFija(actual_.fila, actual_.col);
        if (actual && !a.fija) {
            a.foco = false;
            a.colorMarco = palette().color(QPalette::Highlight);
        } else if (a.fija && datos &&
                   ((fila < FixedRows() && col == actual_.col) ||
                    (col < FixedCols() && fila == actual_.fila))) {
            a.colorFondo = a.colorFondo.darker(125);
        }
    }
    combinaConVecinas(fila, col, a);
    return a;
}

// Makes equal texts one below another look like a single cell. If rows 3 to 5 hold the same text,
// row 3 keeps the text and loses its lower line, row 4 loses both, and row 5 loses the text and
// keeps the line. Empty texts are not joined, and the first data row is not compared with the
// fixed row above it.
void Rejilla::combinaConVecinas(int fila, int col, AspectoCelda& a) const {
    if (a.fija || a.texto.isEmpty() || !modelo_->combinaColumna(col)) return;
    const QString propio = a.texto;
    if (fila + 1 < Rows() && modelo_->texto(fila + 1, col) == propio) a.lineaInferior = false;
    if (fila > FixedRows() && modelo_->texto(fila - 1, col) == propio) a.texto.clear();
}

// ---- geometry ----

void Rejilla::aplicaGeometria() {
    // Sizes are not applied while a reset is open; the modelReset handler calls this again when it
    // closes.
    if (modelo_->enReinicio()) return;
    cabeceraH_->setVisible(FixedRows() > 0);
    cabeceraV_->setVisible(FixedCols() > 0);
    // A new default size also reaches sections that already exist, so the defaults go before the
    // loops that put individual sizes back.
    cabeceraV_->setDefaultSectionSize(altoPorDefectoPx());
    cabeceraH_->setDefaultSectionSize(TwipsAPixeles(AnchoPorDefectoTwips));
    // Header sections count data columns only: with 2 fixed columns, grid column 5 is section 3.
    // Fixed columns have no section; their widths count in the size of the row header.
    for (int c = FixedCols(); c < Cols(); ++c)
        if (modelo_->anchoTwips(c) >= 0)
            cabeceraH_->resizeSection(c - FixedCols(), anchoPixeles(c));
    // In virtual mode a section stands for a different grid row after each scroll, so the rows all
    // share the default height.
    if (!VirtualMode()) {
        for (int f = FixedRows(); f < Rows(); ++f)
            if (modelo_->altoTwips(f) >= 0)
                cabeceraV_->resizeSection(f - FixedRows(), altoPixeles(f));
    }
    cabeceraH_->updateGeometry();
    cabeceraV_->updateGeometry();
    updateGeometries();
    repinta();
}

void Rejilla::aplicaAncho(int col) {
    if (modelo_->enReinicio()) return;
    // A data column has a section that can be resized alone. A fixed one is part of the row
    // header, so its width moves everything to the right of it and the whole layout is redone.
    if (col >= FixedCols()) {
        cabeceraH_->resizeSection(col - FixedCols(), anchoPixeles(col));
        return;
    }
    cabeceraV_->updateGeometry();
    updateGeometries();
    repinta();
}

void Rejilla::aplicaAlto(int fila) {
    if (modelo_->enReinicio()) return;
    if (fila >= FixedRows()) {
        if (!VirtualMode()) cabeceraV_->resizeSection(fila - FixedRows(), altoPixeles(fila));
        return;
    }
    cabeceraH_->updateGeometry();
    updateGeometries();
    repinta();
}

// Covers the gap where the two headers meet, taking its position and size from them. It must run
// after the headers have been laid out, which is why updateGeometries ends with it.
void Rejilla::colocaEsquina() {
    const bool visible = FixedRows() > 0 && FixedCols() > 0;
    esquina_->setVisible(visible);
    if (!visible) return;
    esquina_->setGeometry(cabeceraV_->x(), cabeceraH_->y(), cabeceraV_->width(),
                          cabeceraH_->height());
    esquina_->raise();
}

void Rejilla::changeEvent(QEvent* evento) {
    QTableView::changeEvent(evento);
    // The default row height is derived from the font.
    if (evento->type() == QEvent::FontChange) aplicaGeometria();
}

// ---- current cell and selection ----

void Rejilla::setRow(int fila) {
    if (fila < 0 || fila >= Rows()) return;
    // Moving the current cell also drops the range, since both ends become the same cell;
    // setRowSel and setColSel move the far end alone.
    cambiaSeleccion({fila, actual_.col}, {fila, actual_.col});
}

void Rejilla::setCol(int col) {
    if (col < 0 || col >= Cols()) return;
    cambiaSeleccion({actual_.fila, col}, {actual_.fila, col});
}

void Rejilla::setRowSel(int fila) {
    if (fila < 0 || fila >= Rows()) return;
    cambiaSeleccion(actual_, {fila, extremo_.col});
}

int Rejilla::ColSel() const {
    // When whole rows are selected the range reaches the last column, whatever column the far end
    // was given. Sort without a range relies on this.
    return modoSeleccion_ == ModoSeleccion::PorFila ? Cols() - 1 : extremo_.col;
}

void Rejilla::setColSel(int col) {
    if (col < 0 || col >= Cols()) return;
    cambiaSeleccion(actual_, {extremo_.fila, col});
}

void Rejilla::Select(int fila, int col, int filaSel, int colSel) {
    // A starting cell outside the grid is ignored, while a far end beyond it is clipped: in 10
    // rows, filaSel 99 becomes 9. A negative far end repeats the starting cell.
    if (!modelo_->contiene(fila, col)) return;
    const CeldaRejilla extremo{filaSel < 0 ? fila : std::min(filaSel, Rows() - 1),
                               colSel < 0 ? col : std::min(colSel, Cols() - 1)};
    cambiaSeleccion({fila, col}, extremo);
}

void Rejilla::setFocusRect(FocusRect marca) {
    marcaActual_ = marca;
    repinta();
}

void Rejilla::setSelectionMode(ModoSeleccion modo) {
    modoSeleccion_ = modo;
    aplicaModoSeleccion();
    empujaSeleccion();
}

void Rejilla::aplicaModoSeleccion() {
    // The base class is named because the grid's own setSelectionMode hides it. The mode depends
    // on VirtualMode, so this has to be called again when that changes.
    QAbstractItemView::setSelectionMode(VirtualMode() ? SingleSelection : ContiguousSelection);
    setSelectionBehavior(modoSeleccion_ == ModoSeleccion::PorFila ? SelectRows : SelectItems);
}

// The one place here that changes actual_ and extremo_. Both are stored before the view is told
// and before the signals go out, so a slot reads the new state. The push happens even if nothing
// changed, because the view may have lost its selection; the signals do not.
void Rejilla::cambiaSeleccion(CeldaRejilla actual, CeldaRejilla extremo, bool empujar) {
    const bool cambiaActual = actual != actual_;
    const bool cambiaExtremo = extremo != extremo_;
    actual_ = actual;
    extremo_ = extremo;
    if (empujar) empujaSeleccion(true);
    if (cambiaActual && marcaActual_ == FocusRect::Heavy) repinta();  // the tinted headers
    if (cambiaActual) emit RowColChange();
    if (cambiaActual || cambiaExtremo) emit SelChange();
}

// Our state into the view's selection model (only the data cells of the view are there).
void Rejilla::empujaSeleccion(bool desplazar) {
    if (modelo_->enReinicio() || selectionModel() == nullptr) return;
    // The calls below make the view report its changes through currentChanged and
    // selectionChanged. Without this mark tiraDeSeleccion would read the selection half set and
    // overwrite actual_ and extremo_.
    const QScopedValueRollback<bool> guarda(sincronizando_, true);
    // Only a change of the current cell by the program brings it into view; a click that
    // focuses the grid or a drag of the scroll bar must not move what is on show.
    const bool desplazaba = hasAutoScroll();
    setAutoScroll(desplazar);
    QItemSelectionModel* seleccion = selectionModel();
    const QModelIndex indice = ventana_->indiceDe(actual_.fila, actual_.col);
    // A fixed cell has no index in the view, so the view is then left with no current cell while
    // actual_ keeps it. NoUpdate moves the current cell without selecting; the range is selected
    // below in one go.
    if (indice.isValid())
        seleccion->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
    else
        seleccion->clearCurrentIndex();
    const QItemSelection rango = rangoVista(actual_, extremo_);
    if (rango.isEmpty())
        seleccion->clearSelection();
    else
        seleccion->select(rango, QItemSelectionModel::ClearAndSelect);
    setAutoScroll(desplazaba);
}

QItemSelection Rejilla::rangoVista(CeldaRejilla a, CeldaRejilla b) const {
    if (!a.valida() || !b.valida()) return {};
    // Rows are counted from the grid row that the view shows first. If that is 101, rows 103 and
    // 105 become 2 and 4, while rows 95 to 99 end at -2 and give an empty range. A range that
    // starts in the fixed part is cut to its data cells.
    const int base = ventana_->filaRejilla(0);
    int f1 = std::max(std::min(a.fila, b.fila), FixedRows()) - base;
    int f2 = std::max(a.fila, b.fila) - base;
    int c1 = std::max(std::min(a.col, b.col), FixedCols()) - FixedCols();
    int c2 = std::max(a.col, b.col) - FixedCols();
    if (modoSeleccion_ == ModoSeleccion::PorFila) {
        c1 = 0;
        c2 = ventana_->columnCount() - 1;
    }
    f1 = std::max(f1, 0);
    f2 = std::min(f2, ventana_->rowCount() - 1);
    c2 = std::min(c2, ventana_->columnCount() - 1);
    if (f1 > f2 || c1 > c2) return {};
    return QItemSelection(ventana_->index(f1, c1), ventana_->index(f2, c2));
}

// The view's state into ours, after the user moved or selected.
void Rejilla::tiraDeSeleccion() {
    if (sincronizando_ || selectionModel() == nullptr) return;
    const QModelIndex indice = currentIndex();
    const CeldaRejilla nueva = ventana_->celda(indice);
    // The view has no current cell when ours is a fixed one; that must not erase actual_.
    if (!nueva.valida()) return;
    CeldaRejilla extremo = nueva;
    for (const QItemSelectionRange& rango : selectionModel()->selection()) {
        if (!rango.contains(indice)) continue;
        // The far end is the edge opposite the current cell. In a range of rows 2 to 5 with 5
        // current it is row 2, and with 2 current it is row 5. Columns work the same way.
        extremo.fila =
            ventana_->filaRejilla(rango.top() == indice.row() ? rango.bottom() : rango.top());
        extremo.col =
            ventana_->colRejilla(rango.left() == indice.column() ? rango.right() : rango.left());
        break;
    }
    // Not pushed back: the view already shows this state.
    cambiaSeleccion(nueva, extremo, false);
}

// Puts both ends inside the grid after its size changed: with row 9 current and 5 rows left, row 4
// becomes current. An empty grid leaves no current cell, and once it has cells again the first
// data cell is taken.
void Rejilla::ajustaActual() {
    const auto ajusta = [this](CeldaRejilla c) -> CeldaRejilla {
        if (Rows() == 0 || Cols() == 0) return {};
        if (!c.valida()) return primeraCeldaDatos();
        return {std::min(c.fila, Rows() - 1), std::min(c.col, Cols() - 1)};
    };
    cambiaSeleccion(ajusta(actual_), ajusta(extremo_.valida() ? extremo_ : actual_));
}

void Rejilla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    QTableView::currentChanged(actual, anterior);
    // The view reports the current cell and the selection separately, so the state is read after
    // each of them; the first reading may still find the other one old.
    tiraDeSeleccion();
}

void Rejilla::selectionChanged(const QItemSelection& elegidas, const QItemSelection& dejadas) {
    QTableView::selectionChanged(elegidas, dejadas);
    tiraDeSeleccion();
}

void Rejilla::focusInEvent(QFocusEvent* evento) {
    {
        // The view makes its first cell current when it gets the focus without one; the
        // grid's current cell may be a fixed one, which the view does not know of.
        const QScopedValueRollback<bool> guarda(sincronizando_, true);
        QTableView::focusInEvent(evento);
    }
    if (currentIndex() != ventana_->indiceDe(actual_.fila, actual_.col)) empujaSeleccion();
    viewport()->update();
}

// ---- scrolling ----

int Rejilla::TopRow() const {
    return FixedRows() +
           (VirtualMode() ? ventana_->desplazamiento() : verticalScrollBar()->value());
}

void Rejilla::setTopRow(int fila) {
    // Brings the bar's range up to date first. After rows have been added the old, shorter range
    // would clip the value.
    updateGeometries();
    verticalScrollBar()->setValue(fila - FixedRows());
}

int Rejilla::LeftCol() const {
    return FixedCols() + horizontalScrollBar()->value();
}

void Rejilla::setLeftCol(int col) {
    updateGeometries();
    horizontalScrollBar()->setValue(col - FixedCols());
}

void Rejilla::setScrollBars(Barras barras) {
    barras_ = barras;
    const bool horizontal = barras == Barras::Horizontal || barras == Barras::Ambas;
    const bool vertical = barras == Barras::Vertical || barras == Barras::Ambas;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void Rejilla::ShowCell(int fila, int col) {
    // The window has to move first, because only rows inside it have an index to scroll to.
    if (VirtualMode() && fila >= FixedRows()) muestraFila(fila);
    const QModelIndex indice =
        ventana_->indiceDe(std::max(fila, FixedRows()), std::max(col, FixedCols()));
    if (indice.isValid()) scrollTo(indice);
}

void Rejilla::scrollContentsBy(int dx, int dy) {
    // In virtual mode the view never scrolls vertically: the window moves instead.
    QTableView::scrollContentsBy(dx, VirtualMode() ? 0 : dy);
}

void Rejilla::scrollTo(const QModelIndex& indice, ScrollHint pista) {
    if (!VirtualMode()) {
        QTableView::scrollTo(indice, pista);
        return;
    }
    {
        // Let the view scroll sideways; what it would do to the vertical bar is undone.
        const QScopedValueRollback<bool> guarda(ignorarBarra_, true);
        const int valor = verticalScrollBar()->value();
        QTableView::scrollTo(indice, pista);
        verticalScrollBar()->setValue(valor);
    }
    if (indice.isValid()) muestraFila(ventana_->filaRejilla(indice.row()));
}

void Rejilla::updateGeometries() {
    if (VirtualMode()) {
        // The base class computes the bar from the few rows of the window, which spoils its range
        // and may change its value. The offset is therefore saved, the bar's signals are ignored
        // meanwhile, and ajustaVentana restores a range for the whole grid.
        const int desplazamiento = ventana_->desplazamiento();
        const QScopedValueRollback<bool> guarda(ignorarBarra_, true);
        QTableView::updateGeometries();
        ajustaVentana(desplazamiento);
    } else {
        QTableView::updateGeometries();
    }
    colocaEsquina();
}

// ---- virtual mode ----

bool Rejilla::VirtualMode() const {
    return modelo_->esVirtual();
}

void Rejilla::setVirtualRows(int filasDatos, ModeloRejilla::FuenteVirtual fuente) {
    // An open editor writes its text while its cell still exists.
    terminaEdicion(true);
    // Done while the grid is not yet virtual, so the view really scrolls back to its top.
    // Afterwards scrollContentsBy drops vertical movement, and a leftover offset could not be
    // undone.
    if (fuente && !VirtualMode()) verticalScrollBar()->setValue(0);
    ventana_->setVentana(0, filasVisibles() + 1);
    modelo_->setFuenteVirtual(filasDatos, std::move(fuente));
    aplicaModoSeleccion();
    updateGeometries();
    empujaSeleccion();
}

int Rejilla::filasVisibles() const {
    // Whole rows that fit, and at least one: 205 pixels with rows of 20 give 10. The inner max
    // keeps the division from a zero height.
    return std::max(1, viewport()->height() / std::max(1, altoPorDefectoPx()));
}

// The window holds the rows that fit and one more, partly shown; the scroll bar's range is
// the whole grid, so its thumb and its drag behave as for any long list.
void Rejilla::ajustaVentana(int desplazamiento) {
    const int visibles = filasVisibles();
    // With 1001 rows, 1 of them fixed, and 20 visible, the largest offset is 980, and a request
    // for 990 is cut to it.
    const int maximo = std::max(0, Rows() - FixedRows() - visibles);
    desplazamiento = std::clamp(desplazamiento, 0, maximo);
    const bool mueve = desplazamiento != ventana_->desplazamiento();
    ventana_->setVentana(desplazamiento, visibles + 1);
    QScrollBar* barra = verticalScrollBar();
    barra->setRange(0, maximo);
    barra->setPageStep(visibles);
    barra->setSingleStep(1);
    barra->setValue(desplazamiento);
    // After a move the same view rows stand for other grid rows, so the selection has to be mapped
    // again.
    if (mueve) empujaSeleccion();
}

void Rejilla::barraVerticalMovida(int valor) {
    // Outside virtual mode the view scrolls by itself. ignorarBarra_ marks moves made while the
    // view recalculates its bars, which are no scrolling by the user.
    if (!VirtualMode() || ignorarBarra_) return;
    ventana_->setVentana(valor, filasVisibles() + 1);
    empujaSeleccion();
    cabeceraV_->viewport()->update();
}

void Rejilla::muestraFila(int fila) {
    const int dato = fila - FixedRows();
    const int visibles = filasVisibles();
    int desplazamiento = ventana_->desplazamiento();
    // Moves the window as little as possible. With 10 rows visible from offset 30, data row 33
    // changes nothing, 25 becomes the new offset, and 45 gives 36, which leaves it as the last
    // full row.
    if (dato < desplazamiento)
        desplazamiento = dato;
    else if (dato >= desplazamiento + visibles)
        desplazamiento = dato - visibles + 1;
    if (verticalScrollBar()->maximum() < desplazamiento) updateGeometries();
    verticalScrollBar()->setValue(desplazamiento);
}

QModelIndex Rejilla::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) {
    // The view calls this as well when it looks for a first cell on getting the focus.
    // focusInEvent sets sincronizando_ then, and cursorVirtual must not run because it would
    // change actual_.
    if (!VirtualMode() || sincronizando_) return QTableView::moveCursor(accion, modificadores);
    return cursorVirtual(accion, modificadores);
}

// Key moves over the whole grid, not the window: the window follows the current cell.
QModelIndex Rejilla::cursorVirtual(CursorAction accion, Qt::KeyboardModifiers modificadores) {
    const int primera = FixedRows();
    const int ultima = Rows() - 1;
    const int primeraCol = FixedCols();
    const int ultimaCol = Cols() - 1;
    if (ultima < primera || ultimaCol < primeraCol) return {};
    // A current cell in the fixed part counts as the nearest data cell before the step is taken.
    int fila = std::clamp(actual_.fila, primera, ultima);
    int col = std::clamp(actual_.col, primeraCol, ultimaCol);
    const bool control = modificadores & Qt::ControlModifier;
    switch (accion) {
        case MoveUp:
            --fila;
            break;
        case MoveDown:
            ++fila;
            break;
        case MovePageUp:
            fila -= filasVisibles();
            break;
        case MovePageDown:
            fila += filasVisibles();
            break;
        case MoveLeft:
        case MovePrevious:
            --col;
            break;
        case MoveRight:
        case MoveNext:
            ++col;
            break;
        case MoveHome:
            col = primeraCol;
            if (control) fila = primera;
            break;
        case MoveEnd:
            col = ultimaCol;
            if (control) fila = ultima;
            break;
    }
    // A step past an edge stops there; sideways moves do not go on to the next row.
    fila = std::clamp(fila, primera, ultima);
    col = std::clamp(col, primeraCol, ultimaCol);
    // The window must hold the row before the selection is pushed and the index is asked for,
    // since a row outside it has none. Both ends get the same cell, so a key move leaves no range.
    muestraFila(fila);
    cambiaSeleccion({fila, col}, {fila, col});
    return ventana_->indiceDe(fila, col);
}

// ---- sorting, drawing ----

void Rejilla::Sort(Orden orden, int fila1, int fila2, int col1, int col2) {
    // The editor's text is stored before rows move, so it is sorted along with its own row.
    terminaEdicion(true);
    modelo_->ordena(fila1, fila2, col1, col2, orden == Orden::GenericoDescendente);
}

void Rejilla::Sort(Orden orden) {
    Sort(orden, Row(), RowSel(), Col(), ColSel());
}

bool Rejilla::Redraw() const {
    return modelo_->redibujo();
}

void Rejilla::setRedraw(bool activo) {
    // Calls do not nest: after two calls with false, a single true turns drawing on.
    if (activo == Redraw()) return;
    if (!activo) {
        terminaEdicion(true);
        setUpdatesEnabled(false);
        modelo_->setRedibujo(false);
        return;
    }
    modelo_->setRedibujo(true);  // the one reset, when something changed meanwhile
    // Painting resumes only after the reset has put sizes and selection in order, so no
    // intermediate state is shown.
    setUpdatesEnabled(true);
    empujaSeleccion();
    repinta();
}

// ---- editing ----

void Rejilla::setEditable(bool editable) {
    editable_ = editable;
    setEditTriggers(editable ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
}

void Rejilla::setSpreadsheetKeys(bool activas) {
    teclasHoja_ = activas;
    // Tab then reaches keyPressEvent instead of moving the focus at once.
    setTabKeyNavigation(activas);
}

// One step of the spreadsheet keys from the current cell, kept inside the data cells; false
// when a sideways step cannot be made.
bool Rejilla::mueveComoHoja(int filas, int columnas) {
    const int ultimaFila = Rows() - 1, ultimaCol = Cols() - 1;
    if (ultimaFila < FixedRows() || ultimaCol < FixedCols()) return false;
    const int fila = std::clamp(actual_.fila + filas, FixedRows(), ultimaFila);
    const int col = std::clamp(actual_.col + columnas, FixedCols(), ultimaCol);
    // A sideways step at the edge is refused so that Tab can leave the grid, while a step down
    // from the last row stays there and still returns true, so Enter is used up.
    if (columnas != 0 && col == actual_.col) return false;
    Select(fila, col);
    return true;
}

bool Rejilla::Editing() const {
    return state() == EditingState;
}

void Rejilla::EditCell() {
    const QModelIndex indice = ventana_->indiceDe(actual_.fila, actual_.col);
    if (!indice.isValid()) return;
    scrollTo(indice);
    // AllEditTriggers stands for a request by the program: edit accepts it whatever triggers are
    // set, and also on a cell with a check mark.
    edit(indice, AllEditTriggers, nullptr);
}

bool Rejilla::edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento) {
    const bool forzado = disparo == AllEditTriggers;
    const bool abre = indice.isValid() && state() != EditingState &&
                      (indice.flags() & Qt::ItemIsEditable) &&
                      (forzado || (editTriggers() & disparo));
    // Calls that would not open an editor go straight to the view, so BeforeEdit is sent only when
    // one is about to open.
    if (!abre) return QTableView::edit(indice, disparo, evento);
    const CeldaRejilla celda = ventana_->celda(indice);
    // A check box is toggled by a click or the space bar, not typed into.
    if (!forzado && tieneMarca(celda)) return false;
    bool cancelar = false;
    emit BeforeEdit(celda.fila, celda.col, cancelar);
    // A slot of BeforeEdit may have changed the grid, so the index is looked up again from the
    // cell's numbers.
    const QModelIndex ahora = ventana_->indiceDe(celda.fila, celda.col);
    if (cancelar || !ahora.isValid()) return false;
    // Remembered before the editor opens, for closeEditor to report, and forgotten below if none
    // opened, so that AfterEdit has a BeforeEdit to match.
    editando_ = celda;
    if (QTableView::edit(ahora, disparo, evento)) return true;
    editando_ = {};
    return false;
}

void Rejilla::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) {
    // Enter, Tab or Shift+Tab, unless the program closes the editor itself.
    const QAbstractItemDelegate::EndEditHint tecla =
        cierreInterno_ ? QAbstractItemDelegate::NoHint : pista;
    // Tab leaves the cell; it does not open the next one.
    if (pista == QAbstractItemDelegate::EditNextItem ||
        pista == QAbstractItemDelegate::EditPreviousItem)
        pista = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, pista);
    // The cell is taken and cleared before the signal, so a second close during AfterEdit finds
    // none and does not report it twice.
    const CeldaRejilla celda = std::exchange(editando_, CeldaRejilla{});
    if (!celda.valida()) return;
    // True only while AfterEdit is being sent, for a slot that wants to know whether the text was
    // given up.
    edicionCancelada_ = pista == QAbstractItemDelegate::RevertModelCache;
    emit AfterEdit(celda.fila, celda.col);
    edicionCancelada_ = false;
    if (!teclasHoja_) return;
    // Moves follow AfterEdit and start from the cell that is current by then. They look at tecla
    // because pista has lost the Tab hints above; after a close by the program tecla is NoHint and
    // nothing moves.
    if (tecla == QAbstractItemDelegate::SubmitModelCache) mueveComoHoja(1, 0);
    if (tecla == QAbstractItemDelegate::EditNextItem) mueveComoHoja(0, 1);
    if (tecla == QAbstractItemDelegate::EditPreviousItem) mueveComoHoja(0, -1);
}

void Rejilla::terminaEdicion(bool aceptar) {
    QWidget* editor = delegado_->editor();
    if (editor == nullptr || state() != EditingState) return;
    const QScopedValueRollback<bool> guarda(cierreInterno_, true);
    // closeEditor does not store the text, so an accepted one has to be committed first.
    if (aceptar) commitData(editor);
    closeEditor(editor, aceptar ? QAbstractItemDelegate::SubmitModelCache
                                : QAbstractItemDelegate::RevertModelCache);
}

bool Rejilla::tieneMarca(CeldaRejilla celda) const {
    return celda.valida() && !modelo_->esFija(celda.fila, celda.col) &&
           modelo_->contiene(celda.fila, celda.col) &&
           modelo_->estilo(celda.fila, celda.col).marca != MarcaCelda::Ninguna;
}

void Rejilla::alternaMarca(CeldaRejilla celda) {
    bool cancelar = false;
    emit BeforeEdit(celda.fila, celda.col, cancelar);
    // Read after BeforeEdit, whose slot may have changed or removed the mark.
    const MarcaCelda antes = CellChecked(celda.fila, celda.col);
    if (cancelar || antes == MarcaCelda::Ninguna) return;
    setCellChecked(celda.fila, celda.col,
                   antes == MarcaCelda::Marcada ? MarcaCelda::Desmarcada : MarcaCelda::Marcada);
    emit CheckChange(celda.fila, celda.col);
    emit AfterEdit(celda.fila, celda.col);
}

// ---- pointer and keys ----

int Rejilla::fijaEn(int posicion, bool filas) const {
    const int cuantas = filas ? FixedRows() : FixedCols();
    // Adds up the fixed sizes until they pass the position. With two fixed columns of 40 and 60
    // pixels, 39 gives 0, 40 gives 1, and 100 gives -1.
    for (int i = 0, hasta = 0; i < cuantas; ++i) {
        hasta += filas ? altoPixeles(i) : anchoPixeles(i);
        if (posicion < hasta) return i;
    }
    return -1;
}

CeldaRejilla Rejilla::celdaEn(const QObject* origen, const QPoint& punto) const {
    const bool enVista = origen == viewport();
    CeldaRejilla celda;
    // The point is in the coordinates of the widget that got the event. The row header shares its
    // vertical axis with the data cells, so the view can find the row; over the column header or
    // the corner the row is a fixed one. Columns mirror this. A coordinate with no cell gives -1.
    if (enVista || origen == cabeceraV_->viewport()) {
        const int f = rowAt(punto.y());
        celda.fila = f < 0 ? -1 : ventana_->filaRejilla(f);
    } else {
        celda.fila = fijaEn(punto.y(), true);
    }
    if (enVista || origen == cabeceraH_->viewport()) {
        const int c = columnAt(punto.x());
        celda.col = c < 0 ? -1 : ventana_->colRejilla(c);
    } else {
        celda.col = fijaEn(punto.x(), false);
    }
    return celda;
}

void Rejilla::actualizaRaton(CeldaRejilla celda) {
    if (celda == raton_) return;
    raton_ = celda;
    emit MouseCellChange(celda.fila, celda.col);
}

void Rejilla::mousePressEvent(QMouseEvent* evento) {
    actualizaRaton(celdaEn(viewport(), evento->position().toPoint()));
    // A copy, because raton_ may change while the view handles the press. The view goes first, so
    // slots of the signals below already see the pressed cell as current.
    const CeldaRejilla celda = raton_;
    QTableView::mousePressEvent(evento);
    if (evento->button() == Qt::LeftButton && editable_ && tieneMarca(celda)) alternaMarca(celda);
    emit MouseDown(evento->button(), celda.fila, celda.col);
}

void Rejilla::mouseReleaseEvent(QMouseEvent* evento) {
    actualizaRaton(celdaEn(viewport(), evento->position().toPoint()));
    QTableView::mouseReleaseEvent(evento);
    // Reports the cell where the button was released, which need not be the one where it was
    // pressed.
    if (evento->button() == Qt::LeftButton) emit Click(raton_.fila, raton_.col);
}

void Rejilla::mouseDoubleClickEvent(QMouseEvent* evento) {
    actualizaRaton(celdaEn(viewport(), evento->position().toPoint()));
    const CeldaRejilla celda = raton_;
    const bool izquierdo = evento->button() == Qt::LeftButton;
    if (izquierdo && editable_ && tieneMarca(celda))
        alternaMarca(celda);  // the second click of a double click toggles again
    else
        QTableView::mouseDoubleClickEvent(evento);
    if (izquierdo) emit DblClick(celda.fila, celda.col);
}

void Rejilla::mouseMoveEvent(QMouseEvent* evento) {
    actualizaRaton(celdaEn(viewport(), evento->position().toPoint()));
    QTableView::mouseMoveEvent(evento);
}

bool Rejilla::viewportEvent(QEvent* evento) {
    // Forgetting the cell makes a return to the same one count as a change again.
    if (evento->type() == QEvent::Leave) actualizaRaton({});
    return QTableView::viewportEvent(evento);
}

void Rejilla::keyPressEvent(QKeyEvent* evento) {
    // Taken before the view sees the key, which could otherwise use the space bar to select or to
    // start an edit.
    if (evento->key() == Qt::Key_Space && state() != EditingState && editable_ &&
        tieneMarca(actual_)) {
        alternaMarca(actual_);
        return;
    }
    if (teclasHoja_ && state() != EditingState && teclaDeHoja(evento)) return;
    QTableView::keyPressEvent(evento);
}

bool Rejilla::teclaDeHoja(QKeyEvent* evento) {
    // The keypad's Enter carries its own modifier, so that one is let through with Shift; with
    // Ctrl, Alt or others the key keeps its usual meaning.
    const auto otras = evento->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (otras != Qt::NoModifier) return false;
    const bool atras = evento->modifiers() & Qt::ShiftModifier;
    switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            mueveComoHoja(atras ? -1 : 1, 0);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Refused at the edge: the focus moves on to the next control.
            if (!mueveComoHoja(0, evento->key() == Qt::Key_Backtab || atras ? -1 : 1))
                evento->ignore();
            return true;
        default:
            return false;
    }
}

bool Rejilla::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cabeceraH_->viewport() || objeto == cabeceraV_->viewport() ||
        objeto == esquina_) {
        if (eventoDeCabecera(objeto, evento)) return true;
    }
    return QTableView::eventFilter(objeto, evento);
}

// Fixed cells report the pointer and clicks like data cells; the headers do the rest. True
// when the event has been used up here.
bool Rejilla::eventoDeCabecera(const QObject* origen, QEvent* evento) {
    if (evento->type() == QEvent::Leave) {
        actualizaRaton({});
        return false;
    }
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::MouseMove && tipo != QEvent::MouseButtonPress &&
        tipo != QEvent::MouseButtonRelease && tipo != QEvent::MouseButtonDblClick)
        return false;
    const auto* raton = static_cast<QMouseEvent*>(evento);
    // The cell is brought up to date first because the signals below take their numbers from
    // raton_.
    actualizaRaton(celdaEn(origen, raton->position().toPoint()));
    const bool izquierdo = raton->button() == Qt::LeftButton;
    // A double click on a column border fits that column; it is no double click on a cell,
    // and the header's own fit to contents must not run after ours.
    if (tipo == QEvent::MouseButtonDblClick && izquierdo && redimensionable_ &&
        origen == cabeceraH_->viewport()) {
        const int seccion = bordeDeColumna(raton->position().toPoint().x());
        if (seccion >= 0) {
            ajustaPorUsuario(ventana_->colRejilla(seccion));
            return true;
        }
    }
    if (tipo == QEvent::MouseButtonPress) emit MouseDown(raton->button(), raton_.fila, raton_.col);
    if (tipo == QEvent::MouseButtonRelease && izquierdo) emit Click(raton_.fila, raton_.col);
    if (tipo == QEvent::MouseButtonDblClick && izquierdo) emit DblClick(raton_.fila, raton_.col);
    // The header still gets the event, which it needs for dragging column borders. Here the
    // signals go out before the header acts, while over data cells they follow the view's own
    // handling.
    return false;
}
