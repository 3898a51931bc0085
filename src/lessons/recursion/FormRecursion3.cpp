/*
 * Runs three recursive experiments, one on each tab: Ackermann's function, the sequence that
 * halves even numbers and takes odd ones to 3h + 1, and the search for a palindrome by adding a
 * number to its reverse. They run on the window's own thread and call DoEvents as they go, which
 * keeps the window alive and lets a click through. Each button starts its run and, while that is
 * under way, stops it by setting Parar, which the calculation looks at between steps. A handler
 * must therefore clear Parar before it starts. For Ackermann the grid is also the store of
 * results, read back as the calculation advances.
 */
#include "lessons/recursion/FormRecursion3.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "core/DoEvents.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Formato.h"
#include "core/TextoNumerico.h"
#include "lessons/recursion/PilaAckermann.h"
#include "shell/BotonMarcha.h"
#include "shell/ModGlobal.h"
#include "shell/RegistroLecciones.h"
#include "widgets/Imagenes.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// Nobody reads the value: initialising it at program start is what registers the window under this
// name.
const bool registrada = RegistraVentana<FormRecursion3>(QStringLiteral("FormRecursión3"));

// Initial size of the Ackermann grid, headers included: it holds y up to 4998 and x up to 98
// before CreceRejilla has to enlarge it.
constexpr int kFilasAck = 5000;
constexpr int kColumnasAck = 100;
const QString kCalcular = QStringLiteral("Calcular");
const QString kDetener = QStringLiteral("Detener cálculo");

// Returns the control with its own type, so that it can be created, named and assigned in one
// expression.
template <class T>
T* Nombrado(T* control, const QString& nombre) {
    control->setObjectName(nombre);
    return control;
}

QLineEdit* CreaCaja(const QString& nombre, const QString& texto, int anchoTwips, QWidget* padre) {
    auto* caja = Nombrado(new QLineEdit(texto, padre), nombre);
    caja->setFixedWidth(TwipsAPixeles(anchoTwips));
    return caja;
}

QPushButton* CreaBoton(const QString& nombre, const QString& ayuda, QWidget* padre) {
    auto* boton = Nombrado(new QPushButton(padre), nombre);
    boton->setToolTip(ayuda);
    boton->setIconSize(QSize(24, 24));
    boton->setFixedSize(40, 32);
    return boton;
}

QLabel* CreaEtiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    return Nombrado(new QLabel(texto, padre), nombre);
}

// Accepts an optional minus sign followed by digits and nothing else, which also weeds out the
// error text an evaluation may return.
bool EsEntero(const QString& texto) {
    static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
    return entero.match(texto).hasMatch();
}

// A whole number from 0 to the largest 32-bit one, or nothing.
std::optional<int32_t> EnteroNoNegativo(const QString& texto) {
    const std::optional<double> v = ValorDeTexto(texto);
    // The range is tested before the conversion, because turning a double that does not fit into
    // an int32_t is undefined. A fraction is caught by its floor: 2.5 differs from 2.
    if (!v || *v < 0 || *v > std::numeric_limits<int32_t>::max() || *v != std::floor(*v))
        return std::nullopt;
    return int32_t(*v);
}

}  // namespace

FormRecursion3::FormRecursion3(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormRecursión3")), parent) {
    CreaControles();
    Conecta();
    Carga();
}

// Defined here, where BotonMarcha is a complete type, as the unique_ptr members need in order to
// delete their objects.
FormRecursion3::~FormRecursion3() = default;

void FormRecursion3::CreaControles() {
    CreaPaginaAckermann();
    CreaPaginaHailstone();
    CreaPaginaCapicuas();
    // Each BotonMarcha wraps a button that already exists, so the three are made after the pages.
    marchaAck_ = std::make_unique<BotonMarcha>(cmdAck, kCalcular);
    cmdAck->setToolTip(QStringLiteral("Calcular Ack(x,y)"));  // "Calcular" once it has run
    marchaHail_ = std::make_unique<BotonMarcha>(cmdHail, kCalcular);
    marchaCap_ = std::make_unique<BotonMarcha>(cmdCap, kCalcular);
}

QWidget* FormRecursion3::CreaPaginaAckermann() {
    QWidget* hoja = dialogo_->widget(0);
    TxtX = CreaCaja(QStringLiteral("TxtX"), QString(), 900, hoja);
    TxtY = CreaCaja(QStringLiteral("TxtY"), QString(), 900, hoja);
    txtMaxAck = CreaCaja(QStringLiteral("txtMaxAck"), QStringLiteral("5000"), 1100, hoja);
    cmdAck = CreaBoton(QStringLiteral("cmdAck"), QStringLiteral("Calcular Ack(x,y)"), hoja);
    txtAck = CreaCaja(QStringLiteral("txtAck"), QString(), 2600, hoja);
    txtAck->setReadOnly(true);
    lblTiempoAck = CreaEtiqueta(QStringLiteral("lblTiempoAck"), QStringLiteral("00:00:00"), hoja);
    imgAck = CreaEtiqueta(QStringLiteral("imgAck"), QString(), hoja);
    imgAck->setFixedSize(36, 36);
    TimerAck = Nombrado(new QTimer(this), QStringLiteral("TimerAck"));
    TimerAck->setInterval(100);
    FlexAck = Nombrado(new Rejilla(hoja), QStringLiteral("FlexAck"));

    auto* fila = new QHBoxLayout;
    fila->setSpacing(TwipsAPixeles(100));
    fila->addWidget(CreaEtiqueta(QStringLiteral("Label1"), QStringLiteral("x"), hoja));
    fila->addWidget(TxtX);
    fila->addSpacing(TwipsAPixeles(200));
    fila->addWidget(CreaEtiqueta(QStringLiteral("Label2"), QStringLiteral("y"), hoja));
    fila->addWidget(TxtY);
    fila->addSpacing(TwipsAPixeles(200));
    fila->addWidget(cmdAck);
    fila->addSpacing(TwipsAPixeles(400));
    fila->addWidget(CreaEtiqueta(QStringLiteral("LabelAck1"), QStringLiteral("Calculando"), hoja));
    fila->addWidget(txtAck);
    fila->addWidget(imgAck);
    fila->addWidget(lblTiempoAck);
    fila->addStretch(1);
    fila->addWidget(CreaEtiqueta(QStringLiteral("Label3"), QStringLiteral("Máximo"), hoja));
    fila->addWidget(txtMaxAck);

    auto* capa = new QVBoxLayout(hoja);
    capa->addLayout(fila);
    capa->addWidget(FlexAck, 1);
    return hoja;
}

QWidget* FormRecursion3::CreaPaginaHailstone() {
    QWidget* hoja = dialogo_->widget(1);
    TxtInicial = CreaCaja(QStringLiteral("TxtInicial"), QStringLiteral("27"), 2400, hoja);
    cmdHail = CreaBoton(QStringLiteral("cmdHail"), kCalcular, hoja);
    LabelHail = CreaEtiqueta(QStringLiteral("LabelHail"), QString(), hoja);
    LabelHail->setWordWrap(true);
    QFont negrita = LabelHail->font();
    negrita.setBold(true);
    LabelHail->setFont(negrita);
    FlexHail = Nombrado(new Rejilla(hoja), QStringLiteral("FlexHail"));
    FlexHail->setCols(2);
    // Without a heading row, row n is step n of the sequence and row 0 its start. cmdHail_Click
    // relies on this to count the iterations.
    FlexHail->setFixedRows(0);
    FlexHail->setFixedCols(1);
    FlexHail->setRows(50);
    FlexHail->setColAlignment(0, Qt::AlignCenter);
    FlexHail->setColAlignment(1, Qt::AlignCenter);
    FlexHail->setColWidth(0, 900);
    FlexHail->setColWidth(1, 5200);
    FlexHail->setFixedWidth(TwipsAPixeles(6600));

    auto* entrada = new QHBoxLayout;
    entrada->addWidget(CreaEtiqueta(QStringLiteral("Label4"), QStringLiteral("Iniciar en"), hoja));
    entrada->addWidget(TxtInicial);
    entrada->addWidget(cmdHail);
    entrada->addStretch(1);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(TwipsAPixeles(200));
    izquierda->addLayout(entrada);
    izquierda->addWidget(CreaEtiqueta(QStringLiteral("Label6(0)"),
                                      QStringLiteral("Si h(n) es par, h(n+1)=h(n)/2"), hoja));
    izquierda->addWidget(CreaEtiqueta(QStringLiteral("Label6(1)"),
                                      QStringLiteral("Si h(n) es impar, h(n+1)=3 h(n)+1"), hoja));
    izquierda->addSpacing(TwipsAPixeles(200));
    izquierda->addWidget(CreaEtiqueta(QStringLiteral("Label5"),
                                      QStringLiteral("¿Siempre se llega al número 1?"), hoja));
    izquierda->addWidget(LabelHail);
    izquierda->addStretch(1);

    auto* capa = new QHBoxLayout(hoja);
    capa->setSpacing(TwipsAPixeles(600));
    capa->addLayout(izquierda, 1);
    capa->addWidget(FlexHail);
    return hoja;
}

QWidget* FormRecursion3::CreaPaginaCapicuas() {
    QWidget* hoja = dialogo_->widget(2);
    QLabel* explicacion = CreaEtiqueta(
        QStringLiteral("Label7"),
        QStringLiteral("Partiendo de un número, se intenta obtener un capicúa sumando al "
                       "actual el que se obtiene invirtiendo el orden de sus cifras."),
        hoja);
    explicacion->setWordWrap(true);
    TxtCapInicial = CreaCaja(QStringLiteral("TxtCapInicial"), QStringLiteral("97"), 2400, hoja);
    cmdCap = CreaBoton(QStringLiteral("cmdCap"), kCalcular, hoja);
    TxtCapFinal = Nombrado(new QPlainTextEdit(hoja), QStringLiteral("TxtCapFinal"));
    TxtCapFinal->setReadOnly(true);
    // A long number has no spaces to break at, so lines may be cut between any two digits.
    TxtCapFinal->setWordWrapMode(QTextOption::WrapAnywhere);
    QPalette paleta = TxtCapFinal->palette();
    // The button colour as background shows that the box is not for typing. Red text is the look
    // of a finished result, which BuscaCapicua sets again after a successful search.
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    paleta.setColor(QPalette::Text, QColor(192, 0, 0));
    TxtCapFinal->setPalette(paleta);
    QFont fija(QStringLiteral("Liberation Mono"));
    fija.setPointSize(11);
    TxtCapFinal->setFont(fija);

    auto* campos = new QGridLayout;
    campos->addWidget(
        CreaEtiqueta(QStringLiteral("Label8"), QStringLiteral("Número inicial"), hoja), 0, 0);
    campos->addWidget(TxtCapInicial, 0, 1);
    campos->addWidget(cmdCap, 0, 2);
    campos->setColumnStretch(3, 1);
    campos->addWidget(CreaEtiqueta(QStringLiteral("Label9"), QStringLiteral("Resultado"), hoja), 1,
                      0, Qt::AlignTop);
    campos->addWidget(TxtCapFinal, 1, 1, 1, 3);
    TxtCapFinal->setFixedHeight(TwipsAPixeles(5200, Qt::Vertical));
    lblCapProgreso = CreaEtiqueta(QStringLiteral("lblCapProgreso"), QString(), hoja);
    lblCapProgreso->setAccessibleName(QStringLiteral("Progreso del cálculo"));
    campos->addWidget(lblCapProgreso, 2, 1, 1, 3);

    auto* capa = new QVBoxLayout(hoja);
    capa->setSpacing(TwipsAPixeles(250));
    capa->addWidget(explicacion);
    capa->addLayout(campos);
    capa->addWidget(CreaEtiqueta(QStringLiteral("Label10"),
                                 QStringLiteral("¿Siempre se llega a un capicúa?"), hoja));
    capa->addStretch(1);
    return hoja;
}

void FormRecursion3::Conecta() {
    connect(cmdAck, &QPushButton::clicked, this, &FormRecursion3::cmdAck_Click);
    connect(cmdHail, &QPushButton::clicked, this, &FormRecursion3::cmdHail_Click);
    connect(cmdCap, &QPushButton::clicked, this, &FormRecursion3::cmdCap_Click);
    connect(TimerAck, &QTimer::timeout, this, &FormRecursion3::TimerAck_Timer);
    // Blank text disables the button. The initial 97 was set before this connection, so the button
    // starts out enabled.
    connect(TxtCapInicial, &QLineEdit::textChanged, this,
            [this](const QString& texto) { cmdCap->setEnabled(!texto.trimmed().isEmpty()); });
}

void FormRecursion3::Carga() {
    setWindowIcon(IconoPorNombre(QStringLiteral("FUNREC")));
    FlexAck->setRows(kFilasAck);
    FlexAck->setCols(kColumnasAck);
    FlexAck->setFixedRows(1);
    FlexAck->setFixedCols(1);
    EscribeCabeceras(1, 1);
}

// Writes the headers from the given row and column on. Index 0 is the header itself, so index k
// stands for argument k - 1: column 1 is x = 0. Passing the current number of rows or columns as
// the start skips that direction.
void FormRecursion3::EscribeCabeceras(int filaDesde, int colDesde) {
    // Thousands of headers at once reach the view as one reset; a few as they are.
    const bool muchas = FlexAck->Cols() - colDesde + FlexAck->Rows() - filaDesde > 100;
    if (muchas) FlexAck->setRedraw(false);
    for (int c = colDesde; c < FlexAck->Cols(); ++c)
        FlexAck->setTextMatrix(0, c, QString::number(c - 1));
    for (int r = filaDesde; r < FlexAck->Rows(); ++r)
        FlexAck->setTextMatrix(r, 0, QString::number(r - 1));
    if (muchas) FlexAck->setRedraw(true);
}

// ---- Ackermann ----

void FormRecursion3::cmdAck_Click() {
    // While a run is under way this handler is entered again from one of that run's own DoEvents
    // calls. It only raises the flag, and the outer call finishes the run.
    if (marchaAck_->EnMarcha()) {
        // A stop is a state: a second click while the run winds down does nothing.
        if (marchaAck_->Detiene()) {
            TimerAck->stop();
            Parar = true;
        }
        return;
    }
    int32_t x = 0, y = 0;
    // Inputs are checked before anything changes, so a refusal leaves the previous results in the
    // grid.
    if (!LeeEntradasAck(x, y)) return;
    Parar = false;
    Computo computo(this);
    // Cells left by the previous run would be read back as results of this one.
    VaciaRejillaAck();
    marchaAck_->MuestraParada();
    // The run counts as under way before the first events are let through: a click then is
    // a stop, never a second run inside this one.
    TimerAck->start();
    inicio_ = QDateTime::currentDateTime();
    DoEvents();
    // Called by hand to show the first picture and the time at once, without waiting for the
    // timer's first 100 ms.
    TimerAck_Timer();
    DoEvents();
    // The returned value is not used, since the results are already in the grid. The lines below
    // run after a stop as well, so the clock and the button always go back to rest.
    Ackermann(x, y);
    ResaltaCelda(x, y);
    TimerAck_Timer();
    TimerAck->stop();
    lblTiempoAck->setText(FormatoTiempo(inicio_.secsTo(QDateTime::currentDateTime())));
    marchaAck_->MuestraInicio();
}

// Reads the maximum into maximo_, where EntraAck looks it up, and then x and y. An unreadable
// maximum is refused silently, the other refusals with a message. The two arguments are written
// only when all three texts are good.
bool FormRecursion3::LeeEntradasAck(int32_t& x, int32_t& y) {
    const std::optional<double> maximo = ValorDeTexto(txtMaxAck->text());
    if (!maximo) return false;
    try {
        maximo_ = Redondea(*maximo);
    } catch (const ErrorDesbordamiento&) {
        // The grid's size stops the run long before any 32-bit maximum would.
        MsgBox(QStringLiteral("El mayor número permitido es 2147483647"), Icono::Informacion,
               QStringLiteral("Número demasiado grande"));
        return false;
    }
    const std::optional<int32_t> leidaX = EnteroNoNegativo(TxtX->text());
    const std::optional<int32_t> leidaY = EnteroNoNegativo(TxtY->text());
    if (!leidaX || !leidaY) {
        // A negative argument never reaches x = 0, and a fraction has no meaning here.
        MsgBox(QStringLiteral("x e y deben ser enteros no negativos."), Icono::Informacion,
               QStringLiteral("Ackermann"));
        return false;
    }
    x = *leidaX;
    y = *leidaY;
    return true;
}

// Shrinks the grid to a single cell and gives it back its size, which drops the old contents
// without visiting every cell. The size reached in earlier runs is kept, but the headers go too
// and have to be written again.
void FormRecursion3::VaciaRejillaAck() {
    const int filas = FlexAck->Rows();
    const int columnas = FlexAck->Cols();
    FlexAck->setRedraw(false);
    FlexAck->setRows(1);
    FlexAck->setCols(1);
    FlexAck->setRows(filas);
    FlexAck->setCols(columnas);
    FlexAck->setRedraw(true);
    EscribeCabeceras(1, 1);
}

void FormRecursion3::TimerAck_Timer() {
    // Cycles through 0, 1, 2 and 3, the numbers that end the four pictures' names.
    paso_ = (paso_ + 1) & 3;
    imgAck->setPixmap(ImagenPorNombre(QStringLiteral("TRABAJANDO%1").arg(paso_), QSize(32, 32)));
    lblTiempoAck->setText(FormatoTiempo(inicio_.secsTo(QDateTime::currentDateTime())));
}

// PilaAckermann does the calculation, and the window lends it four functions, in this order:
// whether to stop, whether a pair of arguments may be entered, the stored value of a pair, and how
// to store one. The grid thus serves as the memory of the calculation while the user watches it
// fill.
int32_t FormRecursion3::Ackermann(int32_t x, int32_t y) {
    PilaAckermann pila({[this] { return Parar; },
                        [this](int32_t a, int32_t b) { return EntraAck(a, b); },
                        [this](int32_t a, int32_t b) { return LeeAck(a, b); },
                        [this](int32_t a, int32_t b, int32_t v) { GuardaAck(a, b, v); }});
    return pila.Calcula(x, y);
}

// Decides whether the calculation may go into Ack(x, y). The grid is enlarged first, and if it
// cannot grow, or an argument passes the user's maximum, the run gives up. The DoEvents here is
// what lets a click on the button stop a long run.
bool FormRecursion3::EntraAck(int32_t x, int32_t y) {
    if (!CreceRejilla(x, y) || x > maximo_ || y > maximo_) {
        Rendicion();
        return false;
    }
    DoEvents();
    txtAck->setText(QStringLiteral("Ack(%1, %2)").arg(x).arg(y));
    return true;
}

bool FormRecursion3::CreceRejilla(int32_t x, int32_t y) {
    // Needs a header plus the arguments 0 to x, hence x + 2: x = 120 asks for 122 columns. The
    // sums and the product are done in 64 bits, because arguments close to the 32-bit limit would
    // overflow otherwise.
    const int64_t columnas = std::max<int64_t>(FlexAck->Cols(), int64_t(x) + 2);
    const int64_t filas = std::max<int64_t>(FlexAck->Rows(), int64_t(y) + 2);
    // Checked before any resizing, so a refused pair leaves the grid as it was.
    if (columnas * filas > CeldasMaximas) return false;
    const int viejasColumnas = FlexAck->Cols();
    const int viejasFilas = FlexAck->Rows();
    if (columnas > viejasColumnas) {
        FlexAck->setCols(int(columnas));
        // The row count as first argument means that no row headers are written, only those of the
        // new columns. The rows below do the opposite.
        EscribeCabeceras(FlexAck->Rows(), viejasColumnas - 1);
    }
    if (filas > viejasFilas) {
        FlexAck->setRows(int(filas));
        EscribeCabeceras(viejasFilas - 1, FlexAck->Cols());
    }
    return true;
}

// Ends a run that has grown too large, for Ackermann and for the hailstone sequence alike. Setting
// Parar makes the callers stop as if the user had asked for it.
void FormRecursion3::Rendicion() {
    MsgBox(QStringLiteral("Demasiados cálculos."), Icono::Exclamacion, QStringLiteral("Me rindo"));
    Parar = true;
}

// Column x + 1, row y + 1, because of the headers. An empty cell gives 0, which can stand for a
// value not yet known: in the usual two-argument definition the smallest result is Ack(0, 0) = 1.
// A text that overflows 32 bits is also taken as unknown.
int32_t FormRecursion3::LeeAck(int32_t x, int32_t y) const {
    const QString texto = FlexAck->TextMatrix(y + 1, x + 1);
    if (texto.isEmpty()) return 0;
    try {
        return Redondea(NumeroInicial(texto));
    } catch (const ErrorDesbordamiento&) {
        return 0;
    }
}

void FormRecursion3::GuardaAck(int32_t x, int32_t y, int32_t v) {
    FlexAck->setTextMatrix(y + 1, x + 1, QString::number(v));
}

void FormRecursion3::ResaltaCelda(int32_t x, int32_t y) {
    // After giving up, the grid may be too small to have the cell that was asked for, and then
    // nothing is highlighted.
    if (FlexAck->Cols() <= x + 1 || FlexAck->Rows() <= y + 1) return;
    FlexAck->setRow(y + 1);
    FlexAck->setCol(x + 1);
    FlexAck->setCellBackColor(y + 1, x + 1, QColor(0, 255, 255));
    FlexAck->setTopRow(y + 1);
    FlexAck->setLeftCol(x + 1);
}

// ---- Hailstone ----

void FormRecursion3::cmdHail_Click() {
    // A click during a run arrives through the DoEvents in SecuenciaHail, which tests Parar right
    // after it.
    if (marchaHail_->EnMarcha()) {
        if (marchaHail_->Detiene()) Parar = true;
        return;
    }
    Parar = false;
    LabelHail->clear();
    Computo computo(this);
    // The start is evaluated first: the steps work on its value, not on the text typed. Its
    // refusal stays inside the computation guard, so the window outlives its message box.
    const QString inicio = TxtInicial->text();
    const QString valor = EvaluaExpresion(inicio);
    if (!EsEntero(valor)) {
        MsgBox(QStringLiteral("El número inicial debe ser un entero."), Icono::Informacion,
               QStringLiteral("Hailstone"));
        TxtInicial->setFocus();
        return;
    }
    marchaHail_->MuestraParada();
    FlexHail->Clear();
    const FinHail fin = SecuenciaHail(valor);
    // A run that was stopped or gave up matches neither case, and the label stays empty as cleared
    // above.
    if (fin == FinHail::Ciclo)
        LabelHail->setText(QStringLiteral("La sucesión entra en un ciclo que no pasa por 1."));
    else if (fin == FinHail::Uno)
        LabelHail->setText(QStringLiteral("Con ") + inicio + QStringLiteral(" se llega a 1 en ") +
                           QString::number(FlexHail->Rows() - 1) + QStringLiteral(" iteraciones."));
    marchaHail_->MuestraInicio();
}

// Writes the start in row 0 and each following value in the next row, until it meets 1, a value
// already seen, the row limit or a stop. Values are kept as text and worked out by the big-number
// routines, so they may outgrow 64 bits. When it ends by itself, the grid is cut to the last step:
// from 6 it reaches 1 at step 8 and leaves 9 rows.
FormRecursion3::FinHail FormRecursion3::SecuenciaHail(const QString& inicio) {
    QString s = inicio;
    int i = 0;
    FlexHail->setTextMatrix(0, 0, QStringLiteral("0"));
    FlexHail->setTextMatrix(0, 1, s);
    // Every value met: 0 and the negative numbers fall into cycles that never reach 1.
    QSet<QString> vistos{s};
    do {
        ++i;
        if (i >= FilasMaximasHail) {
            Rendicion();
            return FinHail::Parada;
        }
        // Only grows when the step does not fit, since the grid may still have spare rows from its
        // initial size or an earlier run.
        if (i >= FlexHail->Rows()) FlexHail->setRows(i + 1);
        // The parentheses keep a negative value whole inside the expression: -5 becomes 3*(-5)+1 =
        // -14.
        if (Resto(s, QStringLiteral("2")) == QStringLiteral("0"))
            s = EvaluaExpresion(u'(' + s + QStringLiteral(")/2"));
        else
            s = EvaluaExpresion(QStringLiteral("3*(") + s + QStringLiteral(")+1"));
        FlexHail->setTextMatrix(i, 0, QString::number(i));
        FlexHail->setTextMatrix(i, 1, s);
        DoEvents();
        if (Parar) return FinHail::Parada;
        // Tested before the repeated values: starting at 1 the sequence goes 4, 2, 1, and the
        // final 1, already in the set, would otherwise be reported as a cycle.
        if (s == QStringLiteral("1")) break;
        if (vistos.contains(s)) {
            FlexHail->setRows(i + 1);
            return FinHail::Ciclo;
        }
        vistos.insert(s);
    } while (s != QStringLiteral("1"));
    FlexHail->setRows(i + 1);
    return FinHail::Uno;
}

// ---- Capicúas ----

void FormRecursion3::cmdCap_Click() {
    if (marchaCap_->EnMarcha()) {
        if (marchaCap_->Detiene()) Parar = true;
        return;
    }
    Parar = false;
    QPalette paleta = TxtCapFinal->palette();
    // The selection colour marks a search in progress. It stays if the search is stopped, as only
    // a palindrome brings the red back.
    paleta.setColor(QPalette::Text, paleta.color(QPalette::Highlight));
    TxtCapFinal->setPalette(paleta);
    if (TxtCapInicial->text().trimmed().isEmpty()) return;
    Computo computo(this);
    marchaCap_->MuestraParada();
    BuscaCapicua(TxtCapInicial->text());
    marchaCap_->MuestraInicio();
}

// Adds the number to its reverse until both are equal. From 97 it goes through 176, 847, 1595,
// 7546 and 14003 to 44044, in six iterations. The equality test comes before the sum, so a start
// that is already a palindrome takes none.
void FormRecursion3::BuscaCapicua(const QString& inicio) {
    QString s = EvaluaExpresion(inicio);
    int64_t iteraciones = 0;
    lblCapProgreso->clear();
    for (;;) {
        // Leaves without a result when the evaluation gives nothing, when its text does not begin
        // with a digit, as with a negative number, or when the user stops the search.
        if (s.isEmpty() || !s.front().isDigit() || Parar) return;
        MuestraProgresoCap(iteraciones, s);
        DoEvents();
        const QString r = Invierte(s);
        if (s == r) break;
        s = EvaluaExpresion(s + u'+' + r);
        ++iteraciones;
        TxtCapFinal->setPlainText(s);
    }
    // Needed when the start was already a palindrome, because the write inside the loop follows a
    // sum and has not happened.
    TxtCapFinal->setPlainText(s);
    QPalette paleta = TxtCapFinal->palette();
    paleta.setColor(QPalette::Text, QColor(192, 0, 0));
    TxtCapFinal->setPalette(paleta);
}

// A run like 196's goes on for ever: how far it has got, while it goes.
void FormRecursion3::MuestraProgresoCap(int64_t iteraciones, const QString& numero) {
    lblCapProgreso->setText(QStringLiteral("Iteraciones: ") +
                            Formato(iteraciones, QStringLiteral("#,###,###,##0")) +
                            QStringLiteral("    Cifras: ") +
                            Formato(int64_t(numero.size()), QStringLiteral("#,###,###,##0")));
}

// The result is created at full length because reverse_copy overwrites existing characters and
// does not make room for them. Zeros are kept, so 120 gives 021 and is not mistaken for a
// palindrome.
QString FormRecursion3::Invierte(const QString& texto) {
    QString r(texto.size(), Qt::Uninitialized);
    std::reverse_copy(texto.begin(), texto.end(), r.begin());
    return r;
}
