/*
 * Runs the prime number lesson's window: a sieve, a primality test, a factorization and a problem
 * with two primes. The constructor builds the pages, then the three jobs, then the connections,
 * and Carga sets the first state. On the first three of these pages a click launches a job with
 * copies of the input, and a second function, run when the job has ended, fills the page's
 * widgets. The sieve and factorization buttons serve as start and stop: a stop only asks the job
 * to end, and that second function puts the button back.
 */
#include "lessons/primes/FormPrimos.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Aleatorio.h"
#include "core/Dialogos.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Formato.h"
#include "core/TextoNumerico.h"
#include "core/Windows1252.h"
#include "lessons/primes/FactorizaIngenuo.h"
#include "lessons/primes/TablaPi.h"
#include "shell/ModGlobal.h"
#include "shell/RegistroLecciones.h"
#include "widgets/Animacion.h"
#include "widgets/Imagenes.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

// The initializer runs when the program loads, so the window is registered before it can be asked
// for by name; the constructor looks up its description under the same name.
static const bool registrada = RegistraVentana<FormPrimos>(QStringLiteral("FormPrimos"));

namespace {

// The bound of the sieve's box, given to the evaluator as a double, which holds this whole number
// exactly. kMaximoMonedaTexto is the same number as text, for BMax and the message, so the two
// change together.
constexpr double kMaximoMoneda = 922337203685477.0;
// The largest 32-bit signed integer: EjecutaCriba casts the maximum to int32_t for the library's
// list, and BtnCriba_Click turns larger ones away before that.
constexpr int64_t kMaximoLista = 2147483647;
const QString kMaximoMonedaTexto = QStringLiteral("922337203685477");
const QString kClipRuedas = QStringLiteral("ClipArt\\RUEDAS.AVI");
const QString kPromptVacio = QStringLiteral("Introduzca un número para ver si es primo");
const QString kPromptPulse = QStringLiteral("Pulse en el botón para ver si es primo");
// Red dark enough to read on white (6.5:1; pure red is 4:1).
const QColor kRojoLegible(192, 0, 0);
const QString kPromptEntero = QStringLiteral("Introduzca un número entero positivo");

// A plain signed integer as the evaluator writes it ("-12", "360"); rationals and
// decimals are not whole.
bool EsEnteroDecimal(const QString& texto) {
    if (texto.isEmpty() || texto.startsWith(kError)) return false;
    const int desde = texto.startsWith(u'-') ? 1 : 0;
    // A lone minus sign has no character left for the loop to refuse, so it is caught here. "-12"
    // passes; "3/4" and "2,5" fail at their second character.
    if (desde == texto.size()) return false;
    for (int i = desde; i < texto.size(); ++i)
        if (!texto[i].isDigit()) return false;
    return true;
}

template <class W>
W* Nombrado(W* w, const QString& nombre) {
    w->setObjectName(nombre);
    return w;
}

QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    return Nombrado(new QLabel(texto, padre), nombre);
}

QLabel* Titulo(const QString& nombre, const QString& texto, QWidget* padre) {
    QLabel* l = Etiqueta(nombre, texto, padre);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    return l;
}

QToolButton* BotonGrafico(const QString& nombre, const QString& consejo, QWidget* padre) {
    auto* b = Nombrado(new QToolButton(padre), nombre);
    b->setToolTip(consejo);
    b->setAutoRaise(false);
    b->setMinimumSize(36, 32);
    return b;
}

QVBoxLayout* CapaDeFicha(QWidget* ficha) {
    auto* capa = new QVBoxLayout(ficha);
    const int m = TwipsAPixeles(200);
    capa->setContentsMargins(m, m, m, m);
    capa->setSpacing(TwipsAPixeles(120));
    return capa;
}

}  // namespace

// The order counts: Carga calls txtNumBits_Change, which asks trabajoTest_ whether it is running,
// so the jobs must exist by then. The description is dereferenced without a test, so this window's
// name has to be among the lessons' descriptions.
FormPrimos::FormPrimos(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormPrimos")), parent) {
    CreaPaginaCriba();
    CreaPaginaTest();
    CreaPaginaFactorizacion();
    CreaPaginaCuestiones();
    trabajoTest_ = new Trabajo(this, PanelFicha(3));
    trabajoCriba_ = new Trabajo(this, PanelFicha(2));
    trabajoFactoriza_ = new Trabajo(this, PanelFicha(4));
    Conecta();
    Carga();
    if (wbIntro) new TablaPi(wbIntro, PanelFicha(1));
}

FormPrimos::~FormPrimos() = default;

// ---------------------------------------------------------------- building

void FormPrimos::CreaPaginaCriba() {
    QFrame* ficha = PanelFicha(2);
    auto* capa = CapaDeFicha(ficha);
    capa->addWidget(
        Titulo(QStringLiteral("Label2(3)"), QStringLiteral("Criba de Eratóstenes"), ficha));

    auto* panel = Nombrado(new QFrame(ficha), QStringLiteral("PanelMaxPrimo"));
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

    FlexPrimos = Nombrado(new Rejilla(ficha), QStringLiteral("FlexPrimos"));
    FlexPrimos->setCols(4);
    FlexPrimos->setFixedRows(0);
    FlexPrimos->setFixedCols(0);
    for (int c = 0; c < 4; ++c) {
        FlexPrimos->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        FlexPrimos->setColWidth(c, FlexPrimos->TextWidth(QStringLiteral("1.000.000.000")));
    }
    FlexPrimos->installEventFilter(this);
    capa->addWidget(FlexPrimos, 1);

    ProgressBar = Nombrado(new QProgressBar(ficha), QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    capa->addWidget(ProgressBar);
}

void FormPrimos::CreaPaginaTest() {
    QFrame* ficha = PanelFicha(3);
    auto* capa = CapaDeFicha(ficha);
    auto* panel = Nombrado(new QFrame(ficha), QStringLiteral("PanelTest"));
    auto* rejilla = new QGridLayout(panel);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setHorizontalSpacing(TwipsAPixeles(150));
    rejilla->setVerticalSpacing(TwipsAPixeles(150));
    rejilla->addWidget(Titulo(QStringLiteral("Label2(5)"), QStringLiteral("Test"), panel), 0, 0, 1,
                       4);

    rejilla->addWidget(Etiqueta(QStringLiteral("Label2(0)"), QStringLiteral("Número"), panel), 1,
                       0);
    txtNumero = Nombrado(new QLineEdit(panel), QStringLiteral("txtNúmero"));
    txtNumero->setToolTip(QStringLiteral("Número"));
    rejilla->addWidget(txtNumero, 1, 1, 1, 3);

    cmdEsPrimo = Nombrado(new QPushButton(QStringLiteral("¿Es primo?"), panel),
                          QStringLiteral("cmdEsPrimo"));
    cmdEsPrimo->setToolTip(QStringLiteral("Decide si el número es primo"));
    cmdSigPrimo = Nombrado(new QPushButton(QStringLiteral("Siguiente primo"), panel),
                           QStringLiteral("cmdSigPrimo"));
    cmdSigPrimo->setToolTip(QStringLiteral("Busca el primo siguiente"));
    for (QPushButton* b : {cmdEsPrimo, cmdSigPrimo}) b->setMinimumWidth(TwipsAPixeles(1800));
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdEsPrimo);
    botones->addWidget(cmdSigPrimo);
    botones->addStretch(1);
    rejilla->addLayout(botones, 2, 1, 1, 3);

    imgTestPrimo = Nombrado(new QLabel(panel), QStringLiteral("imgTestPrimo"));
    imgTestPrimo->setFixedSize(48, 96);
    imgTestPrimo->setAlignment(Qt::AlignCenter);
    rejilla->addWidget(imgTestPrimo, 3, 1, Qt::AlignLeft);
    LabelPrimo = Etiqueta(QStringLiteral("LabelPrimo"), kPromptVacio, panel);
    QFont letra = LabelPrimo->font();
    letra.setPointSizeF(letra.pointSizeF() * 1.3);
    LabelPrimo->setFont(letra);
    rejilla->addWidget(LabelPrimo, 3, 2, 1, 2);

    rejilla->addWidget(Etiqueta(QStringLiteral("Label2(2)"), QStringLiteral("Nº de bits"), panel),
                       4, 0);
    txtNumBits = Nombrado(new QLineEdit(panel), QStringLiteral("txtNumBits"));
    txtNumBits->setToolTip(QStringLiteral("Nº de bits del primo dado"));
    txtNumBits->setMaximumWidth(TwipsAPixeles(1800));
    rejilla->addWidget(txtNumBits, 4, 1);
    cmdNumBits = BotonGrafico(QStringLiteral("cmdNumBits"),
                              QStringLiteral("Busca un primo con ese nº de bits"), panel);
    rejilla->addWidget(cmdNumBits, 4, 2, Qt::AlignLeft);
    rejilla->setColumnStretch(3, 1);
    capa->addWidget(panel);
    capa->addStretch(1);
}

void FormPrimos::CreaPaginaFactorizacion() {
    QFrame* ficha = PanelFicha(4);
    auto* capa = CapaDeFicha(ficha);
    capa->addWidget(Titulo(QStringLiteral("Label2(1)"), QStringLiteral("Factorización"), ficha));
    capa->addWidget(Etiqueta(QStringLiteral("Label5"),
                             QStringLiteral("Introduce el número a factorizar"), ficha));

    auto* fila = new QHBoxLayout;
    txtN = Nombrado(new QLineEdit(ficha), QStringLiteral("txtN"));
    fila->addWidget(txtN, 1);
    BtnFactoriza =
        BotonGrafico(QStringLiteral("BtnFactoriza"), QStringLiteral("Factorizar"), ficha);
    fila->addWidget(BtnFactoriza);
    ccrpAniFactorizando = Nombrado(new Animacion(ficha), QStringLiteral("ccrpAniFactorizando"));
    ccrpAniFactorizando->setFixedSize(48, 40);
    fila->addWidget(ccrpAniFactorizando);
    lblTiempoFactorizando =
        Etiqueta(QStringLiteral("lblTiempoFactorizando"), QStringLiteral("00:00:00"), ficha);
    fila->addWidget(lblTiempoFactorizando);
    capa->addLayout(fila);

    auto* opciones = new QHBoxLayout;
    const QString textos[3] = {QStringLiteral("Algoritmo ingenuo"),
                               QStringLiteral("Algoritmo mejorado"),
                               QStringLiteral("Algoritmo avanzado")};
    // The index of each option is the number Factoriza receives: 0 naive division, 1 division by
    // 6k ± 1, 2 the library's algorithm, which is chosen at first.
    for (int i = 0; i < 3; ++i) {
        OptAlgoritmo[i] =
            Nombrado(new QRadioButton(textos[i], ficha), QStringLiteral("OptAlgoritmo(%1)").arg(i));
        opciones->addWidget(OptAlgoritmo[i]);
    }
    OptAlgoritmo[2]->setChecked(true);
    opciones->addStretch(1);
    capa->addLayout(opciones);

    FlexFactores = Nombrado(new Rejilla(ficha), QStringLiteral("FlexFactores"));
    FlexFactores->setCols(2);
    FlexFactores->setRows(1);
    // The headings take row 0, so factors start at row 1 and a table of n factors needs n + 1
    // rows.
    FlexFactores->setFixedRows(1);
    FlexFactores->setFixedCols(0);
    FlexFactores->setTextMatrix(0, 0, QStringLiteral("Factor"));
    FlexFactores->setTextMatrix(0, 1, QStringLiteral("Exponente"));
    for (int c = 0; c < 2; ++c) {
        FlexFactores->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        FlexFactores->setFixedAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    FlexFactores->setToolTip(QStringLiteral("Factores"));
    FlexFactores->installEventFilter(this);
    capa->addWidget(FlexFactores, 1);

    TimerFactorizando = new QTimer(this);
    TimerFactorizando->setObjectName(QStringLiteral("TimerFactorizando"));
    TimerFactorizando->setInterval(100);
}

void FormPrimos::CreaPaginaCuestiones() {
    QFrame* ficha = PanelFicha(5);
    auto* capa = CapaDeFicha(ficha);
    LabelEnunciado1 = Etiqueta(QStringLiteral("LabelEnunciado1"), QString(), ficha);
    LabelEnunciado1->setWordWrap(true);
    QFont f = LabelEnunciado1->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    LabelEnunciado1->setFont(f);
    capa->addWidget(LabelEnunciado1);

    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(TwipsAPixeles(150));
    for (int i = 0; i < 2; ++i) {
        rejilla->addWidget(
            Etiqueta(QStringLiteral("Label4(%1)").arg(i),
                     i == 0 ? QStringLiteral("Primo 1º") : QStringLiteral("Primo 2º"), ficha),
            i, 0);
        txtPrimo[i] = Nombrado(new QLineEdit(ficha), QStringLiteral("txtPrimo(%1)").arg(i));
        rejilla->addWidget(txtPrimo[i], i, 1);
    }
    cmdProblema = BotonGrafico(QStringLiteral("cmdProblema"), QStringLiteral("Factorizar"), ficha);
    rejilla->addWidget(cmdProblema, 0, 2, 2, 1, Qt::AlignVCenter);
    ccrpAniEureka = Nombrado(new Animacion(ficha), QStringLiteral("ccrpAniEureka"));
    ccrpAniEureka->setMinimumSize(96, 80);
    rejilla->addWidget(ccrpAniEureka, 0, 3, 2, 1);
    rejilla->setColumnStretch(1, 1);
    capa->addLayout(rejilla);

    LabelProducto =
        Etiqueta(QStringLiteral("LabelProducto"), QStringLiteral("Producto en binario"), ficha);
    capa->addWidget(LabelProducto);
    txtProducto = Nombrado(new QPlainTextEdit(ficha), QStringLiteral("txtProducto"));
    // A binary number has no spaces, so wrapping at words would find no place to break it.
    txtProducto->setWordWrapMode(QTextOption::WrapAnywhere);
    txtProducto->setMaximumHeight(TwipsAPixeles(1600));
    capa->addWidget(txtProducto);
    capa->addStretch(1);
}

void FormPrimos::Conecta() {
    connect(txtNumero, &QLineEdit::textChanged, this, [this] { txtNumero_Change(); });
    connect(txtNumBits, &QLineEdit::textChanged, this, [this] { txtNumBits_Change(); });
    connect(cmdEsPrimo, &QPushButton::clicked, this, [this] { cmdEsPrimo_Click(); });
    connect(cmdSigPrimo, &QPushButton::clicked, this, [this] { cmdSigPrimo_Click(); });
    connect(cmdNumBits, &QToolButton::clicked, this, [this] { cmdNumBits_Click(); });
    connect(BtnCriba, &QToolButton::clicked, this, [this] { BtnCriba_Click(); });
    connect(BtnFactoriza, &QToolButton::clicked, this, [this] { BtnFactoriza_Click(); });
    connect(txtN, &QLineEdit::returnPressed, this, [this] {
        if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)) BtnFactoriza_Click();
    });
    connect(TimerFactorizando, &QTimer::timeout, this, [this] { TimerFactorizando_Timer(); });
    connect(FlexFactores, &Rejilla::Click, this, [this](int, int) {
        // The user may write in the table; nothing reads it back.
        if (FlexFactores->Row() >= 1 && FlexFactores->Row() < FlexFactores->Rows())
            FlexFactores->EditCell();
    });
    connect(cmdProblema, &QToolButton::clicked, this, [this] { cmdProblema_Click(); });
}

void FormPrimos::Carga() {
    // The picture tiles the filled part of the bar, as the classic picture progress bar did.
    if (ExisteImagen(QStringLiteral("PROGRESO")))
        ProgressBar->setStyleSheet(QStringLiteral(
            "QProgressBar { border: 1px solid #8a96a3; border-radius: 2px; background: #ffffff;"
            " text-align: center; }"
            "QProgressBar::chunk { border-image: url(:/imagenes/PROGRESO.svg) 0 0 0 0 stretch "
            "stretch; }"));
    // These two objects are kept because their buttons change between start and stop. The two
    // built below for cmdProblema and cmdNumBits are temporaries that end with their statement,
    // leaving just what their constructor did to the button.
    marchaFactoriza_ = std::make_unique<BotonMarcha>(BtnFactoriza, QStringLiteral("Factorizar"),
                                                     QStringLiteral("Detener factorización"));
    marchaCriba_ = std::make_unique<BotonMarcha>(BtnCriba, QStringLiteral("Realizar la criba"));
    BotonMarcha(cmdProblema, QStringLiteral("Factorizar"));
    BotonMarcha(cmdNumBits, QStringLiteral("Busca un primo con ese nº de bits"));
    imgTestPrimo->setPixmap(ImagenPorNombre(QStringLiteral("SEMAFOROROJO"), imgTestPrimo->size()));
    imgTestPrimo->setToolTip(QStringLiteral("No es primo"));
    ccrpAnimation->Open(kClipRuedas);
    ccrpAniFactorizando->Open(kClipRuedas);
    txtProducto->setReadOnly(true);
    // Randomize comes before the draw. The length drawn holds for the life of the window: it is
    // written into the question here, and cmdProblema_Click compares the product's binary length
    // with it.
    Randomize();
    longitudObjetivo_ = int(EnteroAzar(101, 100));
    LabelEnunciado1->setText(
        QStringLiteral(
            "Busca dos primos lo mas cercanos posible, de modo que la expresión binaria de "
            "su producto tenga ") +
        QString::number(longitudObjetivo_) + QStringLiteral(" dígitos."));
    FlexPrimos->setRows(1);
    // The boxes are still empty and have sent no textChanged, so the handlers are called by hand
    // to set the first state: both test buttons disabled and the prompt asking for a number.
    txtNumero_Change();
    txtNumBits_Change();
    MuestraFicha(1);
}

// Watches both tables. In Qt an event of type Resize is a QResizeEvent, so the cast holds. The
// columns are adjusted on the way, and the base class still decides whether the event goes on to
// the grid.
bool FormPrimos::eventFilter(QObject* objeto, QEvent* evento) {
    // The scroll area lays out its viewport after this event, so the grid's own new width counts.
    if (evento->type() == QEvent::Resize) {
        const int ancho = PixelesATwips(static_cast<QResizeEvent*>(evento)->size().width());
        if (objeto == FlexPrimos) AjustaColumnasPrimos(ancho);
        if (objeto == FlexFactores) AjustaColumnasFactores(ancho);
    }
    return VentanaLeccion::eventFilter(objeto, evento);
}

void FormPrimos::AjustaColumnasPrimos(int anchoRejilla) {
    // 300 twips are kept back and the rest is split in four: 6300 gives 1500 a column. A grid of
    // 300 or less keeps its widths.
    const int ancho = anchoRejilla - 300;
    if (ancho <= 0) return;
    for (int c = 0; c < 4; ++c) FlexPrimos->setColWidth(c, ancho / 4);
}

// The columns share the grid's width (the second leaves room for the scroll bar); a factor
// longer than its share widens its column and the exponents take what is left, never less
// than they need: a table filled while its page was hidden looks the same as one filled in
// view.
void FormPrimos::AjustaColumnasFactores(int ancho) {
    if (ancho <= 600) return;
    // Must come first: after AutoSize the column widths read below are what the contents need.
    FlexFactores->AutoSize(0, 1);
    // At 6000 twips, a factor column needing 1000 gets 3000 and the exponents 2700. If the factor
    // needs 5000 it gets them, and the exponents get the 700 left, or their own need if that is
    // more.
    const int factor = std::max(ancho / 2, FlexFactores->ColWidth(0));
    const int exponente = std::max(FlexFactores->ColWidth(1), ancho - factor - 300);
    FlexFactores->setColWidth(0, factor);
    FlexFactores->setColWidth(1, exponente);
}

// ---------------------------------------------------------------- test page

void FormPrimos::MuestraSemaforo(bool primo) {
    // The verdict goes to the tooltip, the button and the prompt alike. cmdEsPrimo keeps it as its
    // caption until the number is edited, when txtNumero_Change restores the question.
    const QString texto = primo ? QStringLiteral("Es primo") : QStringLiteral("No es primo");
    imgTestPrimo->setPixmap(
        ImagenPorNombre(primo ? QStringLiteral("SEMAFOROVERDE") : QStringLiteral("SEMAFOROROJO"),
                        imgTestPrimo->size()));
    imgTestPrimo->setToolTip(texto);
    cmdEsPrimo->setText(texto);
    LabelPrimo->setText(texto);
}

// The number of the test page, read as every box is read: an expression, whole and positive.
// A job: the box may hold Fi() of a large number.
void FormPrimos::LanzaTest(QPushButton* boton, bool siguiente) {
    if (paradaTest_.AtiendeClic(*trabajoTest_, boton)) return;
    struct Test {
        QString numero;  // the evaluated number, or empty when it is not a positive integer
        QString siguiente;
        bool primo = false;
        int32_t bits = 0;
    };
    // The clicked button is marked while the job runs and is left out of the inputs given to Lanza
    // below, since it takes the stop click. The finishing function removes the mark before
    // anything else, so that happens after a stop or a refusal as well.
    paradaTest_.Marca(boton);
    // The text is copied into the work function, which touches no widget. What it finds travels in
    // Test to the finishing function, which alone writes the results to the page.
    trabajoTest_->Lanza<Test>(
        [texto = txtNumero->text(), siguiente](const Trabajo::Encargo& e) {
            Test t;
            const QString n = EvaluaExpresion(texto);
            if (!EsEnteroDecimal(n) || n.startsWith(u'-') || n == QStringLiteral("0")) return t;
            t.numero = n;
            if (siguiente) {
                t.siguiente = SiguientePrimo(n);
                t.bits = NumBits(AWindows1252(t.siguiente));
            } else {
                t.primo = IsPrime(AWindows1252(n)) != 0;
                t.bits = NumBits(AWindows1252(n));
            }
            // After a stop the answers may be incomplete, so the number is emptied and the result
            // cannot pass for a finished test.
            if (e.Parado()) t.numero.clear();
            return t;
        },
        [this, siguiente](Test t, bool detenido) {
            paradaTest_.Quita();
            // A stop leaves the page as it was.
            if (detenido) return;
            if (t.numero.isEmpty() || (siguiente && !EsEnteroDecimal(t.siguiente))) {
                RechazaNumero();
                return;
            }
            if (siguiente) {
                // Writing the box runs txtNumero_Change at once, which puts the question back on
                // the button. The verdict has to come after it, or the button would not read "Es
                // primo".
                txtNumero->setText(t.siguiente);
                MuestraPrimoEncontrado();
            } else {
                MuestraSemaforo(t.primo);
            }
            txtNumBits->setText(QString::number(t.bits));
        },
        EntradasDe(PanelFicha(3), {boton}));
}

// A prime the page found itself: the light turns green, the prompt stays.
void FormPrimos::MuestraPrimoEncontrado() {
    imgTestPrimo->setPixmap(ImagenPorNombre(QStringLiteral("SEMAFOROVERDE"), imgTestPrimo->size()));
    imgTestPrimo->setToolTip(QStringLiteral("Es primo"));
    cmdEsPrimo->setText(QStringLiteral("Es primo"));
}

void FormPrimos::RechazaNumero() {
    imgTestPrimo->clear();
    imgTestPrimo->setToolTip(QString());
    cmdEsPrimo->setText(QStringLiteral("¿Es primo?"));
    LabelPrimo->setText(kPromptEntero);
    txtNumero->setFocus();
}

void FormPrimos::cmdEsPrimo_Click() { LanzaTest(cmdEsPrimo, false); }

void FormPrimos::cmdSigPrimo_Click() { LanzaTest(cmdSigPrimo, true); }

void FormPrimos::cmdNumBits_Click() {
    // This search shares trabajoTest_ with the two test buttons, so it does not start while one of
    // theirs runs.
    if (trabajoTest_->EnCurso()) return;
    const QString r = EvaluaExpresion(txtNumBits->text(), 2000.0);
    const auto valor = ValorDeTexto(r);
    // Only the whole part counts: a value of 12.7 becomes 12 bits, and 0.7 becomes 0 and is
    // refused. valor is tested before it is read.
    if (!EsNumerico(r) || !valor || std::trunc(*valor) < 1) {
        txtNumBits->setFocus();
        return;
    }
    // The bound of 2000 given to the evaluator keeps this inside int16_t, which ends at 32767.
    const auto bits = int16_t(std::trunc(*valor));
    trabajoTest_->Lanza<QString>(
        [bits](const Trabajo::Encargo&) { return PrimoAleatorio(bits); },
        [this](QString primo, bool detenido) {
            // There is no prime of a single bit: the library refuses, and the light stays.
            if (detenido || !EsEnteroDecimal(primo)) {
                if (!detenido) txtNumBits->setFocus();
                return;
            }
            txtNumero->setText(primo);
            MuestraPrimoEncontrado();
        },
        EntradasDe(PanelFicha(3)));
}

void FormPrimos::txtNumero_Change() {
    const QString texto = txtNumero->text();
    const bool hay = !texto.trimmed().isEmpty();
    cmdEsPrimo->setEnabled(hay);
    cmdSigPrimo->setEnabled(hay);
    cmdEsPrimo->setText(QStringLiteral("¿Es primo?"));
    LabelPrimo->setText(texto.isEmpty() ? kPromptVacio : kPromptPulse);
}

void FormPrimos::txtNumBits_Change() {
    // The bound without its message: the test page itself writes counts above it here.
    const QString r = EvaluaExpresion(txtNumBits->text());
    const auto valor = ValorDeTexto(r);
    // Only the upper bound is tested: a count of 0 or less does not disable the button and is
    // refused by cmdNumBits_Click.
    cmdNumBits->setEnabled(!trabajoTest_->EnCurso() && EsNumerico(r) && valor && *valor <= 2000.0);
}

// ---------------------------------------------------------------- sieve page

void FormPrimos::BtnCriba_Click() {
    if (marchaCriba_->EnMarcha()) {
        // A stop is a state: further clicks wait until the sieve has ended.
        if (marchaCriba_->Detiene()) {
            // Only asks for the end: the button is put back when the job's finishing function
            // calls TerminaCriba, and what was found so far is shown then.
            ccrpAnimation->Stop();
            Parar = true;
            trabajoCriba_->Detener();
        }
        return;
    }
    int64_t n = 0;
    if (!LeeMaximo(n)) return;
    const bool propia = optTipoCriba[0]->isChecked();
    if (!propia && n > kMaximoLista) {
        // The library's list takes a 32-bit maximum.
        MsgBox(QStringLiteral("Con el algoritmo mejorado, el máximo es 2147483647"),
               Icono::Informacion, QStringLiteral("Número demasiado grande"));
        txtMaxPrimo->setFocus();
        return;
    }
    EjecutaCriba(propia, n);
}

bool FormPrimos::LeeMaximo(int64_t& n) {
    const QString r = EvaluaExpresion(txtMaxPrimo->text(), kMaximoMoneda);
    // Zero and negative numbers pass this test; for n below 2 the lesson's own sieve leaves an
    // empty list. On failure n is left alone and the box takes the focus.
    if (!EsEnteroDecimal(r)) {
        txtMaxPrimo->setFocus();
        return false;
    }
    n = r.toLongLong();
    return true;
}

void FormPrimos::EjecutaCriba(bool propia, int64_t n) {
    marchaCriba_->MuestraParada();
    Parar = false;
    ccrpAnimation->Play(true);
    inicio_ = QDateTime::currentDateTime();
    MuestraTiempoCriba();
    // Let the last list go before the next is built: two of 105 million primes would not fit
    // in the memory the lesson allows itself.
    FlexPrimos->setVirtualRows(0, {});
    FlexPrimos->setRows(0);
    const QList<QWidget*> apagar = EntradasDe(PanelFicha(2), {BtnCriba});
    if (!propia) {
        // Both functions hold the list: the work fills it and the finishing function hands it on
        // to the grid. The job's own result is only the count.
        auto lista = std::make_shared<std::vector<uint32_t>>();
        trabajoCriba_->Lanza<int32_t>(
            [n, lista](const Trabajo::Encargo& e) {
                // The stop flag goes straight to the library, which gets the list as a bare
                // pointer; the shared pointer captured here keeps it alive during the call. A
                // negative answer counts as no primes.
                return std::max(0, ListPrimes(int32_t(n), lista.get(), &e.Bandera()));
            },
            [this, lista](int32_t cuenta, bool) {
                TerminaCriba();
                // The smaller of the count and the list's size is used, so that the grid does not
                // ask for an element beyond the list.
                MuestraPrimos(lista, std::min<int32_t>(cuenta, int32_t(lista->size())));
            },
            apagar);
        return;
    }
    // The lesson's own sieve, as a job: its progress comes back to the bar, and a stopped
    // sieve shows what it has.
    ProgressBar->setValue(0);
    // The sieve reports its largest element so far as a percentage of n. For n = 65000 the first
    // batch reaches 6001, so the bar first shows 9; TerminaCriba sets it to 100 at the end.
    trabajoCriba_->AlAvisar([this](qint64 porcentaje) {
        ProgressBar->setValue(std::clamp(int(porcentaje), 0, 100));
    });
    auto criba = std::make_shared<CribaSeisK>();
    trabajoCriba_->Lanza<bool>(
        [n, criba](const Trabajo::Encargo& e) {
            // The yield function is empty, since the sieve runs as a job and has no events to let
            // through. The progress function reports first and then answers false once a stop was
            // asked, which ends Criba at the next sieving prime.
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

void FormPrimos::TerminaCriba() {
    // After a stop the click has already halted the animation, so it is stopped only if still
    // playing. The bar is filled in either case, and also for the library's list, which reports no
    // progress.
    if (ccrpAnimation->EnReproduccion()) ccrpAnimation->Stop();
    MuestraTiempoCriba();
    marchaCriba_->MuestraInicio();
    ProgressBar->setValue(100);
}

void FormPrimos::MuestraCriba(std::shared_ptr<const CribaSeisK> criba) {
    MuestraLista(int64_t(criba->Elementos().size()),
                 [criba](int64_t i) { return criba->Elementos()[size_t(i)]; });
}

void FormPrimos::MuestraPrimos(std::shared_ptr<const std::vector<uint32_t>> primos,
                               int32_t cuenta) {
    MuestraLista(cuenta, [primos](int64_t i) { return int64_t((*primos)[size_t(i)]); });
}

// Four per row, row by row. The grid computes only the rows on show, so 26 million rows
// appear at once.
void FormPrimos::MuestraLista(int64_t cuenta, std::function<int64_t(int64_t)> valor) {
    const int columnas = FlexPrimos->Cols();
    // Rounds up: 10 primes in 4 columns give 13 / 4 = 3 rows. In the last row columns 0 and 1 hold
    // elements 8 and 9, while 10 and 11 are past the count and come out blank.
    const int64_t filas = (cuenta + columnas - 1) / columnas;
    // valor carries a shared pointer to the list, so the list lives as long as the grid keeps this
    // function; EjecutaCriba puts an empty one in its place before the next sieve.
    FlexPrimos->setVirtualRows(int(filas), [cuenta, columnas, valor](int fila, int col) {
        const int64_t i = int64_t(fila) * columnas + col;
        if (i < 0 || i >= cuenta) return QString();
        return Formato(valor(i), QStringLiteral("#,###,###,###"));
    });
    FlexPrimos->setTopRow(0);
}

void FormPrimos::MuestraTiempoCriba() {
    lblTiempo->setText(Transcurrido());
}

QString FormPrimos::Transcurrido() const {
    // If the system clock is set back during a run, the difference is negative and counts as 0.
    return FormatoTiempo(std::max<int64_t>(0, inicio_.secsTo(QDateTime::currentDateTime())));
}

// ---------------------------------------------------------------- factorization page

void FormPrimos::BtnFactoriza_Click() {
    if (marchaFactoriza_->EnMarcha()) {
        // A stop is a state: further clicks wait until the factorization has ended.
        if (marchaFactoriza_->Detiene()) DetieneFactorizacion();
        return;
    }
    const int algoritmo = OptAlgoritmo[0]->isChecked() ? 0 : OptAlgoritmo[1]->isChecked() ? 1 : 2;
    QString n;
    if (algoritmo < 2) {
        // The lesson's own algorithms take fixed-point numbers only.
        n = EvaluaExpresion(txtN->text());
        if (!EsEnteroDecimal(n)) {
            txtN->setFocus();
            return;
        }
        if (!AdmiteAlgoritmoPropio(n)) return;
    } else if (txtN->text().trimmed().isEmpty()) {
        txtN->setFocus();
        return;
    }

    marchaFactoriza_->MuestraParada();
    Parar = false;
    TimerFactorizando->start();
    inicio_ = QDateTime::currentDateTime();
    // Writes the label at once instead of at the first tick; inicio_ must be set by then, or the
    // time since the previous start would show.
    TimerFactorizando_Timer();
    ccrpAniFactorizando->Play(true);
    // Algorithms 0 and 1 get the number already evaluated and checked against the bound; algorithm
    // 2 gets the raw text, because its job evaluates it.
    Factoriza(algoritmo, algoritmo < 2 ? n : txtN->text());
}

void FormPrimos::TerminaFactorizacion() {
    // One last update gives the full time even when a stop click had already halted the timer and
    // frozen the label.
    TimerFactorizando_Timer();
    TimerFactorizando->stop();
    marchaFactoriza_->MuestraInicio();
    if (ccrpAniFactorizando->EnReproduccion()) ccrpAniFactorizando->Stop();
}

void FormPrimos::DetieneFactorizacion() {
    // Stops the display and asks the job to end; the button is put back by TerminaFactorizacion
    // when the job's finishing function runs.
    TimerFactorizando->stop();
    Parar = true;
    trabajoFactoriza_->Detener();
    ccrpAniFactorizando->Stop();
}

bool FormPrimos::AdmiteAlgoritmoPropio(const QString& n) {
    // The numbers are compared as text, since n may be longer than 64 bits can hold. An answer of
    // 2 means that n is the larger, so a number equal to the bound is admitted.
    if (BMax(AWindows1252(kMaximoMonedaTexto), AWindows1252(n)) != 2) return true;
    MsgBox(QStringLiteral("Solo puede dar números grandes con el algoritmo avanzado.\r\n"
                          "Con el algoritmo seleccionado, el máximo es ") +
               kMaximoMonedaTexto,
           Icono::Informacion, QStringLiteral("Número demasiado grande"));
    return false;
}

void FormPrimos::Factoriza(int algoritmo, const QString& n) {
    const QList<QWidget*> apagar = EntradasDe(PanelFicha(4), {BtnFactoriza});
    if (algoritmo == 2) {
        // entero false sends the focus back to the box; completa false means that the last of
        // primos is a cofactor the library has not finished, which LlenaFactoresBiblioteca passes
        // on for marking.
        struct Resultado {
            bool entero = false, completa = true;
            QStringList primos, exponentes;
        };
        // The box is evaluated in the job too: it may hold Fi() of a large number.
        trabajoFactoriza_->Lanza<Resultado>(
            [texto = n](const Trabajo::Encargo& e) {
                Resultado r;
                const QString valor = EvaluaExpresion(texto);
                r.entero = EsEnteroDecimal(valor);
                // The leading :: is needed: without it the name would mean this class's own
                // Factoriza, which hides the library's function.
                if (r.entero) r.completa = ::Factoriza(valor, r.primos, r.exponentes, &e.Bandera()) != 0;
                return r;
            },
            [this](Resultado r, bool) {
                // Comes before the test of the input: the button, timer and animation were started
                // for an invalid expression too and have to be put back.
                TerminaFactorizacion();
                if (!r.entero) {
                    txtN->setFocus();
                    return;
                }
                // A stop keeps every prime found, and the rest as the cofactor in red.
                LlenaFactoresBiblioteca(r.primos, r.exponentes, r.completa);
            },
            apagar);
        return;
    }
    // Below 1 there is nothing to factor (and a large negative number is no fixed-point value).
    if (n.startsWith(u'-') || n == QStringLiteral("0")) {
        // No job is launched here, so the ending is called directly. The empty list leaves a table
        // with nothing but its headings.
        factores_ = std::make_shared<ColFactores>();
        LlenaFactoresPropios();
        TerminaFactorizacion();
        return;
    }
    // AdmiteAlgoritmoPropio has kept n within the bound, so toLongLong does not overflow.
    const Moneda valor = Moneda::DesdeEntero(n.toLongLong());
    if (algoritmo == 1) {
        // Trial division by 6k ± 1 takes a fraction of a second at most, but cannot stop: a
        // stopped run ends on its own and its table is not shown.
        trabajoFactoriza_->Lanza<std::shared_ptr<ColFactores>>(
            [valor](const Trabajo::Encargo&) { return FactorizaDivisiones(valor); },
            [this](std::shared_ptr<ColFactores> f, bool detenido) {
                TerminaFactorizacion();
                if (detenido || !f) return;
                factores_ = f;
                LlenaFactoresPropios();
            },
            apagar);
        return;
    }
    // The naive algorithm, as a job: a prime near the bound takes minutes of divisions. A
    // stopped run shows the factors it found.
    trabajoFactoriza_->Lanza<std::shared_ptr<ColFactores>>(
        [valor](const Trabajo::Encargo& e) { return FactorizaIngenuo(valor, e.Bandera()); },
        [this](std::shared_ptr<ColFactores> f, bool) {
            TerminaFactorizacion();
            // LlenaFactoresPropios reads factores_ without a test, so a null result becomes an
            // empty list.
            factores_ = f ? f : std::make_shared<ColFactores>();
            LlenaFactoresPropios();
        },
        apagar);
}

void FormPrimos::LlenaFactoresPropios() {
    FlexFactores->setRows(factores_->Count() + 1);
    int fila = 1;
    for (const auto& factor : *factores_) {
        FlexFactores->setTextMatrix(fila, 0, factor->Primo.ATexto());
        FlexFactores->setTextMatrix(fila, 1, QString::number(factor->exponente));
        ++fila;
    }
    OrdenaFactores(QString());
}

void FormPrimos::LlenaFactoresBiblioteca(const QStringList& primos, const QStringList& exponentes,
                                         bool completa) {
    FlexFactores->setRows(int(primos.size()) + 1);
    for (int j = 0; j < primos.size(); ++j) {
        FlexFactores->setTextMatrix(j + 1, 0, primos[j]);
        // value(j) gives an empty text if the exponents are fewer than the primes, where [j] would
        // go out of range.
        FlexFactores->setTextMatrix(j + 1, 1, exponentes.value(j));
    }
    // The cofactor is remembered by its text, not by its row, because the sort in OrdenaFactores
    // may move it.
    OrdenaFactores(completa || primos.isEmpty() ? QString() : primos.last());
}

// Sorted by the factor; the cofactor the library left unfinished, wherever the sort puts it,
// is shown in red.
void FormPrimos::OrdenaFactores(const QString& incompleto) {
    const int ultima = FlexFactores->Rows() - 1;
    // Clears the red that an earlier unfinished factorization may have left on a row that now
    // holds another factor.
    for (int f = 1; f <= ultima; ++f)
        for (int c = 0; c < 2; ++c) FlexFactores->setCellForeColor(f, c, Qt::black);
    // The event filter acts only on a resize, so new contents need their widths set here. This
    // precedes the return below, so an empty table is laid out too.
    AjustaColumnasFactores(PixelesATwips(FlexFactores->width()));
    if (ultima < 1) return;
    FlexFactores->Sort(Rejilla::Orden::GenericoAscendente, 1, ultima, 0, 0);
    FlexFactores->Select(0, 0);
    if (incompleto.isEmpty()) return;
    for (int f = 1; f <= ultima; ++f)
        if (FlexFactores->TextMatrix(f, 0) == incompleto)
            for (int c = 0; c < 2; ++c) FlexFactores->setCellForeColor(f, c, kRojoLegible);
}

void FormPrimos::TimerFactorizando_Timer() {
    lblTiempoFactorizando->setText(Transcurrido());
}

// ---------------------------------------------------------------- questions page

void FormPrimos::cmdProblema_Click() {
    QString p[2];
    for (int i = 0; i < 2; ++i)
        if (!LeePrimo(i, p[i])) return;
    const QString producto = EvaluaExpresion(QStringLiteral("(") + p[0] + QStringLiteral(")*(") +
                                             p[1] + QStringLiteral(")"));
    if (producto.left(5) == kError) return;
    txtProducto->setPlainText(EnBase(2, producto));
    // The box's own text is read back and judged by its first character: an answer that does not
    // start with a digit is taken as a failure and wiped.
    const QString binario = txtProducto->toPlainText();
    if (binario.isEmpty() || !binario[0].isDigit()) {
        txtProducto->clear();
        return;
    }
    // With 11 and 13 the product is 143, in binary 10001111, so the label says 8 digits.
    LabelProducto->setText(QStringLiteral("Expresión binaria del producto: ") +
                           QString::number(binario.size()) + QStringLiteral(" dígitos"));
    // Close means that the decimal lengths differ by one digit at most: 101 and 1009 qualify, 11
    // and 1009 do not. The verdict is good only if the binary length also equals the drawn one.
    const bool cercanos = std::abs(p[0].size() - p[1].size()) < 2;
    ReproduceVeredicto(ccrpAniEureka, cercanos && binario.size() == longitudObjetivo_);
}

bool FormPrimos::LeePrimo(int i, QString& primo) {
    // primo is written before the checks, so the caller can use it only when the answer is true.
    primo = EvaluaExpresion(txtPrimo[i]->text());
    if (primo.left(5) == kError) {
        txtPrimo[i]->setFocus();
        return false;
    }
    // The answer has to be exactly -1 here; a different value counts as not prime.
    if (IsPrime(AWindows1252(primo)) != -1) {
        MsgBox(QStringLiteral("El número ") + primo + QStringLiteral(" no es primo"),
               Icono::Informacion, QStringLiteral("Solución errónea"));
        txtPrimo[i]->setFocus();
        return false;
    }
    return true;
}
