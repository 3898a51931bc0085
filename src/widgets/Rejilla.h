#pragma once
#include <QAbstractItemDelegate>
#include <QTableView>

#include "widgets/ModeloRejilla.h"
#include "widgets/RejillaCelda.h"
#include "widgets/RejillaPintor.h"

class RejillaCabecera;
class RejillaDelegado;
class RejillaEsquina;
class RejillaVentana;

// The grid of the lesson windows, with the properties and events of the classic desktop grid
// the lessons were designed around. Cells are addressed in grid coordinates: fixed rows and
// columns count, row 0 is the first fixed row, so TextMatrix(0, 1) is a header cell. Fixed
// cells look like headers and do not scroll; they cannot be selected or edited.
//
// Sizes are in twips (1,440 to the inch). Colour, bold, check box, alignment and picture are
// per cell. Setting Row or Col makes that cell current and the selection that cell alone;
// RowSel and ColSel stretch the selection from it. Changes made while Redraw is off are not
// drawn, and reach the view as one reset when Redraw comes back on.
//
// In virtual mode the data cells are read-only texts computed on demand, for grids of tens
// of millions of rows: only a screenful of rows reaches the table view, and the vertical
// scroll bar moves that window over the whole grid.
class Rejilla : public QTableView {
    Q_OBJECT
public:
    enum class ModoSeleccion { Libre, PorFila };
    // Light: a dotted frame on the current cell of a focused grid. Heavy: a solid frame on
    // it whether the grid has the focus or not, and its row and column headers tinted.
    enum class FocusRect { Light, Heavy };
    enum class Orden { GenericoAscendente, GenericoDescendente };
    enum class Barras { Ninguna, Horizontal, Vertical, Ambas };

    explicit Rejilla(QWidget* padre = nullptr);
    ~Rejilla() override;

    ModeloRejilla* Modelo() const { return modelo_; }

    // ---- size ----
    int Rows() const;
    void setRows(int filas);
    int Cols() const;
    void setCols(int columnas);
    int FixedRows() const;
    void setFixedRows(int filas);
    int FixedCols() const;
    void setFixedCols(int columnas);

    // ---- texts ----
    QString TextMatrix(int fila, int col) const;
    void setTextMatrix(int fila, int col, const QString& texto);
    // The current cell's text.
    QString Text() const;
    void setText(const QString& texto);
    // Empties every cell, fixed ones included: texts, colours, bold, check boxes, pictures.
    void Clear();
    // A new row (at the end, or before row fila) with its cells from a tab-separated text.
    void AddItem(const QString& textos, int fila = -1);
    void RemoveItem(int fila);

    // ---- the look of one cell (an invalid colour is the grid's default) ----
    QColor CellForeColor(int fila, int col) const;
    void setCellForeColor(int fila, int col, const QColor& color);
    QColor CellBackColor(int fila, int col) const;
    void setCellBackColor(int fila, int col, const QColor& color);
    bool CellFontBold(int fila, int col) const;
    void setCellFontBold(int fila, int col, bool negrita);
    MarcaCelda CellChecked(int fila, int col) const;
    void setCellChecked(int fila, int col, MarcaCelda marca);
    // Empty: the column's alignment.
    Qt::Alignment CellAlignment(int fila, int col) const;
    void setCellAlignment(int fila, int col, Qt::Alignment alineacion);
    QPixmap CellPicture(int fila, int col) const;
    void setCellPicture(int fila, int col, const QPixmap& imagen);
    Qt::Alignment CellPictureAlignment(int fila, int col) const;
    void setCellPictureAlignment(int fila, int col, Qt::Alignment alineacion);

    // ---- columns and rows ----
    // Data cells of a column; empty (the default): numbers right, other texts left.
    Qt::Alignment ColAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alineacion);
    // Fixed cells of a column; empty (the default): centred.
    Qt::Alignment FixedAlignment(int col) const;
    void setFixedAlignment(int col, Qt::Alignment alineacion);
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int fila) const;
    void setRowHeight(int fila, int twips);
    // No row is drawn lower than this (0: rows follow the font).
    int RowHeightMin() const { return altoMinimoTwips_; }
    void setRowHeightMin(int twips);
    // Fits the widths of columns col1..col2 to their texts.
    void AutoSize(int col1, int col2 = -1);
    // The width of a column that shows the text whole, in the grid's font.
    int TextWidth(const QString& texto) const;
    // The user widens or narrows a data column by dragging the right border of its fixed
    // cells, and fits it to its texts by double-clicking that border. BeforeAutoSize comes
    // before the fit and may take it over; AfterUserResize comes after a drag or a fit.
    bool AllowUserResizing() const { return redimensionable_; }
    void setAllowUserResizing(bool permitir);
    // A merged column shows a run of equal neighbouring texts as one cell.
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool combinar);
    // "^n|>Fibonacci": sets Cols, the alignments, the captions of row 0 and the widths.
    QString FormatString() const { return formato_; }
    void setFormatString(const QString& formato);

    // ---- colours of the whole grid ----
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    QColor BackColorFixed() const;
    void setBackColorFixed(const QColor& color);
    QColor ForeColorFixed() const;
    void setForeColorFixed(const QColor& color);
    QColor BackColorSel() const;
    void setBackColorSel(const QColor& color);
    QColor ForeColorSel() const;
    void setForeColorSel(const QColor& color);
    QColor GridColor() const;
    void setGridColor(const QColor& color);

    // ---- current cell, selection, pointer ----
    int Row() const { return actual_.fila; }
    void setRow(int fila);
    int Col() const { return actual_.col; }
    void setCol(int col);
    int RowSel() const { return extremo_.fila; }
    void setRowSel(int fila);
    int ColSel() const;
    void setColSel(int col);
    // The current cell and, optionally, the other corner of the selection.
    void Select(int fila, int col, int filaSel = -1, int colSel = -1);
    ModoSeleccion SelectionMode() const { return modoSeleccion_; }
    using QAbstractItemView::setSelectionMode;
    void setSelectionMode(ModoSeleccion modo);
    // The row and the column under the pointer, each -1 when there is none.
    int MouseRow() const { return raton_.fila; }
    int MouseCol() const { return raton_.col; }
    FocusRect focusRect() const { return marcaActual_; }
    void setFocusRect(FocusRect marca);

    // ---- scrolling ----
    // The first data row and data column shown after the fixed ones.
    int TopRow() const;
    void setTopRow(int fila);
    int LeftCol() const;
    void setLeftCol(int col);
    Barras ScrollBars() const { return barras_; }
    void setScrollBars(Barras barras);
    void ShowCell(int fila, int col);

    // ---- sorting, drawing ----
    void Sort(Orden orden, int fila1, int fila2, int col1, int col2);
    // Rows Row..RowSel on columns Col..ColSel.
    void Sort(Orden orden);
    bool Redraw() const;
    void setRedraw(bool activo);

    // ---- editing ----
    // Editable: a double click, F2 or typing a character opens the in-place editor (the typed
    // character starts the text); a click or the space bar toggles a check box. BeforeEdit
    // comes first and may refuse; AfterEdit comes whenever the editor closes: Enter or leaving
    // the cell keeps the typed text, Escape keeps the old one.
    bool Editable() const { return editable_; }
    void setEditable(bool editable);
    // Opens the editor on the current cell, editable grid or not (BeforeEdit may refuse).
    void EditCell();
    bool Editing() const;
    // Inside AfterEdit: the editor was closed with Escape, the cell keeps its old text.
    bool EdicionCancelada() const { return edicionCancelada_; }
    // As in a spreadsheet: Enter ends an edit and moves one row down, Tab one column right,
    // Shift+Tab one column left; without an editor open the keys just move. Tab on the last
    // column (Shift+Tab on the first) passes the focus on, so the grid can still be left.
    bool SpreadsheetKeys() const { return teclasHoja_; }
    void setSpreadsheetKeys(bool activas);

    // ---- virtual mode ----
    // Data rows after the fixed ones computed by the callback; an empty callback ends it.
    void setVirtualRows(int filasDatos, ModeloRejilla::FuenteVirtual fuente);
    bool VirtualMode() const;

    // ---- for the painting helpers ----
    RejillaVentana* ventana() const { return ventana_; }
    AspectoCelda aspectoCelda(int fila, int col, bool seleccionada = false,
                              bool actual = false) const;
    int anchoPixeles(int col) const;
    int altoPixeles(int fila) const;

signals:
    void RowColChange();
    void SelChange();
    // The cell under the pointer (MouseRow, MouseCol) at a left click or double click.
    void Click(int fila, int col);
    void DblClick(int fila, int col);
    void MouseDown(Qt::MouseButton boton, int fila, int col);
    void MouseCellChange(int fila, int col);
    void BeforeEdit(int fila, int col, bool& cancelar);
    void AfterEdit(int fila, int col);
    // A click or the space bar toggled a check box (AfterEdit comes too).
    void CheckChange(int fila, int col);
    void BeforeAutoSize(int col, bool& cancelar);
    void AfterUserResize(int col);

protected:
    bool edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;
    void scrollTo(const QModelIndex& indice, ScrollHint pista = EnsureVisible) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void selectionChanged(const QItemSelection& elegidas, const QItemSelection& dejadas) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void conectaModelo();
    void aplicaGeometria();
    void aplicaAncho(int col);
    void aplicaAlto(int fila);
    void aplicaModoSeleccion();
    int altoPorDefectoPx() const;
    AspectoCelda aspectoBasico(int fila, int col) const;
    void combinaConVecinas(int fila, int col, AspectoCelda& aspecto) const;
    void colocaEsquina();
    void repinta();

    void cambiaSeleccion(CeldaRejilla actual, CeldaRejilla extremo, bool empujar = true);
    void empujaSeleccion(bool desplazar = false);
    void tiraDeSeleccion();
    void ajustaActual();
    CeldaRejilla primeraCeldaDatos() const;
    QItemSelection rangoVista(CeldaRejilla a, CeldaRejilla b) const;

    CeldaRejilla celdaEn(const QObject* origen, const QPoint& punto) const;
    int fijaEn(int posicion, bool filas) const;
    void actualizaRaton(CeldaRejilla celda);
    bool tieneMarca(CeldaRejilla celda) const;
    void alternaMarca(CeldaRejilla celda);
    void terminaEdicion(bool aceptar);
    bool eventoDeCabecera(const QObject* origen, QEvent* evento);
    int bordeDeColumna(int x) const;
    void anchoDeUsuario(int seccion, int pixeles);
    void ajustaPorUsuario(int col);
    bool mueveComoHoja(int filas, int columnas);
    bool teclaDeHoja(QKeyEvent* evento);

    int filasVisibles() const;
    void ajustaVentana(int desplazamiento);
    void barraVerticalMovida(int valor);
    void muestraFila(int fila);
    QModelIndex cursorVirtual(CursorAction accion, Qt::KeyboardModifiers modificadores);

    ModeloRejilla* modelo_;
    RejillaVentana* ventana_;
    RejillaDelegado* delegado_;
    RejillaCabecera* cabeceraH_;
    RejillaCabecera* cabeceraV_;
    RejillaEsquina* esquina_;

    CeldaRejilla actual_;
    CeldaRejilla extremo_;
    CeldaRejilla raton_;
    CeldaRejilla editando_;
    bool edicionCancelada_ = false;
    ModoSeleccion modoSeleccion_ = ModoSeleccion::Libre;
    Barras barras_ = Barras::Ambas;
    bool editable_ = false;
    bool sincronizando_ = false;
    bool ignorarBarra_ = false;
    bool redimensionable_ = false;
    bool teclasHoja_ = false;
    bool cierreInterno_ = false;
    FocusRect marcaActual_ = FocusRect::Light;
    QString formato_;
    int altoMinimoTwips_ = 0;
    QColor backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorSel_, foreColorSel_,
        gridColor_;
};
