/*
 * Compares the Fibonacci numbers with an exponential y = α·e^(βx) whose two coefficients the
 * student types, both as plotted points and as a table with their quotients. The constructor
 * builds the controls, connects them and then loads the first data. Fib_ is filled once during
 * that load, while Expo_ is filled again from a_ and b_ whenever the exponential button has read
 * its boxes. Actualiza redraws the plot and rewrites the table from those two vectors, so they
 * must be filled before it runs. Both buttons read their boxes through Lee, whose callback gets
 * the results as texts in the order requested.
 */
#include "lessons/fibonacci/FormFibonacci.h"

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "bignum/ModBigNum.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Formato.h"
#include "core/TextoNumerico.h"
#include "lessons/fibonacci/RepartoColumnas.h"
#include "lessons/fibonacci/SerieFibonacci.h"
#include "shell/BotonMarcha.h"
#include "shell/RegistroLecciones.h"
#include "widgets/Animacion.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

const bool registrada = RegistraVentana<FormFibonacci>(QStringLiteral("FormFibonacci"));

const QColor kAzulClaro(128, 128, 255);
// F(n) is close to φⁿ/√5 with φ = (1 + √5)/2, so the exponential that fits best has α = 1/√5 ≈
// 0.4472 and β = ln φ ≈ 0.4812. BtnExp_Click judges the student's pair against these two.
const double kAlfa = std::sqrt(5.0) / 5;
const double kBeta = std::log((1 + std::sqrt(5.0)) / 2);

QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* label = new QLabel(texto, padre);
    label->setObjectName(nombre);
    return label;
}

QPushButton* BotonImagen(const QString& nombre, const QString& ayuda, QWidget* padre) {
    // The shared pictures are loaded when the first button finds them missing, so callers need no
    // loading step of their own.
    if (PicSiguiente().isNull()) CargaImagenesCompartidas();
    auto* boton = new QPushButton(padre);
    boton->setObjectName(nombre);
    boton->setIcon(PicSiguiente());
    // The size in logical pixels keeps the icon at its intended size on a scaled screen: 64 pixels
    // at a ratio of 2 give 32.
    boton->setIconSize(PicSiguiente().deviceIndependentSize().toSize());
    boton->setToolTip(ayuda);
    return boton;
}

QLineEdit* Caja(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* caja = new QLineEdit(texto, padre);
    caja->setObjectName(nombre);
    return caja;
}

}  // namespace

FormFibonacci::FormFibonacci(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormFibonacci")), parent) {
    // The order matters: Conecta and DeclaraOrden use the widgets made by the two calls before
    // them, and Carga writes into both the plot and the grid.
    CreaGrafico(PanelFicha(2));
    CreaValores(PanelFicha(3));
    Conecta();
    Carga();
    DeclaraOrden(PanelFicha(2), {txtCoeficiente, txtExponente, BtnExp, TxtZoomX, BtnZoom});
    DeclaraOrden(PanelFicha(3), {FlexValores});
}

FormFibonacci::~FormFibonacci() = default;

void FormFibonacci::CreaGrafico(QFrame* ficha) {
    const double eje = PlanoFibonacci::EjeXX2 - PlanoFibonacci::EjeXX1;
    PlanoFibonacci::Aspecto aspecto;
    aspecto.colorFib = kAzulClaro;
    aspecto.leyendaFib = QStringLiteral("Fibonacci");
    aspecto.leyendaExp = QStringLiteral("y = α·e^(βx)");
    aspecto.nombreX = QStringLiteral("n");
    aspecto.nombreY = QStringLiteral("F(n)");
    aspecto.nEnElOrigen = 1;  // point n stands n − 1 steps along
    // Above the points at every zoom: they stack on the left or climb on the right.
    aspecto.leyenda = {700, 380};
    aspecto.redondeo = PlanoFibonacci::Redondeo::AlPar;
    aspecto.nombreImagen = QStringLiteral("fibonacci");
    // The lambda reads zoomX_ at each call, so a new zoom reaches the plot without building it
    // again; Actualiza is what redraws it.
    plano_ = new PlanoFibonacci(ficha, aspecto, eje / kMaxFibonacci, eje / 57.5,
                                [this] { return zoomX_; });
    // F(46) is the largest Fibonacci number a signed 32-bit integer holds, since F(47) =
    // 2971215073 is already beyond 2147483647.
    plano_->setEscalaY(1836311903);  // F(46)
    auto* lateral = new QWidget(ficha);
    lateral->setFixedWidth(270);
    auto* columna = new QVBoxLayout(lateral);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    columna->addWidget(CreaPanelAjuste(lateral));
    columna->addWidget(CreaPanelZoom(lateral));
    ccrpAnimation = new Animacion(lateral);
    ccrpAnimation->setObjectName(QStringLiteral("ccrpAnimation"));
    ccrpAnimation->setMinimumHeight(140);
    columna->addWidget(ccrpAnimation);
    columna->addStretch(1);

    auto* capa = new QHBoxLayout(ficha);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->setSpacing(12);
    capa->addWidget(plano_->PicFibonacci(), 1);
    capa->addWidget(lateral);
}

QWidget* FormFibonacci::CreaPanelAjuste(QWidget* padre) {
    auto* panel = new QGroupBox(QStringLiteral("Exponencial"), padre);
    panel->setObjectName(QStringLiteral("PanelAjuste"));
    txtCoeficiente = Caja(QStringLiteral("txtCoeficiente"), QStringLiteral("1"), panel);
    txtExponente = Caja(QStringLiteral("txtExponente"), QStringLiteral("0,5"), panel);
    BtnExp =
        BotonImagen(QStringLiteral("BtnExp"), QStringLiteral("Calcular la exponencial"), panel);
    // Its stop picture while a box that calls Fi or mcd is read.
    marchaExp_ = std::make_unique<BotonMarcha>(BtnExp, BtnExp->toolTip());
    auto* formula =
        Etiqueta(QStringLiteral("Label(1)"), QStringLiteral("y = α e<sup>βx</sup>"), panel);
    formula->setTextFormat(Qt::RichText);
    auto* capa = new QGridLayout(panel);
    capa->addWidget(formula, 0, 0, 1, 3);
    capa->addWidget(Etiqueta(QStringLiteral("Label(2)"), QStringLiteral("α ="), panel), 1, 0);
    capa->addWidget(txtCoeficiente, 1, 1);
    capa->addWidget(Etiqueta(QStringLiteral("Label(3)"), QStringLiteral("β ="), panel), 2, 0);
    capa->addWidget(txtExponente, 2, 1);
    capa->addWidget(BtnExp, 1, 2, 2, 1, Qt::AlignCenter);
    return panel;
}

QWidget* FormFibonacci::CreaPanelZoom(QWidget* padre) {
    auto* panel = new QGroupBox(padre);
    panel->setObjectName(QStringLiteral("PanelZoom"));
    TxtZoomX = Caja(QStringLiteral("TxtZoomX"), QStringLiteral("1"), panel);
    BtnZoom = BotonImagen(QStringLiteral("BtnZoom"), QStringLiteral("Aplicar el zoom"), panel);
    marchaZoom_ = std::make_unique<BotonMarcha>(BtnZoom, BtnZoom->toolTip());
    auto* capa = new QGridLayout(panel);
    capa->addWidget(Etiqueta(QStringLiteral("Label1"), QStringLiteral("Zoom eje X"), panel), 0, 0,
                    1, 2);
    capa->addWidget(TxtZoomX, 1, 0);
    capa->addWidget(BtnZoom, 1, 1, Qt::AlignCenter);
    return panel;
}

void FormFibonacci::CreaValores(QFrame* ficha) {
    FlexValores = new Rejilla(ficha);
    FlexValores->setObjectName(QStringLiteral("FlexValores"));
    FlexValores->setAccessibleName(QStringLiteral("Tabla de valores"));
    // One row more than there are numbers: row 0 is the header, so row n holds the values of n and
    // the loops need no offset.
    FlexValores->setRows(kMaxFibonacci + 1);
    FlexValores->setFixedRows(1);
    FlexValores->setFixedCols(1);
    FlexValores->setFormatString(QStringLiteral(
        "^n   |>Fibonacci                  |>Exponencial                 |>Cociente "));
    FlexValores->setToolTip(QStringLiteral("Pulse para copiar un valor"));
    new RepartoColumnas(FlexValores);
    auto* capa = new QVBoxLayout(ficha);
    const int margen = TwipsAPixeles(50);
    capa->setContentsMargins(margen, margen, margen, margen);
    capa->addWidget(FlexValores);
}

// Return in a coefficient box only moves the focus to the other one, so both can be typed before
// BtnExp computes. Return in the zoom box applies the zoom at once.
void FormFibonacci::Conecta() {
    connect(BtnExp, &QPushButton::clicked, this, &FormFibonacci::BtnExp_Click);
    connect(BtnZoom, &QPushButton::clicked, this, &FormFibonacci::BtnZoom_Click);
    connect(txtCoeficiente, &QLineEdit::returnPressed, txtExponente,
            [this] { txtExponente->setFocus(); });
    connect(txtExponente, &QLineEdit::returnPressed, txtCoeficiente,
            [this] { txtCoeficiente->setFocus(); });
    connect(TxtZoomX, &QLineEdit::returnPressed, this, &FormFibonacci::BtnZoom_Click);
    connect(FlexValores, &Rejilla::Click, this, &FormFibonacci::FlexValores_Click);
}

// The zoom and both series must be set before Actualiza, which draws from them. The first
// exponential comes from the initial a_ and b_, not from the text of the boxes, which is read only
// when a button is pressed.
void FormFibonacci::Carga() {
    for (int n = 1; n <= kMaxFibonacci; ++n) FlexValores->setTextMatrix(n, 0, QString::number(n));
    zoomX_ = 1;
    CalculaFibonacci(kMaxFibonacci);
    CalculaExponencial(kMaxFibonacci);
    Actualiza();
    MuestraFicha(1);
}

void FormFibonacci::CalculaFibonacci(int n) {
    // The leading :: picks the free function; without it the name would mean this member, which
    // returns nothing.
    Fib_ = ::CalculaFibonacci(n);
}

void FormFibonacci::CalculaExponencial(int n) {
    // Index 0 is a filler, so that Expo_[n] belongs to the number n, as in the grid rows.
    Expo_.assign(n + 1, Moneda(0));
    for (int i = 1; i <= n; ++i) Expo_[i] = Moneda(ValorExponencial(a_, b_, i));
}

void FormFibonacci::Actualiza() {
    plano_->ActualizaEjes();
    DibujaExponencial();
    DibujaFibonacci();
    EscribeCocientes();
}

void FormFibonacci::DibujaFibonacci() {
    DibujaSerie(PlanoFibonacci::Serie::Fib, Fib_, 1);
}
void FormFibonacci::DibujaExponencial() {
    DibujaSerie(PlanoFibonacci::Serie::Exp, Expo_, 2);
}

// Writes one series into its grid column and places its points. The point of n stands n − 1 steps
// along the axis, so n = 1 falls on the origin, as nEnElOrigen tells the plot.
void FormFibonacci::DibujaSerie(PlanoFibonacci::Serie serie, const std::vector<Moneda>& valores,
                                int columna) {
    for (int n = 1; n <= kMaxFibonacci && n < int(valores.size()); ++n) {
        // The try is inside the loop so that a value that overflows gives up only its own n and
        // the remaining ones are still drawn.
        try {
            FlexValores->setTextMatrix(n, columna,
                                       Formato(valores[n], QStringLiteral("#,###,###,###")));
            // Parking comes before the sign test: a value of zero or less leaves its point parked
            // instead of where an earlier drawing had put it.
            plano_->Aparca(serie, n);
            if (valores[n] <= Moneda(0)) continue;
            plano_->Coloca(serie, n, n - 1, valores[n].ADouble());
        } catch (const ErrorDesbordamiento&) {
            continue;
        }
    }
}

void FormFibonacci::EscribeCocientes() {
    for (int n = 1; n <= kMaxFibonacci; ++n) {
        try {
            // The text stays empty when the exponential is not positive, which also clears a
            // quotient from an earlier run. Otherwise it is exponential over Fibonacci, divided as
            // doubles: with α = 1 and β = 0.5, row 10 gives 148.41 / 55 ≈ 2.70.
            QString cociente;
            if (Expo_[n] > Moneda(0))
                cociente = Formato(Expo_[n].ADouble() / Fib_[n].ADouble(),
                                   QStringLiteral("#,###,###,##0.00"));
            FlexValores->setTextMatrix(n, 3, cociente);
        } catch (const ErrorDesbordamiento&) {
            continue;
        }
    }
}

// AplicaCoeficientes relies on this order, α first and β second; BtnZoom_Click appends the zoom
// after them, as index 2.
QList<VentanaLeccion::Lectura> FormFibonacci::LecturasCoeficientes() const {
    return {Lectura{txtCoeficiente->text(), 10.0, false},
            Lectura{txtExponente->text(), 10.0, false}};
}

// Each coefficient is taken or refused by itself, and a refused one keeps its former value. The
// strict test wants the whole result to be numeric, while the loose one looks only at its first
// character, so "-0,5" is refused there because it starts with a sign. A result that passes must
// still convert in DecimalDeResultado before it is stored.
void FormFibonacci::AplicaCoeficientes(const QStringList& valores, bool estricto) {
    double* const destinos[] = {&a_, &b_};
    for (int i = 0; i < 2; ++i) {
        const QString& r = valores[i];
        const bool aceptado = estricto ? EsNumerico(r) : (!r.isEmpty() && r[0].isDigit());
        if (!aceptado) continue;
        if (const auto decimal = DecimalDeResultado(r)) *destinos[i] = *decimal;
    }
}

void FormFibonacci::BtnExp_Click() {
    // A click that AtiendeLectura takes for itself ends here and starts no second reading.
    if (AtiendeLectura(BtnExp)) return;
    Lee(
        LecturasCoeficientes(),
        [this](const QStringList& valores) {
            AplicaCoeficientes(valores, false);
            CalculaExponencial(kMaxFibonacci);
            Actualiza();
            // The verdict looks at the stored coefficients, so a refused box counts with its
            // former value. Both must lie within 0.001: 0.447 and 0.481 are accepted, but 0.45 for
            // α is about 0.0028 away and fails.
            const bool acierto = std::fabs(a_ - kAlfa) < 0.001 && std::fabs(b_ - kBeta) < 0.001;
            ReproduceVeredicto(ccrpAnimation, acierto);
        },
        Parada{PanelFicha(2), BtnExp, marchaExp_.get()});
}

// The zoom takes α and β too, when they read as plain numbers, even if the zoom itself is
// refused.
void FormFibonacci::BtnZoom_Click() {
    if (AtiendeLectura(BtnZoom)) return;
    Lee(
        LecturasCoeficientes() << Lectura{TxtZoomX->text(), 922337203685477.0, true},
        [this](const QStringList& valores) {
            AplicaCoeficientes(valores, true);
            // A refused zoom leaves before zoomX_ changes and before anything is redrawn; the same
            // happens below when the text does not convert.
            if (!EsNumerico(valores[2])) return;
            const auto zoom = DecimalDeResultado(valores[2]);
            if (!zoom) return;
            zoomX_ = *zoom;
            Actualiza();
        },
        Parada{PanelFicha(2), BtnZoom, marchaZoom_.get()});
}

void FormFibonacci::FlexValores_Click(int fila, int col) {
    // Clicks on the header row or on the column of n copy nothing. Elsewhere the clipboard gets
    // the text as the cell shows it, with its formatting and rounding.
    if (fila < 1 || col < 1) return;
    QApplication::clipboard()->setText(FlexValores->TextMatrix(fila, col));
}
