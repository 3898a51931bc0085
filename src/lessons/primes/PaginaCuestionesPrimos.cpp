/*
 * Asks for two primes of nearly equal length whose product has a drawn number of binary digits,
 * and judges the answer. One click starts a chain of callbacks: the first box is read, its number
 * is tested for primality in a background job, and only then does the second box go the same way.
 * The first prime travels along the chain as an argument, so no field holds a half-finished
 * answer. When both have passed, the product is written in binary and its length decides which
 * clip is played.
 */
#include "lessons/primes/PaginaCuestionesPrimos.h"

#include <cstdlib>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Aleatorio.h"
#include "core/Dialogos.h"
#include "core/Windows1252.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Animacion.h"
#include "widgets/Twips.h"

PaginaCuestionesPrimos::PaginaCuestionesPrimos(VentanaLeccion& ventana, QWidget* parent)
    : PaginaPrimos(ventana, parent) {
    CreaControles();
    trabajo_ = new Trabajo(this, this);
    connect(cmdProblema, &QToolButton::clicked, this, &PaginaCuestionesPrimos::cmdProblema_Click);
    Carga();
}

PaginaCuestionesPrimos::~PaginaCuestionesPrimos() = default;

void PaginaCuestionesPrimos::CreaControles() {
    auto* capa = CapaDeFicha();
    LabelEnunciado1 = Etiqueta(QStringLiteral("LabelEnunciado1"), QString(), this);
    LabelEnunciado1->setWordWrap(true);
    QFont f = LabelEnunciado1->font();
    // The size is scaled from the label's own font, so the question stays a fifth larger than the
    // text around it whatever the base size is.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    LabelEnunciado1->setFont(f);
    capa->addWidget(LabelEnunciado1);

    auto* rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(TwipsAPixeles(150));
    for (int i = 0; i < 2; ++i) {
        rejilla->addWidget(
            Etiqueta(QStringLiteral("Label4(%1)").arg(i),
                     i == 0 ? QStringLiteral("Primo 1º") : QStringLiteral("Primo 2º"), this),
            i, 0);
        txtPrimo[i] = Nombrado(new QLineEdit(this), QStringLiteral("txtPrimo(%1)").arg(i));
        rejilla->addWidget(txtPrimo[i], i, 1);
    }
    cmdProblema = BotonGrafico(QStringLiteral("cmdProblema"), QStringLiteral("Factorizar"), this);
    rejilla->addWidget(cmdProblema, 0, 2, 2, 1, Qt::AlignVCenter);
    ccrpAniEureka = Nombrado(new Animacion(this), QStringLiteral("ccrpAniEureka"));
    ccrpAniEureka->setMinimumSize(96, 80);
    rejilla->addWidget(ccrpAniEureka, 0, 3, 2, 1);
    rejilla->setColumnStretch(1, 1);
    capa->addLayout(rejilla);

    LabelProducto =
        Etiqueta(QStringLiteral("LabelProducto"), QStringLiteral("Producto en binario"), this);
    capa->addWidget(LabelProducto);
    txtProducto = Nombrado(new QPlainTextEdit(this), QStringLiteral("txtProducto"));
    txtProducto->setWordWrapMode(QTextOption::WrapAnywhere);
    txtProducto->setMaximumHeight(TwipsAPixeles(1600));
    capa->addWidget(txtProducto);
    capa->addStretch(1);
}

void PaginaCuestionesPrimos::Carga() {
    marcha_ = std::make_unique<BotonMarcha>(cmdProblema, QStringLiteral("Factorizar"));
    txtProducto->setReadOnly(true);
    Randomize();
    // The draw covers 101 values starting at 100. It must come before the text below, which quotes
    // the number, and MuestraProducto later compares against the same field.
    longitudObjetivo_ = int(EnteroAzar(101, 100));
    LabelEnunciado1->setText(
        QStringLiteral(
            "Busca dos primos lo mas cercanos posible, de modo que la expresión binaria de "
            "su producto tenga ") +
        QString::number(longitudObjetivo_) + QStringLiteral(" dígitos."));
}

void PaginaCuestionesPrimos::cmdProblema_Click() {
    // A click means one of three things, tested in this order: it concerns a reading still in
    // progress, it stops a running test, or it starts a new round with the first box.
    if (ventana_.AtiendeLectura(cmdProblema)) return;
    if (marcha_->EnMarcha()) {
        // A stop is a state: further clicks wait until the test has ended.
        if (marcha_->Detiene()) trabajo_->Detener();
        return;
    }
    LeePrimo(0, QString());
}

// The boxes in turn, each as a prime: the second is read only once the first holds one, and
// a box that fails gets the focus back. The button stops the reading and the test.
void PaginaCuestionesPrimos::LeePrimo(int i, const QString& anterior) {
    // The callback captures i and anterior by value because it may run after this method has
    // returned. For the first box anterior is empty; for the second it carries the prime already
    // accepted.
    ventana_.Lee({txtPrimo[i]->text()},
                 [this, i, anterior](const QString& primo) {
                     // A failed reading arrives as text that begins with the five characters of
                     // kError, so the prefix is tested before the text is used as a number.
                     if (primo.left(5) == kError) {
                         txtPrimo[i]->setFocus();
                         return;
                     }
                     CompruebaPrimo(i, anterior, primo);
                 },
                 {this, cmdProblema, marcha_.get()});
}

// A job: a prime of thousands of digits takes seconds to be told.
void PaginaCuestionesPrimos::CompruebaPrimo(int i, const QString& anterior, const QString& primo) {
    marcha_->MuestraParada();
    // The number is converted before the launch and moves into the job as its own copy, so the job
    // touches no widget. IsPrime has to answer exactly -1 to count as prime; any other value is
    // reported to the user as not prime.
    trabajo_->Lanza<bool>(
        [numero = AWindows1252(primo)](const Trabajo::Encargo&) { return IsPrime(numero) == -1; },
        [this, i, anterior, primo](bool esPrimo, bool detenido) {
            // The button goes back to its starting state before any branch, because the first
            // prime leads straight into another reading and then another test, which calls
            // MuestraParada afresh. A stopped test ends here, since its answer says nothing about
            // the number.
            marcha_->MuestraInicio();
            if (detenido) return;
            if (!esPrimo) {
                MsgBox(QStringLiteral("El número ") + primo + QStringLiteral(" no es primo"),
                       Icono::Informacion, QStringLiteral("Solución errónea"));
                txtPrimo[i]->setFocus();
                return;
            }
            if (i == 0)
                LeePrimo(1, primo);
            else
                MuestraProducto(anterior, primo);
        },
        VentanaLeccion::EntradasDe(this, {cmdProblema}));
}

// Two numbers the page has told prime: their product is quick to make and to write in binary.
void PaginaCuestionesPrimos::MuestraProducto(const QString& p, const QString& q) {
    // Each factor is put in parentheses before the expression is evaluated. An error leaves the
    // previous product and label in place.
    const QString producto = EvaluaConEnteros(QStringLiteral("(%1)*(%2)"), {p, q});
    if (producto.left(5) == kError) return;
    txtProducto->setPlainText(EnBase(2, producto));
    // The digits are counted on the text the box holds. Anything empty or not starting with a
    // digit is no binary number, so it is cleared and no verdict is given.
    const QString binario = txtProducto->toPlainText();
    if (binario.isEmpty() || !binario[0].isDigit()) {
        txtProducto->clear();
        return;
    }
    LabelProducto->setText(QStringLiteral("Expresión binaria del producto: ") +
                           QString::number(binario.size()) + QStringLiteral(" dígitos"));
    // Closeness is judged by decimal length alone: 97 and 101 (2 and 3 digits) pass, 7 and 101 (1
    // and 3) do not. Two primes just above 2^50 have 16 digits each and a product just above
    // 2^100, which is 101 binary digits, so they succeed only if 101 was drawn.
    const bool cercanos = std::abs(p.size() - q.size()) < 2;
    VentanaLeccion::ReproduceVeredicto(ccrpAniEureka,
                                       cercanos && binario.size() == longitudObjetivo_);
}
