// Rejilla, the lessons' grid: format strings, fixed cells in cell coordinates, per-cell looks
// through the model's roles, the generic sort, the edit events, the cell under the pointer,
// batched updates with drawing off, and the virtual mode for tens of millions of rows.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "widgets/ModeloRejilla.h"
#include "widgets/Rejilla.h"
#include "widgets/RejillaFormato.h"
#include "widgets/RejillaPintor.h"
#include "widgets/RejillaVentana.h"
#include "widgets/Twips.h"

namespace {

// GoogleTest builds a fresh fixture for each test, so no test sees the grid another one left. The
// helpers take cell coordinates, in which the fixed rows and columns count, and translate them
// where the view needs its own numbering, which starts after the fixed cells.
class RejillaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        rejilla.resize(480, 320);
        rejilla.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rejilla));
    }

    // `filas` and `cols` are totals that include the fixed ones: Prepara(60, 4, 1, 1) leaves 59
    // data rows. The totals go in first, so the rows and columns to be fixed already exist. Texts
    // inside the new size are kept, and a test that calls this twice relies on that.
    void Prepara(int filas, int cols, int fijasF, int fijasC) {
        rejilla.setCols(cols);
        rejilla.setRows(filas);
        rejilla.setFixedRows(fijasF);
        rejilla.setFixedCols(fijasC);
    }

    // Centre of a data cell in the viewport.
    QPoint Centro(int fila, int col) {
        // The view shows `ventana()`, not the whole model, so a cell number has to become an index
        // of that inner model before visualRect can place it. A cell with no index there fails
        // here, with its coordinates in the message, instead of sending the mouse to a meaningless
        // point.
        const QModelIndex indice = rejilla.ventana()->indiceDe(fila, col);
        EXPECT_TRUE(indice.isValid()) << fila << "," << col;
        return rejilla.visualRect(indice).center();
    }

    // Centre of a cell of the first fixed row, in the horizontal header.
    QPoint CentroCabecera(int col) {
        // The view numbers its columns from the first data column: with one fixed column, cell
        // column 1 is view column 0. The height used is that of row 0 alone, so the point stays in
        // the first fixed row when there are several.
        const int x = rejilla.columnViewportPosition(col - rejilla.FixedCols());
        return {x + rejilla.columnWidth(col - rejilla.FixedCols()) / 2, rejilla.altoPixeles(0) / 2};
    }

    // Focus for the keyboard, which the offscreen platform gives to an active window.
    void DaFoco() {
        rejilla.activateWindow();
        rejilla.setFocus();
        // A failed ASSERT only leaves this helper; the test that called it goes on and its key
        // presses then fail on their own.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&rejilla));
    }

    // Reads the full model in cell coordinates, not the view's, so fixed cells such as (0, 0) can
    // be asked for too.
    QVariant Dato(int fila, int col, int rol) {
        return rejilla.Modelo()->data(rejilla.Modelo()->index(fila, col), rol);
    }

    Rejilla rejilla;
};

// ---- format strings ----

struct CasoFormato {
    // The text is UTF-8 because of the accents and goes through fromUtf8. The two lists run in
    // parallel, one entry per column expected.
    const char* formato;
    QList<Qt::Alignment> alineaciones;
    QStringList titulos;
};

TEST(RejillaFormato, SeparaColumnasAlineacionesYTitulos) {
    // In these strings '|' separates columns and a leading '^', '>' or '<' centres, right-aligns
    // or left-aligns; with no mark the column is left-aligned. Blanks after a caption are not part
    // of it. The last column of "<Dirigido a|De|>" is a lone mark and still counts, with an empty
    // caption.
    const CasoFormato casos[] = {
        {"^n|>Fibonacci", {Qt::AlignHCenter, Qt::AlignRight}, {"n", "Fibonacci"}},
        {"^n               |>Fi(n)", {Qt::AlignHCenter, Qt::AlignRight}, {"n", "Fi(n)"}},
        {"<Dirigido a|De|>",
         {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight},
         {"Dirigido a", "De", ""}},
        {"^Erróneo|^Elemento      |^Inverso",
         {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter},
         {"Erróneo", "Elemento", "Inverso"}},
    };
    for (const CasoFormato& caso : casos) {
        const RejillaFormato f = RejillaFormato::Analiza(QString::fromUtf8(caso.formato));
        // Fatal on purpose: the loop below indexes `columnas` by the number of expected captions.
        ASSERT_EQ(f.columnas.size(), caso.titulos.size()) << caso.formato;
        for (int c = 0; c < caso.titulos.size(); ++c) {
            EXPECT_EQ(f.columnas[c].alineacion, caso.alineaciones[c]) << caso.formato << " " << c;
            EXPECT_EQ(f.columnas[c].titulo, caso.titulos[c]) << caso.formato << " " << c;
        }
        EXPECT_TRUE(f.filas.isEmpty());
    }
    // What follows ';' names the rows. Both halves begin with '|', so both lists begin with an
    // empty text, the one for the corner: three columns and three rows.
    const RejillaFormato conFilas = RejillaFormato::Analiza("|A|B;|uno|dos");
    EXPECT_EQ(conFilas.columnas.size(), 3);
    EXPECT_EQ(conFilas.filas, QStringList({"", "uno", "dos"}));
}

TEST_F(RejillaPrueba, ElFormatoFijaColumnasTitulosYAnchos) {
    // Starts with seven columns so that the format string is seen to shrink the grid to the two it
    // names.
    Prepara(5, 7, 1, 1);
    rejilla.setFormatString("^n               |>Fi(n)");
    EXPECT_EQ(rejilla.Cols(), 2);
    EXPECT_EQ(rejilla.TextMatrix(0, 0), "n");
    EXPECT_EQ(rejilla.TextMatrix(0, 1), "Fi(n)");
    EXPECT_EQ(rejilla.ColAlignment(1), Qt::AlignRight);
    // The header "n" centred, the numbers of column 1 right-aligned.
    EXPECT_EQ(Dato(0, 0, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    rejilla.setTextMatrix(2, 1, "texto");
    EXPECT_EQ(Dato(2, 1, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The blanks widen the column; every caption fits its column.
    const int conBlancos = rejilla.ColWidth(0);
    // The same captions without the blanks give the width to compare with; `conBlancos` had to be
    // read before this call replaced it.
    rejilla.setFormatString("^n|>Fi(n)");
    EXPECT_GT(conBlancos, rejilla.ColWidth(0));
    const QFontMetrics medidas(rejilla.font());
    // ColWidth answers in twips and the font metrics in pixels, hence the conversion. The bound is
    // a minimum, so padding round the text is allowed.
    EXPECT_GE(conBlancos, PixelesATwips(medidas.horizontalAdvance("n               ")));
    EXPECT_GE(rejilla.ColWidth(1), PixelesATwips(medidas.horizontalAdvance("Fi(n)")));

    rejilla.setFormatString("|A|B;|uno|dos");
    EXPECT_EQ(rejilla.Cols(), 3);
    // Row captions go down column 0 from row 0: "", "uno", "dos", so "dos" lands on row 2.
    EXPECT_EQ(rejilla.TextMatrix(2, 0), "dos");
    EXPECT_EQ(rejilla.TextMatrix(0, 2), "B");
}

// ---- fixed cells ----

TEST_F(RejillaPrueba, LasCeldasFijasSonCabecerasEnCoordenadasDeCelda) {
    Prepara(60, 4, 1, 1);
    rejilla.setTextMatrix(0, 1, "Fibonacci");
    rejilla.setTextMatrix(5, 0, "5");
    EXPECT_EQ(rejilla.TextMatrix(0, 1), "Fibonacci");
    // Writing to fixed cells does not move the current cell, which rests on the first data cell.
    EXPECT_EQ(rejilla.Row(), 1);
    EXPECT_EQ(rejilla.Col(), 1);

    ModeloRejilla* m = rejilla.Modelo();
    // One cell of each kind: the corner, the fixed row and the fixed column.
    for (auto [f, c] : {std::pair{0, 0}, {0, 2}, {7, 0}}) {
        const Qt::ItemFlags banderas = m->flags(m->index(f, c));
        EXPECT_FALSE(banderas & Qt::ItemIsSelectable) << f << "," << c;
        EXPECT_FALSE(banderas & Qt::ItemIsEditable) << f << "," << c;
    }
    EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(rejilla.ventana()->rowCount(), 59);  // the fixed row is the header's

    // Scrolled down, the header still holds row 0 and the data rows keep their numbers.
    rejilla.setTopRow(30);
    EXPECT_EQ(rejilla.TopRow(), 30);
    // The header is a widget of its own, so the mouse event goes to its viewport, yet the grid
    // must answer in cell coordinates: row 0 although row 30 is at the top.
    QTest::mouseMove(rejilla.horizontalHeader()->viewport(), CentroCabecera(1));
    EXPECT_EQ(rejilla.MouseRow(), 0);
    EXPECT_EQ(rejilla.MouseCol(), 1);
    QSignalSpy clics(&rejilla, &Rejilla::Click);
    QTest::mouseClick(rejilla.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      CentroCabecera(1));
    ASSERT_EQ(clics.count(), 1);
    EXPECT_EQ(clics[0][0].toInt(), 0);
    EXPECT_EQ(rejilla.Row(), 1);  // a header click selects nothing
    QTest::mouseClick(rejilla.viewport(), Qt::LeftButton, {}, Centro(30, 2));
    EXPECT_EQ(rejilla.Row(), 30);
    EXPECT_EQ(rejilla.Col(), 2);
}

// A screen reader hears the fixed cells as the headers of the cells they head: the texts of
// the fixed rows over a column, of the fixed columns beside a row, nothing
// for a grid without them; and a cell by its value.
TEST_F(RejillaPrueba, LasCeldasFijasSonLasCabecerasQueOyeUnLector) {
    Prepara(40, 5, 1, 1);
    const QStringList titulos = {"Iteración", "Dividendo", "Divisor", "Cociente", "Resto"};
    for (int c = 0; c < 5; ++c) rejilla.setTextMatrix(0, c, titulos[c]);
    // The labels run one behind the row numbers: row 1 is labelled "0" and row 2 "1". A mix-up
    // between cell rows and the reader's rows therefore shows in the checks below.
    for (int f = 1; f < 40; ++f) rejilla.setTextMatrix(f, 0, QString::number(f - 1));
    rejilla.setTextMatrix(2, 3, "2");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&rejilla);
    ASSERT_NE(iface, nullptr);
    QAccessibleTableInterface* tabla = iface->tableInterface();
    ASSERT_NE(tabla, nullptr);
    QStringList columnas;
    for (int c = 0; c < tabla->columnCount(); ++c) columnas << tabla->columnDescription(c);
    EXPECT_EQ(columnas, titulos.mid(1));
    EXPECT_EQ(tabla->rowDescription(1), "1");
    // The accessible table counts data cells only, so its cell (1, 2) is grid cell (2, 3): value
    // "2", under "Cociente" and beside the label "1".
    QAccessibleTableCellInterface* celda = tabla->cellAt(1, 2)->tableCellInterface();
    ASSERT_NE(celda, nullptr);
    // Qt makes the header cells it hands out anew on each call and leaves them to the caller.
    const QList<QAccessibleInterface*> deColumna = celda->columnHeaderCells();
    const QList<QAccessibleInterface*> deFila = celda->rowHeaderCells();
    ASSERT_EQ(deColumna.size(), 1);
    EXPECT_EQ(deColumna[0]->text(QAccessible::Name), "Cociente");
    ASSERT_EQ(deFila.size(), 1);
    EXPECT_EQ(deFila[0]->text(QAccessible::Name), "1");
    // Deletion works by identifier, so each interface is registered first to get one. The texts
    // must be read before this, since the pointers are dead afterwards.
    for (QAccessibleInterface* cabecera : deColumna + deFila)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cabecera));
    EXPECT_EQ(tabla->cellAt(1, 2)->text(QAccessible::Name), "2");

    // Two fixed rows head a column together.
    Prepara(40, 5, 2, 1);
    // "Divisor" is still in row 0 from before the grid was reshaped. The two texts over cell
    // column 2, the reader's column 1, are joined by a blank.
    rejilla.setTextMatrix(1, 2, "b");
    EXPECT_EQ(tabla->columnDescription(1), "Divisor b");

    Prepara(9, 1, 0, 0);
    EXPECT_EQ(tabla->columnDescription(0), QString());
    EXPECT_EQ(tabla->rowDescription(3), QString());
}

TEST_F(RejillaPrueba, CambiarElTamanoConservaLoQueQuedaDentro) {
    Prepara(5, 5, 1, 1);
    rejilla.setTextMatrix(2, 2, "dentro");
    rejilla.setTextMatrix(4, 4, "fuera");
    rejilla.setCellBackColor(4, 4, Qt::cyan);
    // Shrinking to 3 by 3 and growing back drops cell (4, 4) and creates it again. It must return
    // blank, with neither its old text nor its old colour, while (2, 2) keeps its own.
    rejilla.setRows(3);
    rejilla.setCols(3);
    rejilla.setRows(5);
    rejilla.setCols(5);
    EXPECT_EQ(rejilla.TextMatrix(2, 2), "dentro");
    EXPECT_EQ(rejilla.TextMatrix(4, 4), "");
    EXPECT_FALSE(rejilla.CellBackColor(4, 4).isValid());
    rejilla.setRows(1);  // fewer rows than fixed ones: only the header is left
    EXPECT_EQ(rejilla.FixedRows(), 1);
    EXPECT_EQ(rejilla.ventana()->rowCount(), 0);
    // The tabs split the text into cells from column 0 on, and the row is added at the end: with
    // only the header left, it becomes row 1.
    rejilla.AddItem("ana\tpepe\tHola");
    ASSERT_EQ(rejilla.Rows(), 2);
    EXPECT_EQ(rejilla.TextMatrix(1, 0), "ana");
    EXPECT_EQ(rejilla.TextMatrix(1, 2), "Hola");
    EXPECT_EQ(rejilla.ventana()->rowCount(), 1);
    rejilla.RemoveItem(1);
    EXPECT_EQ(rejilla.Rows(), 1);
}

TEST_F(RejillaPrueba, MedidasEnTwipsYAjusteAlContenido) {
    // No fixed columns here, so view columns and cell columns have the same numbers and ColWidth
    // can be compared directly with columnWidth.
    Prepara(4, 3, 1, 0);
    rejilla.setColWidth(1, 1500);
    EXPECT_EQ(rejilla.ColWidth(1), 1500);
    EXPECT_EQ(rejilla.columnWidth(1), TwipsAPixeles(1500));
    // -1 takes the set width away; column 0, never touched, shows what the default is.
    rejilla.setColWidth(1, -1);
    EXPECT_EQ(rejilla.columnWidth(1), rejilla.columnWidth(0));

    rejilla.setRowHeightMin(600);  // every row, the fixed one too
    for (int f = 0; f < 4; ++f) EXPECT_EQ(rejilla.RowHeight(f), 600) << f;
    // The vertical direction is named because horizontal and vertical resolution may differ. The
    // view's row 2 is cell row 3, which does not matter here since all the rows have the same
    // height.
    EXPECT_EQ(rejilla.rowHeight(2), TwipsAPixeles(600, Qt::Vertical));
    EXPECT_EQ(rejilla.horizontalHeader()->height(), TwipsAPixeles(600, Qt::Vertical));

    rejilla.setTextMatrix(2, 2, "1.000.000.000");
    rejilla.setCellFontBold(2, 2, true);
    rejilla.setTextMatrix(3, 2, "7");
    rejilla.AutoSize(2);
    // The widest text is bold, so it is measured in bold; the plain font would give a smaller
    // bound. The upper limit leaves at most 300 twips of padding, 20 pixels at 96 dots per inch.
    QFont negrita = rejilla.font();
    negrita.setBold(true);
    const int texto = PixelesATwips(QFontMetrics(negrita).horizontalAdvance("1.000.000.000"));
    EXPECT_GE(rejilla.ColWidth(2), texto);
    EXPECT_LT(rejilla.ColWidth(2), texto + 300);
}

TEST_F(RejillaPrueba, ElUsuarioAjustaUnaColumnaConDobleClicEnSuBorde) {
    Prepara(4, 3, 1, 1);
    rejilla.setTextMatrix(2, 1, "1.000.000.000.000");
    QSignalSpy dobles(&rejilla, &Rejilla::DblClick);
    QSignalSpy ajustes(&rejilla, &Rejilla::AfterUserResize);
    QWidget* zona = rejilla.horizontalHeader()->viewport();
    // The last pixel of the first data column, which is cell column 1, where the header has its
    // resize handle.
    const QPoint borde(rejilla.columnViewportPosition(0) + rejilla.columnWidth(0) - 1, 5);

    // Without the option the border is no handle: a double click there is one on a cell.
    QTest::mouseDClick(zona, Qt::LeftButton, {}, borde);
    EXPECT_EQ(rejilla.ColWidth(1), 960);
    EXPECT_EQ(dobles.count(), 1);

    rejilla.setAllowUserResizing(true);
    QTest::mouseDClick(zona, Qt::LeftButton, {}, borde);
    const int ajustado = rejilla.ColWidth(1);
    // A fit asked for by the program gives the reference width. It runs before `ajustes` is
    // counted, so the single signal expected there also shows that AutoSize is not reported as a
    // user's resize.
    rejilla.AutoSize(1);
    EXPECT_EQ(ajustado, rejilla.ColWidth(1));
    EXPECT_GT(ajustado, 960);
    EXPECT_EQ(dobles.count(), 1);
    ASSERT_EQ(ajustes.count(), 1);
    EXPECT_EQ(ajustes[0][0].toInt(), 1);
    // A program's own width is no resize by the user.
    rejilla.setColWidth(1, 2000);
    EXPECT_EQ(ajustes.count(), 1);
}

// ---- the look of a cell ----

TEST_F(RejillaPrueba, ElModeloInformaDelAspectoDeCadaCelda) {
    Prepara(4, 3, 1, 0);
    rejilla.setCellForeColor(1, 0, Qt::red);
    rejilla.setCellBackColor(1, 0, QColor(192, 255, 255));
    rejilla.setCellFontBold(1, 0, true);
    // A check mark has three states: marked, unmarked and none. A cell that was never given one
    // answers the role with an invalid value, as (1, 1) does below, and not with "unchecked".
    rejilla.setCellChecked(2, 0, MarcaCelda::Marcada);
    rejilla.setCellChecked(3, 0, MarcaCelda::Desmarcada);
    rejilla.setTextMatrix(1, 1, "-1.605");
    rejilla.setTextMatrix(1, 2, "Ana");

    EXPECT_EQ(Dato(1, 0, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(Dato(1, 0, Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 255, 255));
    EXPECT_TRUE(Dato(1, 0, ModeloRejilla::RolNegrita).toBool());
    EXPECT_TRUE(Dato(1, 0, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(Dato(2, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Dato(3, 0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(Dato(1, 1, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(Dato(2, 1, Qt::BackgroundRole).isValid());
    EXPECT_TRUE(Dato(0, 1, ModeloRejilla::RolFija).toBool());

    // The role also carries vertical bits; the mask leaves the horizontal part to compare.
    const auto horizontal = [&](int f, int c) {
        return Dato(f, c, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(horizontal(1, 1), Qt::AlignRight);  // a number, in es_ES
    EXPECT_EQ(horizontal(1, 2), Qt::AlignLeft);
    // Alignment is settled from the general to the particular: the kind of content first, then the
    // column's setting over it, then the cell's own over both. Cell (1, 2) goes through left,
    // centre and right.
    rejilla.setColAlignment(2, Qt::AlignHCenter);
    EXPECT_EQ(horizontal(1, 2), Qt::AlignHCenter);
    rejilla.setCellAlignment(1, 2, Qt::AlignRight);
    EXPECT_EQ(horizontal(1, 2), Qt::AlignRight);
}

// Texts wider than their cell are cut by its edge, or end in "…" in a grid that asks so.
TEST_F(RejillaPrueba, UnTextoMasAnchoQueSuCeldaTerminaEnPuntosSiLaRejillaLoPide) {
    Prepara(2, 1, 1, 0);
    const QString largo = QStringLiteral("Un asunto mucho más largo que su columna");
    rejilla.setTextMatrix(1, 0, largo);
    rejilla.setColWidth(0, 1200);
    // The real size of the cell, moved to the origin, so that the image holds exactly one cell.
    const QRect celda(0, 0, rejilla.anchoPixeles(0), rejilla.altoPixeles(1));
    const auto pinta = [&](AspectoCelda aspecto) {
        QImage imagen(celda.size(), QImage::Format_ARGB32);
        imagen.fill(Qt::white);
        QPainter pintor(&imagen);
        RejillaPintor::Pinta(pintor, celda, aspecto, &rejilla);
        return imagen;
    };
    // Taken before the elide mode changes, so it keeps the plain cut look and serves as the base
    // for the expected one.
    const AspectoCelda cortado = rejilla.aspectoCelda(1, 0);
    EXPECT_EQ(cortado.recorte, Qt::ElideNone);
    rejilla.setTextElideMode(Qt::ElideRight);
    const AspectoCelda conPuntos = rejilla.aspectoCelda(1, 0);
    AspectoCelda esperado = cortado;
    // The room for the text is the cell less both margins and one more pixel, the same sum the
    // painter's own text rectangle has to come to for the pictures to match.
    esperado.texto =
        QFontMetrics(esperado.fuente)
            .elidedText(largo, Qt::ElideRight, celda.width() - 2 * RejillaPintor::Margen - 1);
    // Without the dots the text would have fitted, and equal pictures would prove nothing.
    ASSERT_TRUE(esperado.texto.endsWith(QStringLiteral("…")));
    EXPECT_EQ(pinta(conPuntos), pinta(esperado));
    EXPECT_NE(pinta(cortado), pinta(esperado));
    // Header cells keep their whole text.
    EXPECT_EQ(rejilla.aspectoCelda(0, 0).recorte, Qt::ElideNone);
}

// ---- sorting ----

struct CasoOrden {
    QStringList antes;
    Rejilla::Orden orden;
    QStringList despues;
};

TEST_F(RejillaPrueba, OrdenGenericoNumerosPorValorYTextoComoTexto) {
    const auto A = Rejilla::Orden::GenericoAscendente;
    const auto D = Rejilla::Orden::GenericoDescendente;
    // Numbers are read in Spanish form, "." grouping and "," decimal, so "-1,5" comes before
    // "-1,25". Numbers precede texts. "0" and "-0" have the same value and stay in the order they
    // came in.
    const CasoOrden casos[] = {
        // As texts, "12.000" would come before "9.999".
        {{"12.000", "9.999", "1.605", "585", "-3", "2"},
         A,
         {"-3", "2", "585", "1.605", "9.999", "12.000"}},
        {{"12.000", "9.999", "1.605", "585", "-3", "2"},
         D,
         {"12.000", "9.999", "1.605", "585", "2", "-3"}},
        {{"beta", "10", "Alfa", "9", "gamma"}, A, {"9", "10", "Alfa", "beta", "gamma"}},
        {{"-1,5", "-1,25", "0", "+0,5", "-0"}, A, {"-1,5", "-1,25", "0", "-0", "+0,5"}},
        // Beyond double precision: the last digit decides.
        {{"123456789012345678901234567891", "123456789012345678901234567890", "1E29"},
         A,
         {"1E29", "123456789012345678901234567890", "123456789012345678901234567891"}},
    };
    for (const CasoOrden& caso : casos) {
        // One row more than the texts, for the header; the sort is given rows 1 to the last and
        // must leave row 0 alone.
        Prepara(int(caso.antes.size()) + 1, 1, 1, 0);
        rejilla.setTextMatrix(0, 0, "cabecera");
        for (int i = 0; i < caso.antes.size(); ++i) rejilla.setTextMatrix(i + 1, 0, caso.antes[i]);
        rejilla.Sort(caso.orden, 1, rejilla.Rows() - 1, 0, 0);
        QStringList obtenido;
        for (int f = 1; f < rejilla.Rows(); ++f) obtenido << rejilla.TextMatrix(f, 0);
        EXPECT_EQ(obtenido, caso.despues) << caso.antes.join(' ').toStdString();
        EXPECT_EQ(rejilla.TextMatrix(0, 0), "cabecera");
    }
}

TEST_F(RejillaPrueba, OrdenarMueveFilasEnterasPorVariasColumnas) {
    Prepara(5, 3, 1, 0);
    const QStringList filas[] = {
        {"pepe", "ana", "b"}, {"ana", "luis", "x"}, {"pepe", "ana", "a"}, {"ana", "eva", "y"}};
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 3; ++c) rejilla.setTextMatrix(f + 1, c, filas[f][c]);
    rejilla.setCellBackColor(2, 0, Qt::cyan);  // on "ana luis x"
    // Columns 0 to 2 are compared in turn: the two "pepe ana" rows tie on the first two and the
    // third puts "a" before "b". "ana luis x" ends on row 2, and its colour must be there and not
    // on row 1, which now holds "ana eva y".
    rejilla.Sort(Rejilla::Orden::GenericoAscendente, 1, 4, 0, 2);
    QStringList obtenido;
    for (int f = 1; f < 5; ++f)
        obtenido << rejilla.TextMatrix(f, 0) + " " + rejilla.TextMatrix(f, 1) + " " +
                        rejilla.TextMatrix(f, 2);
    EXPECT_EQ(obtenido, QStringList({"ana eva y", "ana luis x", "pepe ana a", "pepe ana b"}));
    EXPECT_EQ(rejilla.CellBackColor(2, 0), QColor(Qt::cyan));
    EXPECT_FALSE(rejilla.CellBackColor(1, 0).isValid());
}

// ---- editing ----

class RejillaEditable : public RejillaPrueba {
protected:
    // The base comes first because the grid must be shown before it can take the focus. Cell (1,
    // 1) is selected before that, so the first key of a test goes to it. The connection is made
    // last, and `despues` holds only what the test itself causes.
    void SetUp() override {
        RejillaPrueba::SetUp();
        Prepara(4, 3, 1, 1);
        rejilla.setEditable(true);
        rejilla.setTextMatrix(1, 1, "antes");
        rejilla.Select(1, 1);
        DaFoco();
        QObject::connect(&rejilla, &Rejilla::AfterEdit, [this](int f, int c) {
            // The text is read from the grid while the signal is being delivered, which proves
            // that the new value was already stored.
            despues << QString("%1,%2=%3").arg(f).arg(c).arg(rejilla.TextMatrix(f, c));
        });
    }

    void Teclea(const QString& texto) {
        QWidget* foco = QApplication::focusWidget();
        // The focused widget must be the editor; otherwise the keys would reach the grid and open
        // an edit by themselves.
        ASSERT_NE(qobject_cast<QLineEdit*>(foco), nullptr) << "no editor open";
        QTest::keyClicks(foco, texto);
    }
    // Looks the focus up at each press, because it passes from the grid to the editor and back.
    void Pulsa(Qt::Key tecla) { QTest::keyClick(QApplication::focusWidget(), tecla); }

    QStringList despues;
};

TEST_F(RejillaEditable, UnCaracterEmpiezaLaEdicionYEnterLaTermina) {
    // The character that opens the editor is also its first one and replaces the old text: "7" and
    // then "3" give "73", with nothing left of "antes".
    QTest::keyClick(&rejilla, '7');
    ASSERT_TRUE(rejilla.Editing());
    Teclea("3");
    Pulsa(Qt::Key_Return);
    EXPECT_FALSE(rejilla.Editing());
    EXPECT_EQ(despues, QStringList({"1,1=73"}));
}

TEST_F(RejillaEditable, EscapeDejaElTextoComoEstaba) {
    QTest::keyClick(&rejilla, Qt::Key_F2);
    ASSERT_TRUE(rejilla.Editing());
    Teclea("xyz");
    Pulsa(Qt::Key_Escape);
    EXPECT_FALSE(rejilla.Editing());
    EXPECT_EQ(rejilla.TextMatrix(1, 1), "antes");
    // The editor closed, so the after-edit event still comes, with the old text.
    EXPECT_EQ(despues, QStringList({"1,1=antes"}));
}

TEST_F(RejillaEditable, AntesDeEditarPuedeNegarseOCambiarElTexto) {
    // `cancelar` is a reference, so the handler's answer reaches the grid before it decides
    // whether to open the editor.
    QObject::connect(&rejilla, &Rejilla::BeforeEdit, [this](int f, int c, bool& cancelar) {
        if (f == 1 && c == 1)
            rejilla.setTextMatrix(f, c, "1000+24");  // the expression typed last time
        else
            cancelar = true;
    });
    // Three ways to start an edit, by double click, by a typed character and by the program, and
    // the handler must stop all of them. None may leave an entry in `despues`, which the last
    // check of this test confirms.
    rejilla.Select(2, 2);
    QTest::mouseDClick(rejilla.viewport(), Qt::LeftButton, {}, Centro(2, 2));
    QTest::keyClick(&rejilla, '9');
    rejilla.EditCell();
    EXPECT_FALSE(rejilla.Editing());
    EXPECT_EQ(rejilla.TextMatrix(2, 2), "");

    rejilla.Select(1, 1);
    rejilla.EditCell();
    ASSERT_TRUE(rejilla.Editing());
    // The editor takes its text after the handler has run, so it shows the expression and not
    // "antes".
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), "1000+24");
    // Puts the cursor at the end and drops any selection, so "+1" is added and does not replace
    // the text.
    Pulsa(Qt::Key_End);
    Teclea("+1");
    Pulsa(Qt::Key_Enter);
    EXPECT_EQ(despues, QStringList({"1,1=1000+24+1"}));
}

TEST_F(RejillaEditable, UnClicAlternaLaCasillaSiLaRejillaEsEditable) {
    rejilla.setCellChecked(2, 1, MarcaCelda::Desmarcada);
    QSignalSpy marcas(&rejilla, &Rejilla::CheckChange);
    QTest::mouseClick(rejilla.viewport(), Qt::LeftButton, {}, Centro(2, 1));
    EXPECT_EQ(rejilla.CellChecked(2, 1), MarcaCelda::Marcada);
    EXPECT_EQ(marcas.count(), 1);
    // Toggling a box counts as an edit, so the after-edit signal comes as well; the cell has no
    // text, hence nothing after '='.
    EXPECT_EQ(despues, QStringList({"2,1="}));
    // The click made the box's cell the current one. There the space bar toggles the mark back and
    // does not open an editor as other characters do.
    QTest::keyClick(&rejilla, Qt::Key_Space);
    EXPECT_EQ(rejilla.CellChecked(2, 1), MarcaCelda::Desmarcada);
    EXPECT_FALSE(rejilla.Editing());

    rejilla.setEditable(false);
    QTest::mouseClick(rejilla.viewport(), Qt::LeftButton, {}, Centro(2, 1));
    EXPECT_EQ(rejilla.CellChecked(2, 1), MarcaCelda::Desmarcada);
}

// ---- the cell under the pointer ----

TEST_F(RejillaPrueba, LaCeldaBajoElPunteroYSuSenal) {
    Prepara(4, 2, 0, 0);
    QSignalSpy cambios(&rejilla, &Rejilla::MouseCellChange);
    QTest::mouseMove(rejilla.viewport(), Centro(2, 1));
    EXPECT_EQ(rejilla.MouseRow(), 2);
    EXPECT_EQ(rejilla.MouseCol(), 1);
    ASSERT_FALSE(cambios.isEmpty());
    EXPECT_EQ(cambios.last()[0].toInt(), 2);
    // How many signals the first move takes is left open; only the absence of further ones is
    // checked.
    const int antes = int(cambios.count());
    QTest::mouseMove(rejilla.viewport(), Centro(2, 1) + QPoint(2, 1));
    EXPECT_EQ(cambios.count(), antes);  // same cell, no signal

    // Below the last row there is no row, but the column is still known.
    const QPoint debajo(Centro(3, 0).x(),
                        rejilla.visualRect(rejilla.ventana()->indiceDe(3, 0)).bottom() + 20);
    QTest::mouseMove(rejilla.viewport(), debajo);
    EXPECT_EQ(rejilla.MouseRow(), -1);
    EXPECT_EQ(rejilla.MouseCol(), 0);
    QSignalSpy clics(&rejilla, &Rejilla::Click);
    QTest::mouseClick(rejilla.viewport(), Qt::LeftButton, {}, debajo);
    ASSERT_EQ(clics.count(), 1);
    // A click below the rows is still announced, with -1 as its row, so handlers must be ready for
    // it.
    EXPECT_EQ(clics[0][0].toInt(), -1);
}

// ---- drawing off ----

TEST_F(RejillaPrueba, ConElDibujoApagadoLosCambiosLleganEnUnSoloReinicio) {
    Prepara(1001, 10, 1, 0);
    rejilla.setColWidth(3, 2000);
    QSignalSpy reinicios(rejilla.Modelo(), &QAbstractItemModel::modelReset);
    QSignalSpy cambios(rejilla.Modelo(), &QAbstractItemModel::dataChanged);
    rejilla.setRedraw(false);
    // Ten thousand writes that must not reach the view one by one: none while drawing is off, then
    // a single reset and no dataChanged at all.
    for (int f = 1; f <= 1000; ++f)
        for (int c = 0; c < 10; ++c) rejilla.setTextMatrix(f, c, QString::number(f * 10 + c));
    EXPECT_EQ(reinicios.count(), 0);
    rejilla.setRedraw(true);
    EXPECT_EQ(reinicios.count(), 1);
    EXPECT_EQ(cambios.count(), 0);
    // View row 999 is cell row 1000, below the fixed row: 1000 * 10 + 9 = 10009.
    EXPECT_EQ(rejilla.ventana()->data(rejilla.ventana()->index(999, 9)).toString(), "10009");
    EXPECT_EQ(rejilla.columnWidth(3), TwipsAPixeles(2000));  // widths survive the reset

    // Rows added meanwhile are part of the same single reset.
    QSignalSpy filas(rejilla.Modelo(), &QAbstractItemModel::rowsInserted);
    rejilla.setRedraw(false);
    rejilla.setRows(1201);
    rejilla.setTextMatrix(1200, 0, "fin");
    rejilla.setRedraw(true);
    // The spy was not cleared, so 2 means one more reset.
    EXPECT_EQ(reinicios.count(), 2);
    EXPECT_EQ(filas.count(), 0);
    EXPECT_EQ(rejilla.ventana()->rowCount(), 1200);
    EXPECT_EQ(rejilla.ventana()->data(rejilla.ventana()->index(1199, 0)).toString(), "fin");
}

// ---- virtual mode ----

TEST_F(RejillaPrueba, ModoVirtualConVeintiseisMillonesDeFilas) {
    constexpr int filas = 26'274'392;
    rejilla.setCols(4);
    // The cells are computed when asked for, not stored. The value tells where it came from: the
    // last row is 26274391, and times 4 plus 3 that is 105097567.
    rejilla.setVirtualRows(filas, [](int f, int c) { return QString::number(qint64(f) * 4 + c); });
    ASSERT_TRUE(rejilla.VirtualMode());
    EXPECT_EQ(rejilla.Rows(), filas);
    EXPECT_EQ(rejilla.Modelo()->rowCount(), filas);
    EXPECT_EQ(rejilla.TextMatrix(filas - 1, 3), "105097567");
    // The view holds a screenful, not a record per row.
    EXPECT_LT(rejilla.verticalHeader()->count(), 100);
    // The bar counts rows, and its maximum leaves the last page ending on the last row.
    EXPECT_EQ(rejilla.verticalScrollBar()->maximum(),
              filas - rejilla.verticalScrollBar()->pageStep());

    rejilla.verticalScrollBar()->setValue(13'000'000);  // a drag of the thumb
    EXPECT_EQ(rejilla.TopRow(), 13'000'000);
    // Row 0 of the inner model is now the top row: 13000000 * 4 + 1 = 52000001.
    EXPECT_EQ(rejilla.ventana()->data(rejilla.ventana()->index(0, 1)).toString(), "52000001");

    DaFoco();
    QTest::keyClick(&rejilla, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(rejilla.Row(), filas - 1);
    EXPECT_EQ(rejilla.Col(), 3);
    EXPECT_EQ(rejilla.currentIndex().data().toString(), "105097567");
    EXPECT_GT(rejilla.TopRow() + rejilla.verticalScrollBar()->pageStep(), filas - 1);
    QTest::keyClick(&rejilla, Qt::Key_Up);
    EXPECT_EQ(rejilla.Row(), filas - 2);
    QTest::keyClick(&rejilla, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(rejilla.Row(), 0);
    EXPECT_EQ(rejilla.TopRow(), 0);

    QTest::mouseClick(rejilla.viewport(), Qt::LeftButton, {}, Centro(2, 2));
    EXPECT_EQ(rejilla.Row(), 2);
    // Dragging until the current row is the partly shown last one leaves the bar where it is.
    rejilla.Select(500, 0);
    const int visibles = rejilla.verticalScrollBar()->pageStep();
    // If ten whole rows fit, the top becomes 490, rows 490 to 499 are whole and 500 is the one cut
    // by the lower edge. Keeping it current must not scroll the grid to show it in full.
    rejilla.verticalScrollBar()->setValue(500 - visibles);
    EXPECT_EQ(rejilla.TopRow(), 500 - visibles);
    EXPECT_EQ(rejilla.Row(), 500);
    // Cells of a grid with stored texts carry the editable flag in the model even before
    // setEditable; those of a virtual grid do not.
    EXPECT_EQ(rejilla.Modelo()->flags(rejilla.Modelo()->index(2, 2)) & Qt::ItemIsEditable, 0);
}

}  // namespace

namespace {

// A number far longer than its cell is drawn cut to what shows: the same picture as the whole
// text, for each alignment, at a small part of the cost.
TEST(RejillaPintorTest, UnNumeroLarguisimoSeVeIgualQueEntero) {
    QWidget widget;
    QString numero;
    // The digits start 0, 7, 4, 1; the i / 13 term shifts the pattern every thirteen places, so it
    // does not simply repeat every ten digits and a stretch taken from the wrong place would look
    // different.
    for (int i = 0; i < 30000; ++i) numero += QChar(u'0' + (i * 7 + i / 13) % 10);
    for (Qt::Alignment alineacion : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
        SCOPED_TRACE(int(alineacion));
        AspectoCelda aspecto;
        aspecto.texto = numero;
        aspecto.fuente = widget.font();
        aspecto.colorTexto = Qt::black;
        aspecto.colorFondo = Qt::white;
        aspecto.colorLinea = Qt::gray;
        aspecto.alineacion = alineacion | Qt::AlignVCenter;
        const QRect celda(0, 0, 240, 24);
        QImage cortado(celda.size(), QImage::Format_ARGB32), entero = cortado;
        {
            QPainter p(&cortado);
            RejillaPintor::Pinta(p, celda, aspecto, &widget);
        }
        {
            // What drawing the whole text gives.
            aspecto.texto.clear();
            // With the text emptied the painter gives only the background and lines; the whole
            // number is then drawn over them by Qt itself, in the same font, colour and rectangle.
            // The inner block ends the painter before the image is compared.
            QPainter p(&entero);
            RejillaPintor::Pinta(p, celda, aspecto, &widget);
            p.setClipRect(celda);
            p.setFont(aspecto.fuente);
            p.setPen(aspecto.colorTexto);
            p.drawText(celda.adjusted(RejillaPintor::Margen, 1, -RejillaPintor::Margen - 1, -1),
                       int(aspecto.alineacion) | Qt::TextSingleLine, numero);
        }
        // Compared pixel by pixel, so a cut that moved the visible digits by even one pixel would
        // fail.
        EXPECT_EQ(cortado, entero);
    }
}

}  // namespace
