/*
 * Page that tests a number for primality, finds the next prime or draws a random one of a given
 * size. A click first has the window evaluate the text of a box; the callback checks the value and
 * starts a job on trabajo_, and the job's second function brings the result back to the controls.
 * The tests and the random search share that one job. Writing a result into a box also fires its
 * change handler, which resets texts, so the verdict has to be shown after the box is written.
 */
#include "lessons/primes/PaginaTestPrimos.h"

#include <cmath>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/TextoNumerico.h"
#include "core/Windows1252.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Imagenes.h"
#include "widgets/Twips.h"

namespace {

// Largest bit count for which the random search button is turned on, also handed to the reading as
// its bound. It lies far below 32767, so a count within it fits the int16_t that BuscaPrimoDeBits
// takes.
constexpr double kMaximoBits = 2000.0;
const QString kPromptVacio = QStringLiteral("Introduzca un número para ver si es primo");
const QString kPromptPulse = QStringLiteral("Pulse en el botón para ver si es primo");
const QString kPromptEntero = QStringLiteral("Introduzca un número entero positivo");

}  // namespace

PaginaTestPrimos::PaginaTestPrimos(VentanaLeccion& ventana, QWidget* parent)
    : PaginaPrimos(ventana, parent) {
    // The order matters: Conecta and Carga use the controls, and Carga calls txtNumBits_Change,
    // whose callback asks trabajo_ whether a job is running.
    CreaControles();
    trabajo_ = new Trabajo(this, this);
    Conecta();
    Carga();
}

PaginaTestPrimos::~PaginaTestPrimos() = default;

void PaginaTestPrimos::CreaControles() {
    auto* capa = CapaDeFicha();
    auto* panel = Nombrado(new QFrame(this), QStringLiteral("PanelTest"));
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
    // A common minimum width keeps the two buttons from looking uneven, since their captions
    // differ in length and that of cmdEsPrimo changes with the verdict.
    for (QPushButton* b : {cmdEsPrimo, cmdSigPrimo}) b->setMinimumWidth(TwipsAPixeles(1800));
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdEsPrimo);
    botones->addWidget(cmdSigPrimo);
    botones->addStretch(1);
    rejilla->addLayout(botones, 2, 1, 1, 3);

    imgTestPrimo = Nombrado(new QLabel(panel), QStringLiteral("imgTestPrimo"));
    // The size is fixed because every picture of the light is requested at imgTestPrimo->size(),
    // the first of them in Carga, before the layout has been shown.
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
    // The last column takes the spare width, which keeps the short controls of the other columns
    // together at the left.
    rejilla->setColumnStretch(3, 1);
    capa->addWidget(panel);
    capa->addStretch(1);
}

void PaginaTestPrimos::Conecta() {
    // textChanged also fires when the program calls setText, unlike textEdited, so the results the
    // page writes pass through these handlers just as typing does.
    connect(txtNumero, &QLineEdit::textChanged, this, &PaginaTestPrimos::txtNumero_Change);
    connect(txtNumBits, &QLineEdit::textChanged, this, &PaginaTestPrimos::txtNumBits_Change);
    connect(cmdEsPrimo, &QPushButton::clicked, this, &PaginaTestPrimos::cmdEsPrimo_Click);
    connect(cmdSigPrimo, &QPushButton::clicked, this, &PaginaTestPrimos::cmdSigPrimo_Click);
    connect(cmdNumBits, &QToolButton::clicked, this, &PaginaTestPrimos::cmdNumBits_Click);
}

void PaginaTestPrimos::Carga() {
    marchaNumBits_ = std::make_unique<BotonMarcha>(
        cmdNumBits, QStringLiteral("Busca un primo con ese nº de bits"));
    imgTestPrimo->setPixmap(ImagenPorNombre(QStringLiteral("SEMAFOROROJO"), imgTestPrimo->size()));
    imgTestPrimo->setToolTip(QStringLiteral("No es primo"));
    // The boxes have not changed since they were connected, so no signal has run the handlers yet;
    // calling them here gives the buttons and the prompt their state for empty boxes.
    txtNumero_Change();
    txtNumBits_Change();
}

// Shows a verdict on a number the user gave. The caption of cmdEsPrimo becomes the answer and
// stays so until txtNumero changes, the number is refused or another verdict replaces it.
void PaginaTestPrimos::MuestraSemaforo(bool primo) {
    const QString texto = primo ? QStringLiteral("Es primo") : QStringLiteral("No es primo");
    imgTestPrimo->setPixmap(
        ImagenPorNombre(primo ? QStringLiteral("SEMAFOROVERDE") : QStringLiteral("SEMAFOROROJO"),
                        imgTestPrimo->size()));
    imgTestPrimo->setToolTip(texto);
    cmdEsPrimo->setText(texto);
    LabelPrimo->setText(texto);
}

// The number of the page, read as every box is read: an expression, whole and positive. The
// button clicked stops the reading, and then the test.
void PaginaTestPrimos::LanzaTest(QPushButton* boton, bool siguiente) {
    // If either call returns true, the click has been spent on work already under way and no new
    // reading starts.
    if (ventana_.AtiendeLectura(boton) || parada_.AtiendeClic(*trabajo_, boton)) return;
    ventana_.Lee({txtNumero->text()},
                 [this, boton, siguiente](const QString& n) {
                     // EsEnteroDecimal lets negative numbers through, hence the separate look at
                     // the sign. Zero is refused here, while "1" goes on to the test.
                     if (!EsEnteroDecimal(n) || n.startsWith(u'-') || n == QStringLiteral("0")) {
                         RechazaNumero();
                         return;
                     }
                     // The evaluated number is passed on rather than the text of the box, so an
                     // expression is tested by its value.
                     Prueba(boton, siguiente, n);
                 },
                 {this, boton});
}

// The test itself, as a job: a number of thousands of digits takes seconds.
void PaginaTestPrimos::Prueba(QPushButton* boton, bool siguiente, const QString& n) {
    // What the job hands back for either request: siguiente is filled when the next prime was
    // asked for, primo when it was not, and bits in both cases.
    struct Test {
        QString siguiente;
        bool primo = false;
        int32_t bits = 0;
    };
    // The button is marked before the job starts, so that a second click on it can be taken by
    // AtiendeClic in LanzaTest as a stop.
    parada_.Marca(boton);
    // This function works on its own copies of n and siguiente and touches no control; the page is
    // changed in the second function, once the job has ended.
    trabajo_->Lanza<Test>(
        [n, siguiente](const Trabajo::Encargo&) {
            Test t;
            if (siguiente) {
                t.siguiente = SiguientePrimo(n);
                // The bits counted are those of the prime found, which can be more than those of
                // n: from 7 (111, three bits) the next prime is 11 (1011, four bits).
                t.bits = NumBits(AWindows1252(t.siguiente));
            } else {
                t.primo = IsPrime(AWindows1252(n)) != 0;
                t.bits = NumBits(AWindows1252(n));
            }
            return t;
        },
        [this, siguiente](Test t, bool detenido) {
            // This comes before the early returns, so the mark is also removed after a stop or a
            // refusal.
            parada_.Quita();
            // A stop leaves the page as it was.
            if (detenido) return;
            // A next prime that does not come back as a plain integer is treated like a bad number
            // in the box.
            if (siguiente && !EsEnteroDecimal(t.siguiente)) {
                RechazaNumero();
                return;
            }
            if (siguiente) {
                // The new text runs txtNumero_Change, which puts the question back on cmdEsPrimo.
                // MuestraPrimoEncontrado must therefore come afterwards, or its "Es primo" would
                // be lost at once.
                txtNumero->setText(t.siguiente);
                MuestraPrimoEncontrado();
            } else {
                MuestraSemaforo(t.primo);
            }
            // This sets off txtNumBits_Change, so a number of more than 2000 bits turns the random
            // search button off.
            txtNumBits->setText(QString::number(t.bits));
        },
        VentanaLeccion::EntradasDe(this, {boton}));
}

// A prime the page found itself: the light turns green, the prompt stays.
void PaginaTestPrimos::MuestraPrimoEncontrado() {
    imgTestPrimo->setPixmap(ImagenPorNombre(QStringLiteral("SEMAFOROVERDE"), imgTestPrimo->size()));
    imgTestPrimo->setToolTip(QStringLiteral("Es primo"));
    cmdEsPrimo->setText(QStringLiteral("Es primo"));
}

// The light and the caption are emptied so that the verdict on an earlier number does not seem to
// apply to this one. The text in the box is kept and gets the focus, ready to be corrected.
void PaginaTestPrimos::RechazaNumero() {
    imgTestPrimo->clear();
    imgTestPrimo->setToolTip(QString());
    cmdEsPrimo->setText(QStringLiteral("¿Es primo?"));
    LabelPrimo->setText(kPromptEntero);
    txtNumero->setFocus();
}

void PaginaTestPrimos::cmdEsPrimo_Click() {
    LanzaTest(cmdEsPrimo, false);
}

void PaginaTestPrimos::cmdSigPrimo_Click() {
    LanzaTest(cmdSigPrimo, true);
}

void PaginaTestPrimos::cmdNumBits_Click() {
    // Unlike LanzaTest, this has no stop for the job: while a test or a search is running on
    // trabajo_, the click does nothing.
    if (ventana_.AtiendeLectura(cmdNumBits) || trabajo_->EnCurso()) return;
    ventana_.Lee({txtNumBits->text(), kMaximoBits},
                 [this](const QString& r) {
                     const auto valor = ValorDeTexto(r);
                     // The optional is checked before it is dereferenced. The count is truncated
                     // before the comparison, so 0.9 becomes 0 and is refused, while 12.7 asks for
                     // 12 bits.
                     if (!EsNumerico(r) || !valor || std::trunc(*valor) < 1) {
                         txtNumBits->setFocus();
                         return;
                     }
                     BuscaPrimoDeBits(int16_t(std::trunc(*valor)));
                 },
                 {this, cmdNumBits, marchaNumBits_.get()});
}

void PaginaTestPrimos::BuscaPrimoDeBits(int16_t bits) {
    trabajo_->Lanza<QString>([bits](const Trabajo::Encargo&) { return PrimoAleatorio(bits); },
                             [this](QString primo, bool detenido) {
                                 // There is no prime of a single bit: the library refuses, and the
                                 // light stays.
                                 if (detenido || !EsEnteroDecimal(primo)) {
                                     // Only a refusal sends the focus back to the count; after a
                                     // stop it stays where the user left it.
                                     if (!detenido) txtNumBits->setFocus();
                                     return;
                                 }
                                 // The box goes first, for the same reason as in Prueba. The count
                                 // in txtNumBits is not rewritten here, so the one the user asked
                                 // for remains.
                                 txtNumero->setText(primo);
                                 MuestraPrimoEncontrado();
                             },
                             VentanaLeccion::EntradasDe(this));
}

void PaginaTestPrimos::txtNumero_Change() {
    const QString texto = txtNumero->text();
    const bool hay = !texto.trimmed().isEmpty();
    cmdEsPrimo->setEnabled(hay);
    cmdSigPrimo->setEnabled(hay);
    // A verdict belongs to the text it was given for, so any edit puts the question back.
    cmdEsPrimo->setText(QStringLiteral("¿Es primo?"));
    LabelPrimo->setText(texto.isEmpty() ? kPromptVacio : kPromptPulse);
}

// The button follows the count in the box: a count the page may search for turns it on.
void PaginaTestPrimos::txtNumBits_Change() {
    // The bound without its message: the page itself writes counts above it here.
    ventana_.LeeAlCambiar(txtNumBits, {txtNumBits->text()}, [this](const QString& r) {
        const auto valor = ValorDeTexto(r);
        // A lower bound is not checked here: a count of 0 leaves the button on, and
        // cmdNumBits_Click refuses it when clicked.
        cmdNumBits->setEnabled(!trabajo_->EnCurso() && EsNumerico(r) && valor &&
                               *valor <= kMaximoBits);
    });
}
