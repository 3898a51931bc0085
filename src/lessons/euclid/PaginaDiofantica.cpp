/*
 * Solves the change-giving equation a·x + b·y = c and shows its verdict, its solution as text and
 * a table of listed solutions. An edit in a box updates the table's header at once and asks the
 * window to read the new text; when the value arrives it replaces that box's entry in numeros_ and
 * the whole equation is solved again. The three entries are the state shared between edits, so a
 * box not yet filled in counts with its initial zero. A filter on the grid's resize events keeps
 * the columns in step with its width.
 */
#include "lessons/euclid/PaginaDiofantica.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "lessons/euclid/LecturaNumero.h"
#include "lessons/euclid/SolucionDiofantica.h"
#include "shell/Accesibilidad.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// Bound on the size of a, b and c alike; a value beyond it enters the equation as 0.
constexpr double kCota = 922337203685477.0;

const QString kEnunciado = QStringLiteral(
    "Se dispone de billetes o modedas de dos importes (a y b) y se quiere dar un cambio (c). "
    "Hallar todos los modos posibles. ¿Qué relación tiene esto con el algoritmo de Euclides?. "
    "¿Cómo lo hace este programa?");

}  // namespace

PaginaDiofantica::PaginaDiofantica(VentanaLeccion& ventana, QWidget* parent)
    : QWidget(parent), ventana_(ventana) {
    CreaControles();
    Disponer();
    Conecta();
    ventana_.DeclaraOrden(this, {txtNo[0], txtNo[1], txtNo[2], TxtSoluciones, FlexEcuacion});
}

// The page is the parent and so owns the label. The larger serif font is asked for just by the
// captions beside the number boxes.
QLabel* PaginaDiofantica::CreaEtiqueta(const QString& nombre, const QString& texto, bool times) {
    auto* etiqueta = new QLabel(texto, this);
    etiqueta->setObjectName(nombre);
    if (times) {
        QFont letra(QStringLiteral("Times New Roman"));
        letra.setPointSize(14);
        etiqueta->setFont(letra);
    }
    return etiqueta;
}

void PaginaDiofantica::CreaControles() {
    LabelEnunciado1 = CreaEtiqueta(QStringLiteral("LabelEnunciado1"), kEnunciado);
    LabelEnunciado1->setWordWrap(true);
    Accesibilidad::NombraResultado(LabelEnunciado1, QStringLiteral("Enunciado"));
    Label3 = CreaEtiqueta(QStringLiteral("Label3"), QStringLiteral("a ="), true);
    Label4 = CreaEtiqueta(QStringLiteral("Label4"), QStringLiteral("b ="), true);
    Label5 = CreaEtiqueta(QStringLiteral("Label5"), QStringLiteral("c ="), true);
    // The index made here is used throughout the page: 0, 1 and 2 are a, b and c in txtNo, in
    // numeros_ and in the edit handler.
    for (int i = 0; i < 3; ++i) {
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("txtNº(%1)").arg(i));
        txtNo.push_back(caja);
    }
    lblSoluciones = CreaEtiqueta(QStringLiteral("lblSoluciones"), QStringLiteral("Soluciones"));
    QFont negrita = lblSoluciones->font();
    negrita.setBold(true);
    lblSoluciones->setFont(negrita);
    Accesibilidad::NombraResultado(lblSoluciones, QStringLiteral("Veredicto de la solución"));
    TxtSoluciones = new QPlainTextEdit(this);
    TxtSoluciones->setObjectName(QStringLiteral("TxtSoluciones"));
    TxtSoluciones->setReadOnly(true);
    // Its label above shows the verdict once solved, so it names the box no more.
    TxtSoluciones->setAccessibleName(QStringLiteral("Soluciones"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(11);
    TxtSoluciones->setFont(courier);
    FlexEcuacion = new Rejilla(this);
    FlexEcuacion->setObjectName(QStringLiteral("FlexEcuación"));
    FlexEcuacion->setAccessibleName(QStringLiteral("Tabla de la ecuación"));
    // Three columns parted by bars: the solution's number, x and y. They match the three cells
    // copied from each listed row in ResuelveEcuacion.
    FlexEcuacion->setFormatString(
        QStringLiteral("^Sol. Nº|>x billetes de importe a|>y billetes de importe b"));
    // Just the header until an equation has been solved; solving sets the number of rows.
    FlexEcuacion->setRows(1);
    FlexEcuacion->setFixedRows(1);
    FlexEcuacion->setFixedCols(1);
    FlexEcuacion->setEditable(false);
}

void PaginaDiofantica::Disponer() {
    const int margen = TwipsAPixeles(300);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(margen, TwipsAPixeles(150), margen, margen);
    capa->setSpacing(TwipsAPixeles(150));
    capa->addWidget(LabelEnunciado1);

    auto* datos = new QGridLayout;
    datos->setHorizontalSpacing(TwipsAPixeles(100));
    QLabel* const etiquetas[] = {Label3, Label4, Label5};
    for (int i = 0; i < 3; ++i) {
        datos->addWidget(etiquetas[i], i, 0);
        txtNo[i]->setMinimumWidth(TwipsAPixeles(3000));
        datos->addWidget(txtNo[i], i, 1);
    }
    datos->setColumnStretch(2, 1);
    capa->addLayout(datos);

    auto* resultados = new QGridLayout;
    resultados->setHorizontalSpacing(margen);
    resultados->addWidget(lblSoluciones, 0, 0);
    resultados->addWidget(TxtSoluciones, 1, 0);
    // The table spans both rows, beside the verdict and the text box under it, and gets twice
    // their width.
    resultados->addWidget(FlexEcuacion, 0, 1, 2, 1);
    resultados->setColumnStretch(0, 1);
    resultados->setColumnStretch(1, 2);
    resultados->setRowStretch(1, 1);
    capa->addLayout(resultados, 1);
}

void PaginaDiofantica::Conecta() {
    for (int i = 0; i < 3; ++i)
        connect(txtNo[i], &QLineEdit::textChanged, this, [this, i] { AlCambiar(i); });
    // Resize events of the grid go to the grid itself, so the page has to watch them from outside
    // to refit the columns.
    FlexEcuacion->installEventFilter(this);
}

// Box a heads column 1 and box b column 2, after the solution number in column 0. Box c is the
// amount to give and has no column, hence the test on i.
void PaginaDiofantica::AlCambiar(int i) {
    // The header shows what was typed, not its value.
    if (i < 2)
        FlexEcuacion->setTextMatrix(0, i + 1,
                                    QStringLiteral("Nº de billetes de ") + txtNo[i]->text());
    // A box may hold Fi() of a large number: the page is solved again with its value when it
    // has been read (the newest text's only), the other boxes' values as they were.
    ventana_.LeeAlCambiar(txtNo[i], LecturaDeNumero(txtNo[i]->text(), kCota),
                          [this, i](const QString& valor) {
                              // Replaces one coefficient and leaves the other two as last read, so
                              // the equation solved next mixes the new value with the earlier
                              // ones.
                              numeros_[size_t(i)] = NumeroDeValor(valor, kCota);
                              ResuelveEcuacion();
                          });
}

// Builds the solution afresh from the three stored numbers, so nothing of the previous equation is
// carried over.
void PaginaDiofantica::ResuelveEcuacion() {
    const SolucionDiofantica solucion(numeros_[0], numeros_[1], numeros_[2]);
    const int filas = solucion.FilasListado();
    // Repainting is off while the table is resized and filled, and must be turned on again before
    // leaving.
    FlexEcuacion->setRedraw(false);
    // One row more than the listing, for the header. With nothing to list the table shrinks to the
    // header, which removes the rows of the previous equation.
    FlexEcuacion->setRows(1 + filas);
    // Listed rows count from 1, as the grid's rows do below the header, so the same index serves
    // both.
    for (int fila = 1; fila <= filas; ++fila) {
        const auto celdas = solucion.FilaListado(fila);
        for (int c = 0; c < 3; ++c) FlexEcuacion->setTextMatrix(fila, c, celdas[c]);
    }
    FlexEcuacion->setRedraw(true);
    lblSoluciones->setText(solucion.TextoVeredicto());
    // The text box breaks lines at LF.
    TxtSoluciones->setPlainText(solucion.TextoSolucion().replace(QStringLiteral("\r\n"), "\n"));
}

bool PaginaDiofantica::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == FlexEcuacion && evento->type() == QEvent::Resize)
        AjustaColumnas(static_cast<QResizeEvent*>(evento)->size().width());
    // The event is only observed: the base class returns false, and the grid still handles its own
    // resize.
    return QWidget::eventFilter(objeto, evento);
}

// Column widths are in twips, so the pixel width is converted first. The last column gives up 300:
// a grid of 9000 twips with three columns gets 3000, 3000 and 2700.
void PaginaDiofantica::AjustaColumnas(int pixeles) {
    const int columnas = FlexEcuacion->Cols();
    const int ancho = PixelesATwips(pixeles) / columnas;
    for (int c = 0; c < columnas; ++c)
        FlexEcuacion->setColWidth(c, c == columnas - 1 ? ancho - 300 : ancho);
}
