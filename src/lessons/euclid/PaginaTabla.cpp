/*
 * Lets the student edit the dividend and divisor in row 1 and fills the rows below with the steps
 * of Euclid's algorithm. A left click opens the editor; when the edit ends, the window reads the
 * typed expression, its value goes into the cell, and both cells are read again to rebuild the
 * table and the result line. For the two editable cells textoCelda_ keeps the expression last
 * typed and valorMostrado_ the value shown before the edit. The flag restosReducidos_ selects the
 * variant, and with it the bound on the numbers and the columns that are filled.
 */
#include "lessons/euclid/PaginaTabla.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "lessons/euclid/LecturaNumero.h"
#include "shell/Accesibilidad.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

const QStringList kCabeceras = {QStringLiteral("Iteración"), QStringLiteral("Dividendo"),
                                QStringLiteral("Divisor"),   QStringLiteral("Cociente"),
                                QStringLiteral("Resto"),     QStringLiteral("Coef. 1"),
                                QStringLiteral("Coef. 2")};

// Same order as kCabeceras. Dividend and divisor are columns 1 and 2, and the arrays of two texts
// are indexed by the column minus 1, so moving them would break those indexes too.
enum Columna { kIteracion, kDividendo, kDivisor, kCociente, kResto, kCoef1, kCoef2 };

QColor ColorResaltado() {
    return QApplication::palette().color(QPalette::ToolTipBase);
}

}  // namespace

PaginaTabla::PaginaTabla(VentanaLeccion& ventana, QWidget* parent)
    : QWidget(parent), ventana_(ventana) {
    CreaControles();
    Disponer();
    Conecta();
    PreparaCabecera();
    ventana_.DeclaraOrden(this, {FlexEuclides});
}

void PaginaTabla::CreaControles() {
    FlexEuclides = new Rejilla(this);
    FlexEuclides->setObjectName(QStringLiteral("FlexEuclides"));
    FlexEuclides->setAccessibleName(QStringLiteral("Tabla del algoritmo de Euclides"));
    lblExtEuclides = new QLabel(this);
    lblExtEuclides->setObjectName(QStringLiteral("lblExtEuclides"));
    Accesibilidad::NombraResultado(lblExtEuclides, QStringLiteral("Resultado"));
    QFont letra(QStringLiteral("Times New Roman"));
    letra.setPointSize(16);
    lblExtEuclides->setFont(letra);
    lblExtEuclides->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void PaginaTabla::Disponer() {
    auto* capa = new QVBoxLayout(this);
    const int margen = TwipsAPixeles(50);
    capa->setContentsMargins(margen, margen, margen, margen);
    capa->setSpacing(margen);
    capa->addWidget(FlexEuclides, 1);
    capa->addWidget(lblExtEuclides);
}

void PaginaTabla::Conecta() {
    connect(FlexEuclides, &Rejilla::MouseDown, this, &PaginaTabla::AlPulsar);
    connect(FlexEuclides, &Rejilla::BeforeEdit, this, &PaginaTabla::AntesDeEditar);
    connect(FlexEuclides, &Rejilla::AfterEdit, this, &PaginaTabla::DespuesDeEditar);
    FlexEuclides->installEventFilter(this);
}

void PaginaTabla::PreparaCabecera() {
    QStringList formato;
    for (const QString& cabecera : kCabeceras) formato << QStringLiteral(">") + cabecera;
    FlexEuclides->setFormatString(formato.join(u'|'));
    // Row 0 is the header and row 1 the data row, the one that takes the student's two numbers.
    // Rows for divisions are added below it when needed.
    FlexEuclides->setRows(2);
    FlexEuclides->setFixedRows(1);
    FlexEuclides->setFixedCols(1);
    FlexEuclides->setEditable(true);
    FlexEuclides->setBackColorSel(ColorResaltado());
    FlexEuclides->setForeColorSel(QApplication::palette().color(QPalette::ToolTipText));
    for (int c = 0; c < kCabeceras.size(); ++c) FlexEuclides->setTextMatrix(0, c, kCabeceras[c]);
}

// Gives the expression as typed, not the value in the cell; columns other than the dividend and
// the divisor have none.
QString PaginaTabla::TextoCelda(int columna) const {
    return columna == 1 || columna == 2 ? textoCelda_[columna - 1] : QString();
}

bool PaginaTabla::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == FlexEuclides && evento->type() == QEvent::Resize)
        AjustaColumnas(static_cast<QResizeEvent*>(evento)->size().width());
    return QWidget::eventFilter(objeto, evento);
}

void PaginaTabla::AjustaColumnas(int pixeles) {
    const int ancho = PixelesATwips(pixeles);
    const int columnas = FlexEuclides->Cols();
    // Equal shares in twips, each 45 less so that the total stays under the grid's width: 7000
    // twips over seven columns gives 955 each.
    for (int c = 0; c < columnas; ++c) FlexEuclides->setColWidth(c, ancho / columnas - 45);
}

void PaginaTabla::AlPulsar(Qt::MouseButton boton, int fila, int columna) {
    // Leaves out the header row and clicks beyond the columns. Which of the remaining cells may be
    // edited is decided in AntesDeEditar.
    if (boton != Qt::LeftButton || fila < FlexEuclides->FixedRows() || columna < 0) return;
    if (FlexEuclides->Row() != fila) FlexEuclides->setRow(fila);
    if (FlexEuclides->Col() != columna) FlexEuclides->setCol(columna);
    // After the press has been handled, so that the view does not close the new editor.
    QTimer::singleShot(0, FlexEuclides, [this] {
        // The editor may have been opened by other means before the timer fires. With the grid as
        // context, the call is dropped if the grid is destroyed first.
        if (!FlexEuclides->Editing()) FlexEuclides->EditCell();
    });
}

void PaginaTabla::AntesDeEditar(int fila, int columna, bool& cancelar) {
    // Edits are refused outside the dividend and divisor of row 1; the other cells hold computed
    // results.
    cancelar = fila != 1 || (columna != kDividendo && columna != kDivisor);
    if (cancelar) return;
    // Must be saved before the expression overwrites the cell. If 2+3 was typed and 5 is shown,
    // the editor opens with 2+3 while 5 is kept here, to be put back on Escape or while the new
    // text is read.
    valorMostrado_[columna - 1] = FlexEuclides->TextMatrix(fila, columna);
    // The student edits the expression typed last time, not its value.
    const QString& anterior = textoCelda_[columna - 1];
    if (!anterior.isEmpty()) FlexEuclides->setTextMatrix(fila, columna, anterior);
}

void PaginaTabla::DespuesDeEditar(int fila, int columna) {
    if (fila != 1 || (columna != kDividendo && columna != kDivisor)) return;
    if (FlexEuclides->EdicionCancelada()) {
        // Escape is no edit: the value comes back, nothing is recomputed.
        FlexEuclides->setTextMatrix(fila, columna, valorMostrado_[columna - 1]);
        return;
    }
    const QString texto = FlexEuclides->TextMatrix(fila, columna);
    // Stored before the reading starts, so that even after a stopped reading the next edit offers
    // this text. An edit ended with Escape has already returned and leaves the earlier expression
    // in place.
    textoCelda_[columna - 1] = texto;
    // The cell may hold Fi() of a large number: while it is read, the cell keeps its value (a
    // stopped reading leaves it so) and the grid is off.
    FlexEuclides->setTextMatrix(fila, columna, valorMostrado_[columna - 1]);
    // Fixed for this reading and captured by the callback, so the value is checked against the
    // bound it was read with even if the variant changes meanwhile.
    const double cota = TablaEuclides::Cota(restosReducidos_);
    ventana_.Lee(
        LecturaDeNumero(texto, cota),
        [this, fila, columna, cota](const QString& valor) {
            // The cell receives the value, or 0 when the text does not evaluate or exceeds the
            // bound; the recalculation then stops at that zero.
            FlexEuclides->setTextMatrix(fila, columna,
                                        TablaEuclides::Texto(NumeroDeValor(valor, cota)));
            CalculaTabla();
        },
        VentanaLeccion::Parada{this});
}

void PaginaTabla::CalculaTabla() {
    // The two cells hold numbers the page wrote: they are read at once, each against the
    // bound of the variant in use now.
    const double cota = TablaEuclides::Cota(restosReducidos_);
    ventana_.Lee({LecturaDeNumero(FlexEuclides->TextMatrix(1, kDividendo), cota),
                  LecturaDeNumero(FlexEuclides->TextMatrix(1, kDivisor), cota)},
                 [this, cota](const QStringList& valores) {
                     // The values follow the order of the request: dividend first, divisor second.
                     // The overload taking numbers does the rest.
                     CalculaTabla(NumeroDeValor(valores.value(0), cota),
                                  NumeroDeValor(valores.value(1), cota));
                 });
}

void PaginaTabla::CalculaTabla(Moneda a0, Moneda b0) {
    // With either number at zero nothing is touched: the rows and the result of the last
    // calculation stay as they were.
    if (a0 == Moneda() || b0 == Moneda()) return;
    const auto divisiones = TablaEuclides::Divisiones(a0, b0, restosReducidos_);
    FlexEuclides->setRedraw(false);
    // Cuts the table back to the header and the data row, so a shorter run leaves no rows of a
    // longer one behind.
    FlexEuclides->setRows(2);
    // The starting remainder is the size of b, without its sign, since the steps work on
    // magnitudes.
    EscribeFilaInicial(b0.Abs());
    for (const auto& d : divisiones) EscribeDivision(d);
    FlexEuclides->setRedraw(true);
    EscribeResultado(divisiones, a0, b0);
}

void PaginaTabla::EscribeFilaInicial(Moneda b) {
    FlexEuclides->setTextMatrix(1, kIteracion, QStringLiteral("0"));
    FlexEuclides->setTextMatrix(1, kResto, TablaEuclides::Texto(b));
    // The standard variant starts from b = 0·a + 1·b, hence the coefficients 0 and 1. The other
    // variant writes empty texts here, to clear what an earlier standard run left in this row.
    const bool estandar = !restosReducidos_;
    FlexEuclides->setTextMatrix(1, kCociente, estandar ? QStringLiteral("0") : QString());
    FlexEuclides->setTextMatrix(1, kCoef1, estandar ? QStringLiteral("0") : QString());
    FlexEuclides->setTextMatrix(1, kCoef2, estandar ? QStringLiteral("1") : QString());
}

void PaginaTabla::EscribeDivision(const TablaEuclides::Division& d) {
    // Row 1 is iteration 0, so division i goes into row i + 1. The grid grows by a row whenever
    // the division does not fit yet.
    const int fila = d.iteracion + 1;
    if (FlexEuclides->Rows() < fila + 1) FlexEuclides->setRows(fila + 1);
    FlexEuclides->setTextMatrix(fila, kIteracion, QString::number(d.iteracion));
    FlexEuclides->setTextMatrix(fila, kDividendo, TablaEuclides::Texto(d.dividendo));
    FlexEuclides->setTextMatrix(fila, kDivisor, TablaEuclides::Texto(d.divisor));
    FlexEuclides->setTextMatrix(fila, kResto, TablaEuclides::Texto(d.resto));
    // Quotient and coefficients are shown for the standard variant alone, as in the initial row.
    if (restosReducidos_) return;
    FlexEuclides->setTextMatrix(fila, kCociente, TablaEuclides::Texto(d.cociente));
    FlexEuclides->setTextMatrix(fila, kCoef1, TablaEuclides::Texto(d.coef1));
    FlexEuclides->setTextMatrix(fila, kCoef2, TablaEuclides::Texto(d.coef2));
}

// Selecting also moves the current cell, so after several calls the last cell highlighted is the
// one left selected.
void PaginaTabla::Resalta(int fila, int columna) {
    FlexEuclides->Select(fila, columna);
    FlexEuclides->setCellBackColor(fila, columna, ColorResaltado());
}

void PaginaTabla::EscribeResultado(const std::vector<TablaEuclides::Division>& divisiones,
                                   Moneda a0, Moneda b0) {
    // Row K holds the last non-zero remainder, the gcd (row 1, the divisor, after one division).
    const int k = int(divisiones.size());
    // Needs the rows already written and at least one division. In the standard variant 5 and 3
    // give the remainders 3, 2, 1, 0 in rows 1 to 4; there are three divisions, and row 3 holds
    // the gcd 1.
    Resalta(k, kResto);
    const TablaEuclides::Bezout bezout = TablaEuclides::Resultado(divisiones);
    if (restosReducidos_) {
        lblExtEuclides->setText(QStringLiteral("El MCD es ") + TablaEuclides::Texto(bezout.mcd));
        return;
    }
    // The numbers typed and the two coefficients beside the gcd are the terms of the identity
    // written below the table.
    const std::pair<int, int> celdas[] = {{1, kDividendo}, {1, kDivisor}, {k, kCoef1}, {k, kCoef2}};
    for (auto [fila, columna] : celdas) Resalta(fila, columna);
    // The coefficients belong to the magnitudes, so a negative number passes its sign to its
    // coefficient. For -5 and 3 the steps give (-1)·5 + 2·3 = 1; turning the first coefficient to
    // 1 yields 1·(-5) + 2·3 = 1.
    const int s1 = a0 < Moneda() ? -1 : 1;
    const int s2 = b0 < Moneda() ? -1 : 1;
    lblExtEuclides->setText(
        TablaEuclides::Identidad(s1 * bezout.coef1, a0, s2 * bezout.coef2, b0, bezout.mcd));
}
