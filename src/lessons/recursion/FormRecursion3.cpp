/*
 * Runs three experiments, one on each page of a tab widget: the Ackermann function filling a grid,
 * the 3n+1 sequence, and the search for a palindrome by adding a number to its reverse. A click on
 * a page's button hands the typed texts to Lee, whose callback checks the values and launches a
 * worker through that page's Trabajo. The worker touches no widget: it leaves results on a shared
 * Pizarra and gives notice, and a Dibuja method takes them from there into the page. The finishing
 * callback draws once more for what came after the last notice, then turns the button back to its
 * start state.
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
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "core/Formato.h"
#include "core/TextoNumerico.h"
#include "lessons/recursion/PilaAckermann.h"
#include "shell/BotonMarcha.h"
#include "shell/ModGlobal.h"
#include "shell/RegistroLecciones.h"
#include "shell/TrabajoEnFondo.h"
#include "widgets/Imagenes.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// The initialiser runs while the program's statics are set up, so the window is registered without
// a call from elsewhere.
const bool registrada = RegistraVentana<FormRecursion3>(QStringLiteral("FormRecursión3"));

// The Ackermann grid's starting size, header row and column included: labels run to 4998 down and
// to 98 across. A run may grow it.
constexpr int kFilasAck = 5000;
constexpr int kFilasDeMasHail = 2048;
constexpr int kColumnasAck = 100;
const QString kCalcular = QStringLiteral("Calcular");
const QString kDetener = QStringLiteral("Detener cálculo");

// Hands back the same pointer with its own type, so that a control can be created, named and
// stored in a member in one expression.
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

// Accepts an optional minus and at least one digit. An empty string, a fraction, a plus sign or a
// blank inside fails, which lets callers treat a failed reading and a non-integer alike.
bool EsEntero(const QString& texto) {
    static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
    return entero.match(texto).hasMatch();
}

// The number a box holds: its text itself when it reads as a plain number ("1e30" is one,
// beyond 32 bits), else the whole value of its expression (nothing for a fraction, a blank
// or a failure; a value of more digits than a double holds exactly is as good as infinite).
std::optional<double> NumeroLeido(const QString& texto, const QString& valor) {
    if (EsNumerico(texto)) return ValorDeTexto(texto);
    if (!EsEntero(valor)) return std::nullopt;
    const bool negativo = valor.front() == u'-';
    if (valor.size() - negativo > 15)
        return negativo ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    return valor.toDouble();
}

// A whole number from 0 to the largest 32-bit one, or nothing.
std::optional<int32_t> EnteroNoNegativo(const QString& texto, const QString& valor) {
    const std::optional<double> v = NumeroLeido(texto, valor);
    if (!v || *v < 0 || *v > std::numeric_limits<int32_t>::max() || *v != std::floor(*v))
        return std::nullopt;
    // The conversion cannot overflow or drop a fraction, since the test above has kept v whole and
    // between 0 and 2147483647.
    return int32_t(*v);
}

// The pace at which a worker hands over what it has: the window draws at most every 50 ms,
// and a board written more often than this only costs the worker its lock.
class Ritmo {
public:
    // True at most once in 20 ms, and a true answer itself starts the next wait, so a caller has
    // to publish when it gets one. The wait counts from the moment of asking, so a slow step
    // delays the next turn and does not cause a burst of them.
    bool Toca() {
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora < siguiente_) return false;
        siguiente_ = ahora + std::chrono::milliseconds(20);
        return true;
    }

private:
    // Starts at the clock's zero, so the first call to Toca is normally granted and the first
    // result shows without delay.
    std::chrono::steady_clock::time_point siguiente_{};
};

}  // namespace

// The lesson's description is dereferenced without a test, so this key must have one.
// CreaControles has to come first: Conecta and Carga use the controls it makes.
FormRecursion3::FormRecursion3(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormRecursión3")), parent) {
    CreaControles();
    Conecta();
    Carga();
}

// Defined here, where BotonMarcha is a complete type, as a unique_ptr needs for deleting what it
// owns.
FormRecursion3::~FormRecursion3() = default;

// The pages come first because each BotonMarcha wraps a button that its page creates.
void FormRecursion3::CreaControles() {
    CreaPaginaAckermann();
    CreaPaginaHailstone();
    CreaPaginaCapicuas();
    marchaAck_ = std::make_unique<BotonMarcha>(cmdAck, kCalcular);
    cmdAck->setToolTip(QStringLiteral("Calcular Ack(x,y)"));  // "Calcular" once it has run
    marchaHail_ = std::make_unique<BotonMarcha>(cmdHail, kCalcular);
    marchaCap_ = std::make_unique<BotonMarcha>(cmdCap, kCalcular);
    // One job for each page: the three loops run side by side, each stopped by its button.
    trabajoAck_ = new Trabajo(this);
    trabajoHail_ = new Trabajo(this);
    trabajoCap_ = new Trabajo(this);
}

// Fills a tab page that already exists in dialogo_. The controls are children of the page, which
// deletes them; the member pointers only refer to them.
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
    // Ticks ten times a second while a run lasts, to move the picture and refresh the elapsed
    // time. It is independent of the worker's notices, so the page shows life even when no new
    // cell arrives.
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
    // No header row: row 0 holds the starting value, so a row's number is also the count of steps
    // taken to reach it.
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
    TxtCapFinal->setWordWrapMode(QTextOption::WrapAnywhere);
    QPalette paleta = TxtCapFinal->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::Button));
    // Dark red marks a finished search. cmdCap_Click changes the text to the highlight colour and
    // the finishing callback restores the red when a palindrome was found.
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
    // Fires on changes only. The box already holds its initial 97 by now, so the button keeps its
    // enabled state until the user edits the text.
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

// Writes the labels from the given row and column to the grid's end. A label is its index less
// one, because index 0 is the header itself: column 3 is x = 2. Both starting points must be at
// least 1, and passing the current row or column count skips that direction.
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

struct FormRecursion3::TableroAck {
    // One value the worker stored. The list is replayed in order, so if a cell comes twice the
    // later value stays.
    struct Escritura {
        int32_t x, y, valor;
    };
    std::vector<Escritura> escrituras;
    // The grid's size that the calls so far need (0 before the first is posted).
    int64_t filas = 0, columnas = 0;
    // The last call entered.
    int32_t x = -1, y = -1;
};

// One button starts and stops. While a run is on, a click only asks the worker to end; the button
// returns to its start state in the callback given to IniciaAckermann's Lanza, once the worker has
// come back. The three values are read together, so a run starts with all of them or not at all.
void FormRecursion3::cmdAck_Click() {
    if (AtiendeLectura(cmdAck)) return;
    if (marchaAck_->EnMarcha()) {
        // A stop is a state: a second click while the run winds down does nothing.
        if (marchaAck_->Detiene()) {
            TimerAck->stop();
            trabajoAck_->Detener();
        }
        return;
    }
    Lee(
        {Lectura{TxtX->text()}, Lectura{TxtY->text()}, Lectura{txtMaxAck->text()}},
        [this](const QStringList& valores) {
            int32_t x = 0, y = 0, maximo = 0;
            if (EntradasAck(valores, x, y, maximo)) IniciaAckermann(x, y, maximo);
        },
        Parada{dialogo_->widget(0), cmdAck, marchaAck_.get()});
}

// Checks the maximum first, then x and y, with a message for the first failure. The output
// arguments are written only when everything has passed.
bool FormRecursion3::EntradasAck(const QStringList& valores, int32_t& x, int32_t& y,
                                 int32_t& maximo) {
    const std::optional<double> leido = NumeroLeido(txtMaxAck->text(), valores.value(2));
    if (!leido || *leido < 0 || *leido != std::floor(*leido)) {
        MsgBox(Texto(QStringLiteral("El máximo debe ser un entero no negativo.")),
               Icono::Informacion, QStringLiteral("Ackermann"));
        txtMaxAck->setFocus();
        return false;
    }
    // A maximum typed as an expression with more than fifteen digits arrives as infinity. Infinity
    // equals its own floor, so it gets past the test for whole numbers and ends here with the
    // message about size.
    if (*leido > std::numeric_limits<int32_t>::max()) {
        // The grid's size stops the run long before any 32-bit maximum would.
        MsgBox(QStringLiteral("El mayor número permitido es 2147483647"), Icono::Informacion,
               QStringLiteral("Número demasiado grande"));
        return false;
    }
    const std::optional<int32_t> leidaX = EnteroNoNegativo(TxtX->text(), valores.value(0));
    const std::optional<int32_t> leidaY = EnteroNoNegativo(TxtY->text(), valores.value(1));
    if (!leidaX || !leidaY) {
        // A negative argument never reaches x = 0, and a fraction has no meaning here.
        MsgBox(QStringLiteral("x e y deben ser enteros no negativos."), Icono::Informacion,
               QStringLiteral("Ackermann"));
        return false;
    }
    x = *leidaX;
    y = *leidaY;
    maximo = int32_t(*leido);
    return true;
}

// Runs in the window's thread. The grid's size is copied into the worker's arguments so that the
// worker has no need to ask the widget.
void FormRecursion3::IniciaAckermann(int32_t x, int32_t y, int32_t maximo) {
    VaciaRejillaAck();
    marchaAck_->MuestraParada();
    TimerAck->start();
    // Has to be set before the direct call to TimerAck_Timer, which shows the time elapsed since
    // it. The timer's own ticks cannot come in between, as they wait for the event loop.
    inicio_ = QDateTime::currentDateTime();
    TimerAck_Timer();
    // Shared by the notice handler, the worker and the finishing callback, so the board lives
    // until the last of them lets go of it.
    auto tablero = std::make_shared<Pizarra<TableroAck>>();
    trabajoAck_->AlAvisar([this, tablero](qint64) { DibujaAck(*tablero); });
    const int64_t filas = FlexAck->Rows();
    const int64_t columnas = FlexAck->Cols();
    trabajoAck_->Lanza<bool>(
        [x, y, maximo, filas, columnas, tablero](const Trabajo::Encargo& e) {
            return CalculaAckermann(x, y, maximo, filas, columnas, *tablero, e);
        },
        [this, x, y, tablero](bool rendido, bool) {
            // Draws what the worker published at its end, after its last notice. It must precede
            // ResaltaCelda, because this draw may be the one that grows the grid enough to hold
            // the result's cell.
            DibujaAck(*tablero);
            ResaltaCelda(x, y);
            TimerAck_Timer();
            TimerAck->stop();
            lblTiempoAck->setText(FormatoTiempo(inicio_.secsTo(QDateTime::currentDateTime())));
            marchaAck_->MuestraInicio();
            if (rendido) Rendicion();
        },
        {TxtX, TxtY, txtMaxAck});
}

// The worker's run: the memo is its own, and what it stores goes to the board for the grid.
// True when a call went past the maximum or the grid's size.
bool FormRecursion3::CalculaAckermann(int32_t x, int32_t y, int32_t maximo, int64_t filas,
                                      int64_t columnas, Pizarra<TableroAck>& tablero,
                                      const Trabajo::Encargo& encargo) {
    // Columns of different lengths that grow on demand, so memory follows the cells reached and
    // not the full rectangle of the grid.
    std::vector<std::vector<int32_t>> memo;  // by x, then y
    std::vector<TableroAck::Escritura> lote;
    int32_t ultimaX = -1, ultimaY = -1;
    bool rendido = false;
    // Wrapping round does no harm: 2^32 is a multiple of 1024, so the clock is still consulted
    // once in 1024 accepted calls.
    uint32_t llamadas = 0;
    Ritmo ritmo;
    // Moves the batch to the board under its lock. Until then the stored values stay in lote,
    // which belongs to the worker alone, so storing a value takes no lock.
    const auto publica = [&] {
        tablero.Escribe([&](TableroAck& t) {
            t.escrituras.insert(t.escrituras.end(), lote.begin(), lote.end());
            t.filas = filas;
            t.columnas = columnas;
            t.x = ultimaX;
            t.y = ultimaY;
        });
        lote.clear();
    };
    // Called for a new call Ack(a, b); false turns it down and sets rendido. The assignment inside
    // the return does both at once.
    const auto entra = [&](int32_t a, int32_t b) {
        // The grid grows first, as far as its size allows; the maximum is checked after.
        const int64_t c = std::max<int64_t>(columnas, int64_t(a) + 2);
        // A cell needs its index, one more for the header and one more to make a count: with 100
        // columns a = 98 still fits, and a = 99 asks for 101. The sums are made in 64 bits, where
        // even the largest arguments do not overflow, nor does the product of the two sizes.
        const int64_t f = std::max<int64_t>(filas, int64_t(b) + 2);
        if (c * f > CeldasMaximas) return !(rendido = true);
        columnas = c;
        filas = f;
        if (a > maximo || b > maximo) return !(rendido = true);
        // Recorded after both checks, so the text box shows the last call accepted and not the one
        // that ended the run.
        ultimaX = a;
        ultimaY = b;
        // A call costs nanoseconds: the clock is read only now and then.
        if ((++llamadas & 1023) == 0 && ritmo.Toca()) {
            publica();
            encargo.Avisa();
        }
        return true;
    };
    // Gives 0 for a cell that was never stored. No real result can be mistaken for it, since the
    // smallest values of the function are Ack(0, y) = y + 1, at least 1.
    const auto lee = [&](int32_t a, int32_t b) {
        return size_t(a) < memo.size() && size_t(b) < memo[size_t(a)].size()
                   ? memo[size_t(a)][size_t(b)]
                   : 0;
    };
    // Resizing fills the gaps with 0, which lee reports as not stored, so values may come in any
    // order of y. The reference to the column is taken after memo has grown, because growing may
    // move the columns.
    const auto guarda = [&](int32_t a, int32_t b, int32_t v) {
        if (memo.size() <= size_t(a)) memo.resize(size_t(a) + 1);
        std::vector<int32_t>& columna = memo[size_t(a)];
        if (columna.size() <= size_t(b)) columna.resize(size_t(b) + 1);
        columna[size_t(b)] = v;
        lote.push_back({a, b, v});
    };
    // The first function is the stop condition, which joins the run's own surrender with the
    // user's stop; entra, lee and guarda give the stack its limits and its memory.
    PilaAckermann pila({[&] { return rendido || encargo.Parado(); }, entra, lee, guarda});
    pila.Calcula(x, y);
    // Hands over the last, partly filled batch, also after a stop or a surrender, so the values
    // found so far are still drawn.
    publica();
    return rendido;
}

// Called for each notice and once at the end. The swap empties the board and holds the lock only
// briefly; the slow work on the grid happens after it is released, with the worker free to go on.
void FormRecursion3::DibujaAck(Pizarra<TableroAck>& tablero) {
    TableroAck t;
    tablero.Escribe([&t](TableroAck& d) {
        t.escrituras.swap(d.escrituras);
        t.filas = d.filas;
        t.columnas = d.columnas;
        t.x = d.x;
        t.y = d.y;
    });
    if (t.filas == 0) return;
    // Must come before the writes below, which may name cells beyond the present grid.
    CreceRejilla(t.columnas, t.filas);
    // Many cells at once reach the view as one reset.
    const bool muchas = t.escrituras.size() > 100;
    if (muchas) FlexAck->setRedraw(false);
    // The header takes index 0, so Ack(2, 3) = 9 goes to row 4, column 3.
    for (const TableroAck::Escritura& w : t.escrituras)
        FlexAck->setTextMatrix(w.y + 1, w.x + 1, QString::number(w.valor));
    if (muchas) FlexAck->setRedraw(true);
    if (t.x >= 0) txtAck->setText(QStringLiteral("Ack(%1, %2)").arg(t.x).arg(t.y));
}

// Cutting the grid down to its header corner and growing it back discards the old cells. The size
// reached by an earlier run is kept, and the headers are lost with the rest, so they are written
// again.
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
    // Goes 0, 1, 2, 3 and back to 0, as 4 & 3 is 0: a picture for each step.
    paso_ = (paso_ + 1) & 3;
    imgAck->setPixmap(ImagenPorNombre(QStringLiteral("TRABAJANDO%1").arg(paso_), QSize(32, 32)));
    lblTiempoAck->setText(FormatoTiempo(inicio_.secsTo(QDateTime::currentDateTime())));
}

// Only ever enlarges. Columns go first and write no row labels; then rows write no column labels.
// Each starts at the last old header: from 100 to 103 columns it rewrites column 99 as 98 and adds
// 99, 100 and 101.
void FormRecursion3::CreceRejilla(int64_t columnas, int64_t filas) {
    const int viejasColumnas = FlexAck->Cols();
    const int viejasFilas = FlexAck->Rows();
    if (columnas > viejasColumnas) {
        FlexAck->setCols(int(columnas));
        EscribeCabeceras(FlexAck->Rows(), viejasColumnas - 1);
    }
    if (filas > viejasFilas) {
        FlexAck->setRows(int(filas));
        EscribeCabeceras(viejasFilas - 1, FlexAck->Cols());
    }
}

// Shared by the Ackermann run that passes a limit and the 3n+1 run that fills its rows.
void FormRecursion3::Rendicion() {
    MsgBox(QStringLiteral("Demasiados cálculos."), Icono::Exclamacion, QStringLiteral("Me rindo"));
}

// Makes the result's cell current, colours it and scrolls it to the top left corner.
void FormRecursion3::ResaltaCelda(int32_t x, int32_t y) {
    if (FlexAck->Cols() <= x + 1 || FlexAck->Rows() <= y + 1) return;
    FlexAck->setRow(y + 1);
    FlexAck->setCol(x + 1);
    FlexAck->setCellBackColor(y + 1, x + 1, QColor(0, 255, 255));
    FlexAck->setTopRow(y + 1);
    FlexAck->setLeftCol(x + 1);
}

// ---- Hailstone ----

struct FormRecursion3::TableroHail {
    // Batches are appended until the window takes them all, so no step is lost between two
    // notices.
    QStringList valores;  // h(i) from the first not drawn yet
};

void FormRecursion3::cmdHail_Click() {
    if (AtiendeLectura(cmdHail)) return;
    if (marchaHail_->EnMarcha()) {
        if (marchaHail_->Detiene()) trabajoHail_->Detener();
        return;
    }
    LabelHail->clear();
    // The start is read first: the steps work on its value, not on the text typed.
    const QString inicio = TxtInicial->text();
    // Both forms of the start travel on: the value for the arithmetic, and the text for the
    // closing message, which names the number as the user typed it.
    Lee(
        Lectura{inicio}, [this, inicio](const QString& valor) { IniciaHailstone(inicio, valor); },
        Parada{dialogo_->widget(1), cmdHail, marchaHail_.get()});
}

void FormRecursion3::IniciaHailstone(const QString& inicio, const QString& valor) {
    if (!EsEntero(valor)) {
        MsgBox(QStringLiteral("El número inicial debe ser un entero."), Icono::Informacion,
               QStringLiteral("Hailstone"));
        TxtInicial->setFocus();
        return;
    }
    marchaHail_->MuestraParada();
    FlexHail->Clear();
    FlexHail->setTextMatrix(0, 0, QStringLiteral("0"));
    FlexHail->setTextMatrix(0, 1, valor);
    // The next row to fill, and so also the number of values shown. It is changed in the window's
    // thread alone, here and in DibujaHail.
    filasHail_ = 1;
    auto tablero = std::make_shared<Pizarra<TableroHail>>();
    trabajoHail_->AlAvisar([this, tablero](qint64) { DibujaHail(*tablero); });
    // The row count before the run is captured at launch, since DibujaHail may add rows that the
    // finishing callback has to trim.
    trabajoHail_->Lanza<FinHail>(
        [valor, tablero](const Trabajo::Encargo& e) { return SecuenciaHail(valor, *tablero, e); },
        [this, inicio, tablero, filasAntes = FlexHail->Rows()](FinHail fin, bool detenido) {
            DibujaHail(*tablero);
            marchaHail_->MuestraInicio();
            // A stop outranks the worker's own result, so a run stopped just as it ended shows no
            // conclusion.
            fin = detenido ? FinHail::Parada : fin;
            // The rows grown ahead go; a stopped run leaves the grid as long as before or
            // as long as it got.
            if (fin == FinHail::Parada || fin == FinHail::Limite)
                FlexHail->setRows(std::max(filasAntes, filasHail_));
            switch (fin) {
                case FinHail::Parada:
                    break;
                case FinHail::Limite:
                    Rendicion();
                    break;
                case FinHail::Ciclo:
                    FlexHail->setRows(filasHail_);
                    LabelHail->setText(
                        QStringLiteral("La sucesión entra en un ciclo que no pasa por 1."));
                    break;
                case FinHail::Uno:
                    FlexHail->setRows(filasHail_);
                    // Row 0 is the start and not a step, hence the minus one: from 27 the grid
                    // ends with 112 rows and the message says 111.
                    LabelHail->setText(
                        QStringLiteral("Con ") + inicio + QStringLiteral(" se llega a 1 en ") +
                        QString::number(filasHail_ - 1) + QStringLiteral(" iteraciones."));
                    break;
            }
        },
        {TxtInicial});
}

// Works on decimal strings, so the values may outgrow any built-in integer. Each new value joins
// the batch before the tests, so the 1 or the repeated value that ends the run is shown too.
FormRecursion3::FinHail FormRecursion3::SecuenciaHail(const QString& inicio,
                                                      Pizarra<TableroHail>& tablero,
                                                      const Trabajo::Encargo& encargo) {
    QString s = inicio;
    // Every value met: 0 and the negative numbers fall into cycles that never reach 1.
    QSet<QString> vistos{s};
    QStringList lote;
    Ritmo ritmo;
    const auto publica = [&] {
        // Clearing after the move puts the list back into a known empty state for the next batch.
        tablero.Escribe([&lote](TableroHail& t) { t.valores.append(std::move(lote)); });
        lote.clear();
    };
    FinHail fin = FinHail::Parada;
    // i is the row the next value will take. Ending at FilasMaximasHail leaves the last row at
    // FilasMaximasHail - 1, which still fits the grid.
    for (int i = 1;; ++i) {
        if (i >= FilasMaximasHail) {
            fin = FinHail::Limite;
            break;
        }
        // The parentheses matter for negative values: -5 is odd and becomes 3*(-5)+1 = -14, then
        // (-14)/2 = -7.
        if (Resto(s, QStringLiteral("2")) == QStringLiteral("0"))
            s = EvaluaSinAviso(u'(' + s + QStringLiteral(")/2")).valor;
        else
            s = EvaluaSinAviso(QStringLiteral("3*(") + s + QStringLiteral(")+1")).valor;
        lote.append(s);
        if (ritmo.Toca()) {
            publica();
            encargo.Avisa();
        }
        if (encargo.Parado()) break;
        // Tested before the search for repeats. A start at 1 goes 4, 2, 1 and must count as
        // reaching 1 in three steps, although 1 is already in the set. A start at 0 gives 0 again
        // and ends as a cycle.
        if (s == QStringLiteral("1")) {
            fin = FinHail::Uno;
            break;
        }
        if (vistos.contains(s)) {
            fin = FinHail::Ciclo;
            break;
        }
        vistos.insert(s);
    }
    publica();
    return fin;
}

void FormRecursion3::DibujaHail(Pizarra<TableroHail>& tablero) {
    QStringList nuevos;
    tablero.Escribe([&nuevos](TableroHail& t) { nuevos.swap(t.valores); });
    if (nuevos.isEmpty()) return;
    // The rows grow ahead of the values: each growth repaints the whole view, and a view of
    // numbers of thousands of digits takes a long while to paint.
    const int hasta = filasHail_ + int(nuevos.size());
    // With 112 values due and 50 rows, it asks for 2160 rows, or FilasMaximasHail if that is less.
    // The surplus is removed when the run ends.
    if (hasta > FlexHail->Rows())
        FlexHail->setRows(std::min(hasta + kFilasDeMasHail, FilasMaximasHail));
    for (const QString& valor : nuevos) {
        FlexHail->setTextMatrix(filasHail_, 0, QString::number(filasHail_));
        FlexHail->setTextMatrix(filasHail_, 1, valor);
        ++filasHail_;
    }
}

// ---- Capicúas ----

struct FormRecursion3::TableroCap {
    // Holds the latest state and no list: a newer number replaces one not yet drawn, as the page
    // shows a single number.
    int64_t iteraciones = 0;
    QString numero;
    bool nuevo = false;  // not drawn yet
};

void FormRecursion3::cmdCap_Click() {
    if (AtiendeLectura(cmdCap)) return;
    if (marchaCap_->EnMarcha()) {
        if (marchaCap_->Detiene()) trabajoCap_->Detener();
        return;
    }
    QPalette paleta = TxtCapFinal->palette();
    paleta.setColor(QPalette::Text, paleta.color(QPalette::Highlight));
    TxtCapFinal->setPalette(paleta);
    if (TxtCapInicial->text().trimmed().isEmpty()) return;
    Lee(
        Lectura{TxtCapInicial->text()}, [this](const QString& valor) { IniciaCapicua(valor); },
        Parada{dialogo_->widget(2), cmdCap, marchaCap_.get()});
}

void FormRecursion3::IniciaCapicua(const QString& valor) {
    lblCapProgreso->clear();
    // An empty value or one with a minus sign ends here without a message, before the button
    // changes to its stop state.
    if (valor.isEmpty() || !valor.front().isDigit()) return;
    marchaCap_->MuestraParada();
    MuestraProgresoCap(0, valor);
    auto tablero = std::make_shared<Pizarra<TableroCap>>();
    trabajoCap_->AlAvisar([this, tablero](qint64) { DibujaCap(*tablero); });
    trabajoCap_->Lanza<bool>(
        [valor, tablero](const Trabajo::Encargo& e) { return BuscaCapicua(valor, *tablero, e); },
        [this, tablero](bool capicua, bool detenido) {
            DibujaCap(*tablero);
            marchaCap_->MuestraInicio();
            // After a stop the text keeps the highlight colour, which sets an unfinished number
            // apart from a palindrome.
            if (detenido || !capicua) return;
            QPalette paleta = TxtCapFinal->palette();
            paleta.setColor(QPalette::Text, QColor(192, 0, 0));
            TxtCapFinal->setPalette(paleta);
        },
        {TxtCapInicial});
}

// True when a palindrome was reached, false when stopped.
bool FormRecursion3::BuscaCapicua(const QString& inicio, Pizarra<TableroCap>& tablero,
                                  const Trabajo::Encargo& encargo) {
    QString s = inicio;
    int64_t iteraciones = 0;
    Ritmo ritmo;
    const auto publica = [&] {
        tablero.Escribe([&](TableroCap& t) {
            t.iteraciones = iteraciones;
            t.numero = s;
            t.nuevo = true;
        });
    };
    // From 97 the sums are 176, 847, 1595, 7546, 14003 and 44044, six iterations. A start that is
    // already a palindrome ends with none. The check at the top also ends the search if a sum does
    // not come back as a number.
    for (;;) {
        if (s.isEmpty() || !s.front().isDigit() || encargo.Parado()) {
            publica();
            return false;
        }
        // Zeros at the end are kept in the reverse, so 10 gives 01 and does not pass for a
        // palindrome.
        const QString r = Invierte(s);
        if (s == r) break;
        s = EvaluaSinAviso(s + u'+' + r).valor;
        ++iteraciones;
        if (ritmo.Toca()) {
            publica();
            encargo.Avisa();
        }
    }
    publica();
    return true;
}

// Clearing the mark under the same lock means a state is drawn once; the final call skips the
// costly text change if the last notice already showed it.
void FormRecursion3::DibujaCap(Pizarra<TableroCap>& tablero) {
    TableroCap t;
    tablero.Escribe([&t](TableroCap& d) {
        t = d;
        d.nuevo = false;
    });
    if (!t.nuevo) return;
    MuestraProgresoCap(t.iteraciones, t.numero);
    TxtCapFinal->setPlainText(t.numero);
}

// A run like 196's goes on for ever: how far it has got, while it goes.
void FormRecursion3::MuestraProgresoCap(int64_t iteraciones, const QString& numero) {
    lblCapProgreso->setText(QStringLiteral("Iteraciones: ") +
                            Formato(iteraciones, QStringLiteral("#,###,###,##0")) +
                            QStringLiteral("    Cifras: ") +
                            Formato(int64_t(numero.size()), QStringLiteral("#,###,###,##0")));
}

// The buffer starts without defined contents, and reverse_copy then fills all of it, since both
// strings have the same length.
QString FormRecursion3::Invierte(const QString& texto) {
    QString r(texto.size(), Qt::Uninitialized);
    std::reverse_copy(texto.begin(), texto.end(), r.begin());
    return r;
}
