/*
 * Lists the primes up to a typed limit in a four-column grid, using either the lesson's own sieve
 * or the library's list. BtnCriba_Click reads and checks the limit, then EjecutaCriba runs the
 * chosen algorithm as a background job; both ways end in TerminaCriba, which restores the
 * controls, and in MuestraLista, which gives the grid a function to compute cells on demand. The
 * same button stops a run, and a stopped run still shows what it holds. The list is kept alive by
 * that cell function, so it lasts until the grid is given another.
 */
#include "lessons/primes/PaginaCriba.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "core/Formato.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Animacion.h"
#include "widgets/Imagenes.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

constexpr double kMaximoMoneda = 922337203685477.0;
// Largest int32_t, which makes the int32_t(n) passed to ListPrimes lossless.
constexpr int64_t kMaximoLista = 2147483647;

}  // namespace

PaginaCriba::PaginaCriba(VentanaLeccion& ventana, QWidget* parent) : PaginaPrimos(ventana, parent) {
    // Order matters: the controls must exist before the connection, and Carga wraps BtnCriba in
    // marcha_, which the click handler uses.
    CreaControles();
    trabajo_ = new Trabajo(this, this);
    connect(BtnCriba, &QToolButton::clicked, this, &PaginaCriba::BtnCriba_Click);
    Carga();
}

PaginaCriba::~PaginaCriba() = default;

void PaginaCriba::CreaControles() {
    auto* capa = CapaDeFicha();
    capa->addWidget(
        Titulo(QStringLiteral("Label2(3)"), QStringLiteral("Criba de Eratóstenes"), this));

    auto* panel = Nombrado(new QFrame(this), QStringLiteral("PanelMaxPrimo"));
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(TwipsAPixeles(150));
    fila->addWidget(Etiqueta(QStringLiteral("Label1"), QStringLiteral("Primos hasta"), panel));
    txtMaxPrimo =
        Nombrado(new QLineEdit(QStringLiteral("65000"), panel), QStringLiteral("txtMaxPrimo"));
    txtMaxPrimo->setMinimumWidth(TwipsAPixeles(2400));
    txtMaxPrimo->setMaximumWidth(TwipsAPixeles(3600));
    fila->addWidget(txtMaxPrimo);
    const QString opciones[2] = {QStringLiteral("Eratóstenes"),
                                 QStringLiteral("Algoritmo mejorado")};
    for (int i = 0; i < 2; ++i) {
        optTipoCriba[i] = Nombrado(new QRadioButton(opciones[i], panel),
                                   QStringLiteral("optTipoCriba(%1)").arg(i));
        fila->addWidget(optTipoCriba[i]);
    }
    optTipoCriba[0]->setChecked(true);
    BtnCriba = BotonGrafico(QStringLiteral("BtnCriba"), QStringLiteral("Realizar la criba"), panel);
    fila->addWidget(BtnCriba);
    ccrpAnimation = Nombrado(new Animacion(panel), QStringLiteral("ccrpAnimation"));
    ccrpAnimation->setFixedSize(48, 40);
    fila->addWidget(ccrpAnimation);
    lblTiempo = Etiqueta(QStringLiteral("lblTiempo"), QStringLiteral("00:00:00"), panel);
    fila->addWidget(lblTiempo);
    fila->addStretch(1);
    capa->addWidget(panel);

    FlexPrimos = Nombrado(new Rejilla(this), QStringLiteral("FlexPrimos"));
    FlexPrimos->setCols(4);
    FlexPrimos->setFixedRows(0);
    FlexPrimos->setFixedCols(0);
    for (int c = 0; c < 4; ++c) {
        FlexPrimos->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        FlexPrimos->setColWidth(c, FlexPrimos->TextWidth(QStringLiteral("1.000.000.000")));
    }
    FlexPrimos->installEventFilter(this);
    capa->addWidget(FlexPrimos, 1);

    ProgressBar = Nombrado(new QProgressBar(this), QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    capa->addWidget(ProgressBar);
}

void PaginaCriba::Carga() {
    // The picture tiles the filled part of the bar, as the classic picture progress bar did.
    if (ExisteImagen(QStringLiteral("PROGRESO")))
        ProgressBar->setStyleSheet(QStringLiteral(
            "QProgressBar { border: 1px solid #8a96a3; border-radius: 2px; background: #ffffff;"
            " text-align: center; }"
            "QProgressBar::chunk { border-image: url(:/imagenes/PROGRESO.svg) 0 0 0 0 stretch "
            "stretch; }"));
    marcha_ = std::make_unique<BotonMarcha>(BtnCriba, QStringLiteral("Realizar la criba"));
    ccrpAnimation->Open(kClipRuedas);
    FlexPrimos->setRows(1);
}

// Watches only the grid, whose columns must be refitted to each new width; the event itself goes
// on as usual.
bool PaginaCriba::eventFilter(QObject* objeto, QEvent* evento) {
    // The scroll area lays out its viewport after this event, so the grid's own new width counts.
    if (objeto == FlexPrimos && evento->type() == QEvent::Resize)
        AjustaColumnasPrimos(PixelesATwips(static_cast<QResizeEvent*>(evento)->size().width()));
    return QWidget::eventFilter(objeto, evento);
}

void PaginaCriba::AjustaColumnasPrimos(int anchoRejilla) {
    // 300 twips are held back: a width of 6300 gives four columns of 1500. At 300 or less the old
    // widths stay.
    const int ancho = anchoRejilla - 300;
    if (ancho <= 0) return;
    for (int c = 0; c < 4; ++c) FlexPrimos->setColWidth(c, ancho / 4);
}

void PaginaCriba::BtnCriba_Click() {
    if (ventana_.AtiendeLectura(BtnCriba)) return;
    if (marcha_->EnMarcha()) {
        // A stop is a state: further clicks wait until the sieve has ended.
        if (marcha_->Detiene()) {
            // The clip stops at once, although the job may take a moment to end; TerminaCriba
            // therefore tests whether it still plays.
            ccrpAnimation->Stop();
            trabajo_->Detener();
        }
        return;
    }
    ventana_.Lee({txtMaxPrimo->text(), kMaximoMoneda},
                 [this](const QString& r) {
                     if (!EsEnteroDecimal(r)) {
                         txtMaxPrimo->setFocus();
                         return;
                     }
                     const int64_t n = r.toLongLong();
                     const bool propia = optTipoCriba[0]->isChecked();
                     // The limit binds the library's list alone; the lesson's own sieve works in
                     // int64_t.
                     if (!propia && n > kMaximoLista) {
                         // The library's list takes a 32-bit maximum.
                         MsgBox(
                             QStringLiteral("Con el algoritmo mejorado, el máximo es 2147483647"),
                             Icono::Informacion, QStringLiteral("Número demasiado grande"));
                         txtMaxPrimo->setFocus();
                         return;
                     }
                     EjecutaCriba(propia, n);
                 },
                 {this, BtnCriba, marcha_.get()});
}

void PaginaCriba::EjecutaCriba(bool propia, int64_t n) {
    marcha_->MuestraParada();
    ccrpAnimation->Play(true);
    // Set before MuestraTiempoCriba, which measures from it; TerminaCriba measures again from the
    // same start.
    inicio_ = QDateTime::currentDateTime();
    MuestraTiempoCriba();
    // Let the last list go before the next is built: two of 105 million primes would not fit
    // in the memory the lesson allows itself.
    FlexPrimos->setVirtualRows(0, {});
    FlexPrimos->setRows(0);
    // BtnCriba is left out of the inputs the job switches off, so the run can still be stopped.
    const QList<QWidget*> apagar = VentanaLeccion::EntradasDe(this, {BtnCriba});
    if (!propia) {
        // Shared by the worker that fills it and the delivery that shows it, and afterwards kept
        // by the grid.
        auto lista = std::make_shared<std::vector<uint32_t>>();
        trabajo_->Lanza<int32_t>(
            [n, lista](const Trabajo::Encargo& e) {
                // A negative result counts as an empty list; the flag's address lets the call see
                // a stop request.
                return std::max(0, ListPrimes(int32_t(n), lista.get(), &e.Bandera()));
            },
            [this, lista](int32_t cuenta, bool) {
                TerminaCriba();
                // The smaller of the reported count and the real size, so no cell reads past the
                // end of the list.
                MuestraPrimos(lista, std::min<int32_t>(cuenta, int32_t(lista->size())));
            },
            apagar);
        return;
    }
    // The lesson's own sieve, as a job: its progress comes back to the bar, and a stopped
    // sieve shows what it has.
    ProgressBar->setValue(0);
    trabajo_->AlAvisar(
        [this](qint64 porcentaje) { ProgressBar->setValue(std::clamp(int(porcentaje), 0, 100)); });
    auto criba = std::make_shared<CribaSeisK>();
    trabajo_->Lanza<bool>(
        [n, criba](const Trabajo::Encargo& e) {
            // The first callback is empty because the sieve runs off the window's thread and has
            // no events to let through; the second reports progress and returns false once a stop
            // is asked for, which ends the sieve.
            criba->Criba(
                n, [] {},
                [&e](int porcentaje) {
                    e.Avisa(porcentaje);
                    return !e.Parado();
                });
            return true;
        },
        [this, criba](bool, bool) {
            TerminaCriba();
            MuestraCriba(criba);
        },
        apagar);
}

// Common end of both algorithms, finished or stopped. The library's way reports no progress, so
// this is where the bar gets its full value.
void PaginaCriba::TerminaCriba() {
    if (ccrpAnimation->EnReproduccion()) ccrpAnimation->Stop();
    MuestraTiempoCriba();
    marcha_->MuestraInicio();
    ProgressBar->setValue(100);
}

void PaginaCriba::MuestraCriba(std::shared_ptr<const CribaSeisK> criba) {
    MuestraLista(int64_t(criba->Elementos().size()),
                 [criba](int64_t i) { return criba->Elementos()[size_t(i)]; });
}

void PaginaCriba::MuestraPrimos(std::shared_ptr<const std::vector<uint32_t>> primos,
                                int32_t cuenta) {
    MuestraLista(cuenta, [primos](int64_t i) { return int64_t((*primos)[size_t(i)]); });
}

// Four per row, row by row. The grid computes only the rows on show, so 26 million rows
// appear at once.
void PaginaCriba::MuestraLista(int64_t cuenta, std::function<int64_t(int64_t)> valor) {
    const int columnas = FlexPrimos->Cols();
    // Rounds up: 10 primes in 4 columns need 13/4 = 3 rows. An empty list gives 0 rows.
    const int64_t filas = (cuenta + columnas - 1) / columnas;
    FlexPrimos->setVirtualRows(int(filas), [cuenta, columnas, valor](int fila, int col) {
        // Row 2, column 1 is index 9, the last of those 10; columns 2 and 3 of that row lie past
        // the end and stay blank.
        const int64_t i = int64_t(fila) * columnas + col;
        if (i < 0 || i >= cuenta) return QString();
        return Formato(valor(i), QStringLiteral("#,###,###,###"));
    });
    FlexPrimos->setTopRow(0);
}

void PaginaCriba::MuestraTiempoCriba() {
    lblTiempo->setText(Transcurrido(inicio_));
}
