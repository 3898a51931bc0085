/*
 * Factors the number in the box with one of three algorithms and lists the factors with their
 * exponents. A click reads and checks the number, starts the clock and the animation, and hands
 * the work to a background job; the job's closing callback, back on the page, calls
 * TerminaFactorizacion and fills the table. The two simpler algorithms deliver a ColFactores kept
 * in factores_, while the library delivers lists of texts and reports its stages through a shared
 * board. Both routes end in OrdenaFactores, which sorts, sizes and colours the rows. A number
 * below 1 skips the job for the simpler algorithms and finishes at once.
 */
#include "lessons/primes/PaginaFactorizacion.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "core/Formato.h"
#include "core/Windows1252.h"
#include "lessons/primes/FactorizaIngenuo.h"
#include "shell/ModGlobal.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Animacion.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// The largest whole number the lesson's own algorithms accept. It is kept as text because it is
// compared with the input before any conversion, and the refusal message quotes it.
const QString kMaximoMonedaTexto = QStringLiteral("922337203685477");
// Red dark enough to read on white (6.5:1; pure red is 4:1).
const QColor kRojoLegible(192, 0, 0);

// What the engine is doing, as the page says it.
QString TextoEtapa(const EtapaFactorizacion& e) {
    using Fase = EtapaFactorizacion::Fase;
    // Fills only %1, the digit count, and leaves the higher markers for the caller. QString::arg
    // replaces the lowest markers still present, so the later arg calls start at %2.
    const auto cifras = [&](const char* clave) {
        return Texto(QString::fromUtf8(clave)).arg(e.cifras);
    };
    const auto numero = [](int64_t n) { return Formato(n, QStringLiteral("#,###,###,##0")); };
    switch (e.fase) {
        case Fase::Division:
            return cifras("División por tentativa (%1 cifras)");
        case Fase::Rho:
            return cifras("Rho de Pollard (%1 cifras)");
        case Fase::Ecm:
            // With 45 digits, curve 7 of 200, the first step gives "ECM (45 cifras): curva %2 de
            // %3, B1 %4", and this call then puts 7 in %2, 200 in %3 and the bound in %4. The
            // order of the arguments must follow the markers.
            return cifras("ECM (%1 cifras): curva %2 de %3, B1 %4")
                .arg(numero(e.curva), numero(e.curvas), numero(int64_t(e.b1)));
        case Fase::Criba:
            // Until the number of relations needed is known to be positive, the shorter sentence
            // avoids showing a count against a meaningless total.
            if (e.necesarias <= 0) return cifras("Criba cuadrática (%1 cifras)");
            return cifras("Criba cuadrática (%1 cifras): %2 de %3 relaciones")
                .arg(numero(e.relaciones), numero(e.necesarias));
        case Fase::Algebra:
            return cifras("Álgebra lineal (%1 cifras): %2 relaciones").arg(numero(e.relaciones));
        case Fase::Resultado:
            return e.completa ? Texto(QStringLiteral("Factorización completa"))
                              : Texto(QStringLiteral("Factorización incompleta"));
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new stage is added without its text.
    return {};
}

}  // namespace

PaginaFactorizacion::PaginaFactorizacion(VentanaLeccion& ventana, QWidget* parent)
    : PaginaPrimos(ventana, parent) {
    // The widgets come first because Conecta and Carga use them without checking for null, and the
    // job object must exist before a click can launch anything.
    CreaControles();
    trabajo_ = new Trabajo(this, this);
    Conecta();
    Carga();
}

PaginaFactorizacion::~PaginaFactorizacion() = default;

void PaginaFactorizacion::CreaControles() {
    auto* capa = CapaDeFicha();
    capa->addWidget(Titulo(QStringLiteral("Label2(1)"), QStringLiteral("Factorización"), this));
    capa->addWidget(Etiqueta(QStringLiteral("Label5"),
                             QStringLiteral("Introduce el número a factorizar"), this));

    auto* fila = new QHBoxLayout;
    txtN = Nombrado(new QLineEdit(this), QStringLiteral("txtN"));
    fila->addWidget(txtN, 1);
    BtnFactoriza = BotonGrafico(QStringLiteral("BtnFactoriza"), QStringLiteral("Factorizar"), this);
    fila->addWidget(BtnFactoriza);
    ccrpAniFactorizando = Nombrado(new Animacion(this), QStringLiteral("ccrpAniFactorizando"));
    ccrpAniFactorizando->setFixedSize(48, 40);
    fila->addWidget(ccrpAniFactorizando);
    lblTiempoFactorizando =
        Etiqueta(QStringLiteral("lblTiempoFactorizando"), QStringLiteral("00:00:00"), this);
    fila->addWidget(lblTiempoFactorizando);
    capa->addLayout(fila);

    auto* opciones = new QHBoxLayout;
    const QString textos[3] = {QStringLiteral("Algoritmo ingenuo"),
                               QStringLiteral("Algoritmo mejorado"),
                               QStringLiteral("Algoritmo avanzado")};
    // The three buttons share a parent widget, which is enough for Qt to make them mutually
    // exclusive without a button group. The index in the array is the algorithm number used by
    // Factoriza.
    for (int i = 0; i < 3; ++i) {
        OptAlgoritmo[i] =
            Nombrado(new QRadioButton(textos[i], this), QStringLiteral("OptAlgoritmo(%1)").arg(i));
        opciones->addWidget(OptAlgoritmo[i]);
    }
    OptAlgoritmo[2]->setChecked(true);
    opciones->addStretch(1);
    // The library's algorithm says what it is doing while it works.
    lblEtapa = Etiqueta(QStringLiteral("lblEtapa"), QString(), this);
    lblEtapa->setAccessibleName(Texto(QStringLiteral("Etapa de la factorización")));
    opciones->addWidget(lblEtapa);
    capa->addLayout(opciones);

    FlexFactores = Nombrado(new Rejilla(this), QStringLiteral("FlexFactores"));
    // An empty table is the heading row alone. Factor rows therefore start at 1, and Rows() is the
    // number of factors plus one.
    FlexFactores->setCols(2);
    FlexFactores->setRows(1);
    FlexFactores->setFixedRows(1);
    FlexFactores->setFixedCols(0);
    FlexFactores->setTextMatrix(0, 0, QStringLiteral("Factor"));
    FlexFactores->setTextMatrix(0, 1, QStringLiteral("Exponente"));
    for (int c = 0; c < 2; ++c) {
        FlexFactores->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        FlexFactores->setFixedAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    FlexFactores->setToolTip(QStringLiteral("Factores"));
    // The filter lets the page refit the columns in eventFilter whenever the grid changes size.
    FlexFactores->installEventFilter(this);
    capa->addWidget(FlexFactores, 1);

    TimerFactorizando = new QTimer(this);
    TimerFactorizando->setObjectName(QStringLiteral("TimerFactorizando"));
    TimerFactorizando->setInterval(100);
}

void PaginaFactorizacion::Conecta() {
    connect(BtnFactoriza, &QToolButton::clicked, this, &PaginaFactorizacion::BtnFactoriza_Click);
    // Return in the box takes the same path as the button, with the same checks; with Shift held
    // it does nothing here.
    connect(txtN, &QLineEdit::returnPressed, this, [this] {
        if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) BtnFactoriza_Click();
    });
    connect(TimerFactorizando, &QTimer::timeout, this,
            &PaginaFactorizacion::TimerFactorizando_Timer);
    // Only factor rows open for editing: row 0 is the heading, and the upper bound guards against
    // a row that is no longer in the table.
    connect(FlexFactores, &Rejilla::Click, this, [this](int, int) {
        // The user may write in the table; nothing reads it back.
        if (FlexFactores->Row() >= 1 && FlexFactores->Row() < FlexFactores->Rows())
            FlexFactores->EditCell();
    });
}

void PaginaFactorizacion::Carga() {
    marcha_ = std::make_unique<BotonMarcha>(BtnFactoriza, QStringLiteral("Factorizar"),
                                            QStringLiteral("Detener factorización"));
    ccrpAniFactorizando->Open(kClipRuedas);
}

bool PaginaFactorizacion::eventFilter(QObject* objeto, QEvent* evento) {
    // The scroll area lays out its viewport after this event, so the grid's own new width counts.
    if (objeto == FlexFactores && evento->type() == QEvent::Resize)
        AjustaColumnasFactores(PixelesATwips(static_cast<QResizeEvent*>(evento)->size().width()));
    // The event is passed on to the base class, not consumed, so the grid still handles its own
    // resize.
    return QWidget::eventFilter(objeto, evento);
}

// The columns share the grid's width (the second leaves room for the scroll bar); a factor
// longer than its share widens its column and the exponents take what is left, never less
// than they need: a table filled while its page was hidden looks the same as one filled in
// view.
void PaginaFactorizacion::AjustaColumnasFactores(int ancho) {
    // Widths here are in twips. At 600 the shares below would give 300 to the factor and 600 - 300
    // - 300 = 0 to the exponent, so narrower grids keep their columns as they are.
    if (ancho <= 600) return;
    // This must run first: the widths it sets are the minimums read by the two lines below. With a
    // width of 6000 and contents needing 2000 and 900, the columns become 3000 and 2700. A factor
    // needing 5500 gives 5500 and 900, wider than the grid together.
    FlexFactores->AutoSize(0, 1);
    const int factor = std::max(ancho / 2, FlexFactores->ColWidth(0));
    const int exponente = std::max(FlexFactores->ColWidth(1), ancho - factor - 300);
    FlexFactores->setColWidth(0, factor);
    FlexFactores->setColWidth(1, exponente);
}

void PaginaFactorizacion::BtnFactoriza_Click() {
    if (ventana_.AtiendeLectura(BtnFactoriza)) return;
    if (marcha_->EnMarcha()) {
        // A stop is a state: further clicks wait until the factorization has ended.
        if (marcha_->Detiene()) DetieneFactorizacion();
        return;
    }
    // The choice is taken before the reading starts and captured by value, so the run uses the
    // algorithm selected at the moment of the click.
    const int algoritmo = OptAlgoritmo[0]->isChecked() ? 0 : OptAlgoritmo[1]->isChecked() ? 1 : 2;
    ventana_.Lee({txtN->text()},
                 [this, algoritmo](const QString& n) {
                     // Text that is not a whole decimal number goes no further and gives the focus
                     // back to the box; the clock and the button have not been touched yet.
                     if (!EsEnteroDecimal(n)) {
                         txtN->setFocus();
                         return;
                     }
                     // The lesson's own algorithms take fixed-point numbers only.
                     if (algoritmo < 2 && !AdmiteAlgoritmoPropio(n)) return;
                     // The whole running state is set up before Factoriza, because that call can
                     // finish at once for a number below 1, and TerminaFactorizacion must find it
                     // in place to undo it. The direct call to the timer's slot replaces the
                     // previous run's time without waiting for the first tick.
                     marcha_->MuestraParada();
                     TimerFactorizando->start();
                     inicio_ = QDateTime::currentDateTime();
                     TimerFactorizando_Timer();
                     ccrpAniFactorizando->Play(true);
                     Factoriza(algoritmo, n);
                 },
                 {this, BtnFactoriza, marcha_.get()});
}

// Each launched job and the immediate exit in Factoriza end here. The time is written once more so
// that the label shows the moment the work really ended, even after a stop had already halted the
// timer. The animation is tested first because DetieneFactorizacion may have stopped it.
void PaginaFactorizacion::TerminaFactorizacion() {
    TimerFactorizando_Timer();
    TimerFactorizando->stop();
    marcha_->MuestraInicio();
    if (ccrpAniFactorizando->EnReproduccion()) ccrpAniFactorizando->Stop();
}

// Only asks the job to stop. The button is left alone, since it returns to its starting state in
// TerminaFactorizacion, when the job has actually ended.
void PaginaFactorizacion::DetieneFactorizacion() {
    TimerFactorizando->stop();
    trabajo_->Detener();
    ccrpAniFactorizando->Stop();
}

bool PaginaFactorizacion::AdmiteAlgoritmoPropio(const QString& n) {
    // An answer of 2 means the second argument is the larger, so 922337203685478 is refused.
    // Negative numbers of any length pass this test and are caught in Factoriza before they are
    // converted.
    if (BMax(AWindows1252(kMaximoMonedaTexto), AWindows1252(n)) != 2) return true;
    MsgBox(QStringLiteral("Solo puede dar números grandes con el algoritmo avanzado.\r\n"
                          "Con el algoritmo seleccionado, el máximo es ") +
               kMaximoMonedaTexto,
           Icono::Informacion, QStringLiteral("Número demasiado grande"));
    return false;
}

void PaginaFactorizacion::Factoriza(int algoritmo, const QString& n) {
    // The button is named apart from the page's other inputs because it must still take the click
    // that stops the run.
    const QList<QWidget*> apagar = VentanaLeccion::EntradasDe(this, {BtnFactoriza});
    if (algoritmo == 2) {
        struct Resultado {
            // The flag hecha is set as the last step of the job, so a result left at its defaults
            // can be told from a finished one, even though completa starts as true.
            bool hecha = false, completa = true, fallo = false;
            QStringList primos, exponentes;
            QString motivo;
        };
        // The engine's stages reach the page through a board, drawn at most every 50 ms.
        auto etapa = std::make_shared<Pizarra<std::optional<EtapaFactorizacion>>>();
        // The handler is installed before the launch so that the first stage reported finds it.
        // Both sides hold the board through a shared pointer, which keeps it alive as long as
        // either lambda needs it.
        trabajo_->AlAvisar([this, etapa](qint64) { MuestraEtapa(*etapa); });
        lblEtapa->clear();
        trabajo_->Lanza<Resultado>(
            [n, etapa](const Trabajo::Encargo& e) {
                // This runs inside the job, so it touches no widget: it overwrites the board with
                // the latest stage and raises a notice. Stages that follow each other quickly may
                // replace one another before they are drawn.
                const AvisoFactorizacion aviso = [&e, etapa](const EtapaFactorizacion& et) {
                    etapa->Escribe([&](std::optional<EtapaFactorizacion>& d) { d = et; });
                    e.Avisa();
                };
                // The engine is given the address of a local object, so the pointer has to be
                // withdrawn before this lambda returns; otherwise it would dangle.
                FijaAvisoDelHilo(&aviso);
                Resultado r;
                // The leading :: selects the library's function, since the plain name would find
                // this class's own method. The job's flag is passed along so that a stop reaches
                // the engine, and a nonzero answer means the factorization is complete.
                r.completa = ::Factoriza(n, r.primos, r.exponentes, &e.Bandera()) != 0;
                FijaAvisoDelHilo(nullptr);
                const FinFactorizacion fin = UltimaFactorizacion();
                r.fallo = fin.causa == FinFactorizacion::Causa::Fallo;
                r.motivo = QString::fromStdString(fin.motivo);
                r.hecha = true;
                return r;
            },
            [this, etapa](Resultado r, bool detenido) {
                TerminaFactorizacion();
                // Drawing is limited in rate, so the last stage may still be waiting on the board;
                // it is shown here before a stop replaces it with its own text.
                MuestraEtapa(*etapa);
                if (detenido) lblEtapa->setText(Texto(QStringLiteral("Factorización detenida")));
                // A stop keeps every prime found, and the rest as the cofactor in red; a
                // failure shows nothing.
                if (!r.hecha) return;
                LlenaFactoresBiblioteca(r.primos, r.exponentes, r.completa);
                // A run cut short by something other than its budget or a stop says why.
                if (!r.completa && r.fallo && !detenido)
                    MsgBox(Texto(QStringLiteral("La factorización no se ha completado: %1"))
                               .arg(r.motivo),
                           Icono::Exclamacion, Texto(QStringLiteral("Factorización")));
            },
            apagar);
        return;
    }
    // Below 1 there is nothing to factor (and a large negative number is no fixed-point value).
    if (n.startsWith(u'-') || n == QStringLiteral("0")) {
        // An empty collection leaves only the heading in the table. No job has been launched, so
        // TerminaFactorizacion is called directly.
        factores_ = std::make_shared<ColFactores>();
        LlenaFactoresPropios();
        TerminaFactorizacion();
        return;
    }
    // The conversion cannot overflow: AdmiteAlgoritmoPropio has limited the value to
    // 922337203685477, far below the 64-bit limit, and negative numbers have already left.
    const Moneda valor = Moneda::DesdeEntero(n.toLongLong());
    if (algoritmo == 1) {
        // Trial division by 6k ± 1 takes a fraction of a second at most; a stopped run's
        // table is not shown.
        trabajo_->Lanza<std::shared_ptr<ColFactores>>(
            [valor](const Trabajo::Encargo& e) { return FactorizaDivisiones(valor, &e.Bandera()); },
            [this](std::shared_ptr<ColFactores> f, bool detenido) {
                TerminaFactorizacion();
                // A stopped or missing result leaves both factores_ and the table as they were.
                if (detenido || !f) return;
                factores_ = f;
                LlenaFactoresPropios();
            },
            apagar);
        return;
    }
    // The naive algorithm, as a job: a prime near the bound takes minutes of divisions. A
    // stopped run shows the factors it found.
    trabajo_->Lanza<std::shared_ptr<ColFactores>>(
        [valor](const Trabajo::Encargo& e) { return FactorizaIngenuo(valor, e.Bandera()); },
        [this](std::shared_ptr<ColFactores> f, bool) {
            TerminaFactorizacion();
            // LlenaFactoresPropios dereferences factores_, so a missing result is replaced by an
            // empty collection.
            factores_ = f ? f : std::make_shared<ColFactores>();
            LlenaFactoresPropios();
        },
        apagar);
}

void PaginaFactorizacion::LlenaFactoresPropios() {
    // One row is added for the heading: 360 = 2^3 · 3^2 · 5 has three distinct factors and needs
    // four rows.
    FlexFactores->setRows(factores_->Count() + 1);
    int fila = 1;
    for (const auto& factor : *factores_) {
        FlexFactores->setTextMatrix(fila, 0, factor->Primo.ATexto());
        FlexFactores->setTextMatrix(fila, 1, QString::number(factor->exponente));
        ++fila;
    }
    OrdenaFactores(QString());
}

void PaginaFactorizacion::LlenaFactoresBiblioteca(const QStringList& primos,
                                                  const QStringList& exponentes, bool completa) {
    FlexFactores->setRows(int(primos.size()) + 1);
    for (int j = 0; j < primos.size(); ++j) {
        FlexFactores->setTextMatrix(j + 1, 0, primos[j]);
        // QStringList::value returns an empty text when the index is out of range, so a shorter
        // list of exponents leaves blank cells.
        FlexFactores->setTextMatrix(j + 1, 1, exponentes.value(j));
    }
    // In an incomplete result the last entry is the unfinished cofactor. It is passed as text
    // because the sort may move its row, and the empty case is tested first because last() needs a
    // nonempty list.
    OrdenaFactores(completa || primos.isEmpty() ? QString() : primos.last());
}

// Sorted by the factor; the cofactor the library left unfinished, wherever the sort puts it,
// is shown in red.
void PaginaFactorizacion::OrdenaFactores(const QString& incompleto) {
    const int ultima = FlexFactores->Rows() - 1;
    // Every factor row goes back to black first, so that red left by an earlier incomplete run
    // does not mark a proper factor.
    for (int f = 1; f <= ultima; ++f)
        for (int c = 0; c < 2; ++c) FlexFactores->setCellForeColor(f, c, Qt::black);
    AjustaColumnasFactores(PixelesATwips(FlexFactores->width()));
    if (ultima < 1) return;
    FlexFactores->Sort(Rejilla::Orden::GenericoAscendente, 1, ultima, 0, 0);
    FlexFactores->Select(0, 0);
    if (incompleto.isEmpty()) return;
    // The cofactor is found again by its text now that the rows are in their final order, and both
    // its cells are coloured.
    for (int f = 1; f <= ultima; ++f)
        if (FlexFactores->TextMatrix(f, 0) == incompleto)
            for (int c = 0; c < 2; ++c) FlexFactores->setCellForeColor(f, c, kRojoLegible);
}

void PaginaFactorizacion::MuestraEtapa(Pizarra<std::optional<EtapaFactorizacion>>& etapa) {
    // The stage is copied out of the board and formatted afterwards, outside the reading. Before
    // the first stage is written the optional is empty and the label keeps its text.
    const std::optional<EtapaFactorizacion> e =
        etapa.Lee([](const std::optional<EtapaFactorizacion>& d) { return d; });
    if (e) lblEtapa->setText(TextoEtapa(*e));
}

void PaginaFactorizacion::TimerFactorizando_Timer() {
    lblTiempoFactorizando->setText(Transcurrido(inicio_));
}
