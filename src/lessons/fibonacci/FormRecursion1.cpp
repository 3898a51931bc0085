/*
 * Builds and runs a window that counts the calls of a recursive Fibonacci function and sets them
 * against an exponential typed by the user. The constructor builds two shared input panels, a plot
 * page and a table page, and MuevePaneles carries the panels to whichever page shows.
 * BtnFibR_Click reads n and EjecutaFibR starts a background job; its counts come back through a
 * shared board to MuestraCuentas, which fills table and plot, and the delivery puts the button
 * back. BtnExp_Click computes expo_ and draws it on the vertical scale the last run left, so its
 * points need a run first.
 */
#include "lessons/fibonacci/FormRecursion1.h"

#include <chrono>
#include <cmath>
#include <memory>

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bignum/ModBigNum.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Formato.h"
#include "lessons/fibonacci/RepartoColumnas.h"
#include "lessons/fibonacci/SerieFibonacci.h"
#include "shell/Accesibilidad.h"
#include "shell/RegistroLecciones.h"
#include "shell/TrabajoEnFondo.h"
#include "widgets/Rejilla.h"

namespace {

// Runs during static initialization. The constructor looks its description up under this same
// string and dereferences the result, so the two spellings must stay equal.
const bool registrada = RegistraVentana<FormRecursion1>(QStringLiteral("FormRecursión1"));

const QColor kVerde(0, 255, 0);
// Largest n accepted. It must not pass kMaxFibonacci (46), since n indexes fib_, expo_ and the
// plot's points; F(40) = 102,334,155 also fits the int32_t scale of the plot.
constexpr int kMaxN = 40;
constexpr int kNInicial = 20;
// How often the worker hands its counts to the window while a run lasts (the window draws
// them at most every 50 ms).
constexpr std::chrono::milliseconds kRefresco(20);

QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* label = new QLabel(texto, padre);
    label->setObjectName(nombre);
    return label;
}

QLineEdit* Caja(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* caja = new QLineEdit(texto, padre);
    caja->setObjectName(nombre);
    return caja;
}

// The points of a run of n stand ZoomX·L/F(n) ≈ L/(n + 2) apart: a little narrower than that,
// so that even n = 40 shows them one by one, and the exponential's a little narrower still.
std::pair<double, double> AnchosPuntos(int n) {
    // The axis is 4104 twips long. For n = 40 the points stand 4104/42 ≈ 98 apart, and the widths
    // come out as 4104/52.5 ≈ 78 and 78/1.25 ≈ 63.
    const double fib = (PlanoFibonacci::EjeXX2 - PlanoFibonacci::EjeXX1) / (1.25 * (n + 2));
    return {fib, fib / 1.25};
}

bool EsDecimalLlano(const QString& texto) {
    static const QRegularExpression cifras(QStringLiteral("^[0-9]+$"));
    return cifras.match(texto).hasMatch();
}

}  // namespace

FormRecursion1::FormRecursion1(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormRecursión1")), parent),
      trabajo_(new Trabajo(this)) {
    CreaPanelN();
    CreaPanelAjuste();
    CreaPaginas();
    Conecta();
    Carga();
    // The two input panels serve both pages, at the right of the plot or the table.
    const QList<QWidget*> entradas = {TxtN, BtnFibR, txtCoeficiente, txtExponente, BtnExp};
    DeclaraOrden(dialogo_->widget(0), entradas);
    DeclaraOrden(dialogo_->widget(1), QList<QWidget*>{FlexValores} + entradas);
}

void FormRecursion1::CreaPanelN() {
    PanelN = new QGroupBox(this);
    PanelN->setObjectName(QStringLiteral("PanelN"));
    auto* titulo = Etiqueta(QStringLiteral("Label(0)"), QStringLiteral("Calcular FibR(n)"), PanelN);
    titulo->setFont(QFont(QStringLiteral("Liberation Sans"), 12, QFont::Bold));
    TxtN = Caja(QStringLiteral("TxtN"), QString::number(kNInicial), PanelN);
    BtnFibR = new QPushButton(PanelN);
    BtnFibR->setObjectName(QStringLiteral("BtnFibR"));
    marcha_ = std::make_unique<BotonMarcha>(BtnFibR, QStringLiteral("Calcular FibR"));
    lblZoomX = Etiqueta(QStringLiteral("lblZoomX"), QString(), PanelN);
    Accesibilidad::NombraResultado(lblZoomX, QStringLiteral("Zoom del eje X"));
    auto* capa = new QGridLayout(PanelN);
    capa->addWidget(titulo, 0, 0, 1, 3);
    capa->addWidget(Etiqueta(QStringLiteral("Label(1)"), QStringLiteral("n = "), PanelN), 1, 0);
    capa->addWidget(TxtN, 1, 1);
    capa->addWidget(BtnFibR, 1, 2);
    capa->addWidget(Etiqueta(QStringLiteral("Label(2)"), QStringLiteral("Zoom X ="), PanelN), 2, 0);
    capa->addWidget(lblZoomX, 2, 1, 1, 2);
    MarcaEnMarcha(false);
}

void FormRecursion1::CreaPanelAjuste() {
    PanelAjuste = new QGroupBox(this);
    PanelAjuste->setObjectName(QStringLiteral("PanelAjuste"));
    txtCoeficiente = Caja(QStringLiteral("txtCoeficiente"), QStringLiteral("1"), PanelAjuste);
    txtExponente = Caja(QStringLiteral("txtExponente"), QStringLiteral("0,5"), PanelAjuste);
    BtnExp = new QPushButton(QStringLiteral("Calcular la exponencial"), PanelAjuste);
    BtnExp->setObjectName(QStringLiteral("BtnExp"));
    BtnExp->setIcon(PicSiguiente());
    BtnExp->setIconSize(PicSiguiente().deviceIndependentSize().toSize());
    auto* capa = new QGridLayout(PanelAjuste);
    auto* formula = Etiqueta(QStringLiteral("Label(3)"),
                             QStringLiteral("y = α e<sup>β(n-x+1)</sup>"), PanelAjuste);
    formula->setTextFormat(Qt::RichText);
    capa->addWidget(formula, 0, 0, 1, 2);
    capa->addWidget(Etiqueta(QStringLiteral("Label(4)"), QStringLiteral("α ="), PanelAjuste), 1, 0);
    capa->addWidget(txtCoeficiente, 1, 1);
    capa->addWidget(Etiqueta(QStringLiteral("Label(5)"), QStringLiteral("β ="), PanelAjuste), 2, 0);
    capa->addWidget(txtExponente, 2, 1);
    capa->addWidget(BtnExp, 3, 0, 1, 2);
}

// Page 0 gets the plot and the other the table, each taking the free width beside a side column
// fixed at 270 pixels. laterales_ is filled in page order, so MuevePaneles can index it by page
// number.
void FormRecursion1::CreaPaginas() {
    for (int i = 0; i < dialogo_->count(); ++i) {
        QWidget* pagina = dialogo_->widget(i);
        auto* capa = new QHBoxLayout(pagina);
        capa->setContentsMargins(8, 8, 8, 8);
        capa->setSpacing(12);
        capa->addWidget(i == 0 ? CreaPanelFibonacci(pagina) : CreaPanelValores(pagina), 1);
        auto* lateral = new QWidget(pagina);
        lateral->setFixedWidth(270);
        auto* columna = new QVBoxLayout(lateral);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(12);
        columna->addStretch(1);
        capa->addWidget(lateral);
        laterales_.push_back(lateral);
    }
}

QWidget* FormRecursion1::CreaPanelFibonacci(QWidget* pagina) {
    auto* panel = new QFrame(pagina);
    panel->setObjectName(QStringLiteral("PanelFib(0)"));
    PlanoFibonacci::Aspecto aspecto;
    aspecto.colorFib = kVerde;
    aspecto.leyendaFib = QStringLiteral("FibC(x)");
    aspecto.leyendaExp = QStringLiteral("y = α·e^(β(n−x+1))");
    aspecto.nombreX = QStringLiteral("x");
    aspecto.nombreY = QStringLiteral("FibC(x)");
    aspecto.nEnElOrigen = 0;  // point x stands x steps along
    // The counts fall from the upper left: the upper right stays free.
    aspecto.leyenda = {2300, 380};
    aspecto.redondeo = PlanoFibonacci::Redondeo::LejosDeCero;
    aspecto.nombreImagen = QStringLiteral("recursion");
    const auto [anchoFib, anchoExp] = AnchosPuntos(kNInicial);
    plano_ = new PlanoFibonacci(panel, aspecto, anchoFib, anchoExp, [this] { return zoomX_; });
    auto* capa = new QVBoxLayout(panel);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(plano_->PicFibonacci(), 1);
    return panel;
}

QWidget* FormRecursion1::CreaPanelValores(QWidget* pagina) {
    auto* panel = new QFrame(pagina);
    panel->setObjectName(QStringLiteral("PanelFib(1)"));
    FlexValores = new Rejilla(panel);
    FlexValores->setObjectName(QStringLiteral("FlexValores"));
    FlexValores->setAccessibleName(QStringLiteral("Tabla de valores"));
    FlexValores->setFixedRows(1);
    FlexValores->setFixedCols(1);
    // The columns are used by number elsewhere: 0 is x, 1 the counts from MuestraCuentas, 2 the
    // exponential from DibujaExponencial, 3 the Fibonacci number from PreparaTabla.
    FlexValores->setFormatString(QStringLiteral(
        "^n   |>FibC                            |>Exponencial            |>Fibonacci    "));
    new RepartoColumnas(FlexValores);
    auto* capa = new QVBoxLayout(panel);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(FlexValores);
    return panel;
}

void FormRecursion1::Conecta() {
    connect(BtnFibR, &QPushButton::clicked, this, &FormRecursion1::BtnFibR_Click);
    connect(BtnExp, &QPushButton::clicked, this, &FormRecursion1::BtnExp_Click);
    connect(dialogo_, &QTabWidget::currentChanged, this, &FormRecursion1::MuevePaneles);
}

void FormRecursion1::Carga() {
    // Runs while fib_ is still empty, so the Fibonacci column stays blank until a run or an
    // exponential prepares the table again.
    PreparaTabla(kNInicial);
    fib_ = CalculaFibonacci(kMaxFibonacci);
    expo_.assign(kMaxFibonacci + 1, 0);
    for (int i = 1; i <= kMaxFibonacci; ++i) {
        plano_->Aparca(PlanoFibonacci::Serie::Fib, i);
        plano_->Aparca(PlanoFibonacci::Serie::Exp, i);
    }
    dialogo_->setCurrentIndex(0);
    // setCurrentIndex emits nothing when page 0 is already current, so the panels are placed
    // explicitly; a second call finds them in place and skips them.
    MuevePaneles(0);
}

// Both input panels show on whichever page is showing, at the same place.
void FormRecursion1::MuevePaneles(int pagina) {
    if (pagina < 0 || pagina >= laterales_.size()) return;
    auto* columna = static_cast<QVBoxLayout*>(laterales_[pagina]->layout());
    for (QWidget* panel : {PanelN, PanelAjuste}) {
        if (panel->parentWidget() == laterales_[pagina]) continue;
        panel->setParent(laterales_[pagina]);
        // Inserting before the trailing stretch keeps the panels at the top and in order: with the
        // stretch alone count() is 1 and PanelN goes to 0, then PanelAjuste goes to 1.
        columna->insertWidget(columna->count() - 1, panel);
        // setParent hides a widget, so it has to be shown again.
        panel->show();
    }
}

// n from TxtN: only a plain whole number from 1 to 40 runs (the evaluator has already
// complained about one above 40).
VentanaLeccion::Lectura FormRecursion1::LecturaN() const {
    return Lectura{TxtN->text(), double(kMaxN), false};
}

std::optional<int> FormRecursion1::NDeValor(const QString& valor) {
    // The leading zero turns an empty reading into 0, which the range test refuses, and "-5" into
    // "0-5", which the digit test refuses; "25" becomes "025" and still reads as 25 in base 10.
    const QString texto = QStringLiteral("0") + valor;
    if (!EsDecimalLlano(texto)) return std::nullopt;
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok) return std::nullopt;
    if (n < 1 || n > kMaxN) return std::nullopt;
    return n;
}

// α or β: an empty box is 0; the evaluator's fractions are read in decimals; a failure or a
// negative value gives nothing.
std::optional<double> FormRecursion1::CoeficienteDeValor(const QString& valor) {
    if (valor.isEmpty()) return 0.0;
    if (valor.startsWith(u'-')) return std::nullopt;
    return DecimalDeResultado(valor);
}

// Row 0 is the heading, so x is also the row number and n values need n + 1 rows.
void FormRecursion1::PreparaTabla(int n) {
    FlexValores->setRows(n + 1);
    for (int x = 1; x <= n; ++x) {
        FlexValores->setTextMatrix(x, 0, QString::number(x));
        if (!fib_.empty())
            FlexValores->setTextMatrix(x, 3, Formato(fib_[x], QStringLiteral("#,###,###,###,###")));
    }
}

void FormRecursion1::MarcaEnMarcha(bool enMarcha) {
    if (enMarcha)
        marcha_->MuestraParada();
    else
        marcha_->MuestraInicio();
    BtnFibR->setProperty("Tag", enMarcha ? QStringLiteral("1") : QStringLiteral("0"));
}

// One button starts and stops. A click goes first to AtiendeLectura, then to the running job if
// there is one, and only otherwise starts a reading whose callback checks n and launches the run.
void FormRecursion1::BtnFibR_Click() {
    if (AtiendeLectura(BtnFibR)) return;
    if (trabajo_->EnCurso()) {
        // A stop is a state: further clicks while the run winds down do nothing.
        if (marcha_->Detiene()) {
            trabajo_->Detener();
            BtnFibR->setProperty("Tag", QStringLiteral("0"));
        }
        return;
    }
    Lee(
        LecturaN(),
        [this](const QString& valor) {
            const std::optional<int> n = NDeValor(valor);
            if (!n) {
                TxtN->setFocus();
                return;
            }
            EjecutaFibR(*n);
        },
        Parada{nullptr, BtnFibR, marcha_.get()});
}

// Everything the drawing depends on is set before the job starts: table rows, zoom, point widths,
// scale, and all points parked out of sight.
void FormRecursion1::EjecutaFibR(int n) {
    PreparaTabla(n);
    // For n = 20 this is 6765/22 = 307.5, which lrint takes to the even 308. It must be set before
    // setEscalaY, which redraws the axis numbers.
    zoomX_ = int(std::lrint(fib_[n].ADouble() / (n + 2)));  // half to even
    const auto [anchoFib, anchoExp] = AnchosPuntos(n);
    plano_->setAnchos(anchoFib, anchoExp);
    plano_->setEscalaY(int32_t(fib_[n].ADouble()));
    lblZoomX->setText(Formato(int64_t(zoomX_), QStringLiteral("#,###,###,###")));
    // All 46 points are parked, not just n of them, because the run before may have used a larger
    // n.
    for (int x = 1; x <= kMaxFibonacci; ++x) {
        plano_->Aparca(PlanoFibonacci::Serie::Fib, x);
        plano_->Aparca(PlanoFibonacci::Serie::Exp, x);
    }
    MarcaEnMarcha(true);
    // The worker's counts so far, drawn as they come.
    auto pizarra = std::make_shared<Pizarra<std::vector<int32_t>>>();
    // The board is shared by this callback and the worker, so it lives as long as either holds it.
    // The window draws from a copy of the counts, never from the counter's own vector.
    trabajo_->AlAvisar([this, pizarra](qint64) {
        MuestraCuentas(pizarra->Lee([](const std::vector<int32_t>& fibC) { return fibC; }));
    });
    trabajo_->Lanza<ContadorFibR::Cuentas>(
        [n, pizarra](const Trabajo::Encargo& encargo) {
            auto ultimo = std::chrono::steady_clock::now();
            ContadorFibR contador(n, encargo.Bandera(), [&](const ContadorFibR& c) {
                const auto ahora = std::chrono::steady_clock::now();
                if (ahora - ultimo < kRefresco) return;
                ultimo = ahora;
                pizarra->Escribe([&c](std::vector<int32_t>& fibC) { fibC = c.FibC(); });
                encargo.Avisa();
            });
            contador.Ejecuta();
            return contador.Hechas();
        },
        [this](ContadorFibR::Cuentas cuentas, bool) {
            // A stopped run keeps what it counted.
            if (!cuentas.fibC.empty()) {
                // cuentas has been moved from, so the drawing reads cuentas_. This last draw is
                // needed because counts made since the latest notice were not shown yet.
                cuentas_ = std::move(cuentas);
                MuestraCuentas(cuentas_->fibC);
            }
            MarcaEnMarcha(false);
        },
        // n, α and β wait for the run's end; the pages, the table and the plot stay live.
        EntradasDe(PanelN, {BtnFibR}) + EntradasDe(PanelAjuste));
}

// Serves both the live notices and the final delivery. Index 0 is skipped; a count of zero is
// written in the table but its point stays parked, since only positive counts are placed.
void FormRecursion1::MuestraCuentas(const std::vector<int32_t>& fibC) {
    for (int x = 1; x < int(fibC.size()); ++x) {
        if (x < FlexValores->Rows())
            FlexValores->setTextMatrix(x, 1,
                                       Formato(int64_t(fibC[x]), QStringLiteral("#,###,###,###")));
        if (fibC[x] <= 0) continue;
        try {
            // x is both the point's index and its distance in steps, matching nEnElOrigen = 0.
            // Without a scale Coloca throws, and that point alone is passed over.
            plano_->Coloca(PlanoFibonacci::Serie::Fib, x, x, fibC[x]);
        } catch (const ErrorDesbordamiento&) {
            continue;
        }
    }
}

// α, β and n are read together; a bad α or β keeps the last exponential, which is drawn for
// n all the same.
void FormRecursion1::BtnExp_Click() {
    if (AtiendeLectura(BtnExp)) return;
    Lee(
        {Lectura{txtCoeficiente->text(), 10.0, false}, Lectura{txtExponente->text(), 10.0, false},
         LecturaN()},
        [this](const QStringList& valores) {
            const std::optional<double> alfa = CoeficienteDeValor(valores[0]);
            const std::optional<double> beta = CoeficienteDeValor(valores[1]);
            const std::optional<int> n = NDeValor(valores[2]);
            if (!n) return;
            if (alfa && beta) CalculaExponencial(*alfa, *beta, *n);
            DibujaExponencial(*n);
        },
        Parada{nullptr, BtnExp});
}

void FormRecursion1::CalculaExponencial(double alfa, double beta, int n) {
    expo_.assign(kMaxFibonacci + 1, 0);
    // The exponent runs backwards: with n = 20, α = 1 and β = 0.5, x = 1 gives e^10 ≈ 22026 and x
    // = 20 gives e^0.5 ≈ 1.65, stored as 2. A value outside 32 bits is stored as 0.
    for (int x = 1; x <= n; ++x) expo_[x] = ValorExponencial(alfa, beta, n - x + 1);
}

void FormRecursion1::DibujaExponencial(int n) {
    PreparaTabla(n);
    for (int x = 1; x <= n; ++x) {
        try {
            FlexValores->setTextMatrix(x, 2,
                                       Formato(int64_t(expo_[x]), QStringLiteral("#,###,###,###")));
            // Parked first, so that an entry below 1 does not leave the point where an earlier
            // exponential put it.
            plano_->Aparca(PlanoFibonacci::Serie::Exp, x);
            // Until a run has set the scale this throws: the table already has its value and the
            // point stays parked.
            if (expo_[x] >= 1) plano_->Coloca(PlanoFibonacci::Serie::Exp, x, x, expo_[x]);
        } catch (const ErrorDesbordamiento&) {
            continue;
        }
    }
}
