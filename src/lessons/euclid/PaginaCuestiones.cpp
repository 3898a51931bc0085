/*
 * Checks the student's answer to an exercise: numbers a and b for which Euclid's algorithm takes n
 * divisions. A click on the button hands the three texts to the window for reading; when the
 * values arrive, a callback runs the engine on a and b, compares its count of divisions with n and
 * plays the matching clip. The constructor creates the widgets first, since the layout, the click
 * connection and the declared order all use them.
 */
#include "lessons/euclid/PaginaCuestiones.h"

#include <cmath>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lessons/euclid/LecturaNumero.h"
#include "lessons/euclid/clsExtMCD.h"
#include "shell/BotonMarcha.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Animacion.h"
#include "widgets/Twips.h"

namespace {

// Largest size accepted for a and for b, with either sign; n has a smaller bound of its own.
constexpr double kCota = 922337203685477.0;

const QString kEnunciado = QStringLiteral(
    "Elige varios enteros n, entre 1 y 44 y encuentra cada vez dos valores de a y b de modo que "
    "el algoritmo de Euclides para el mcd(a,b) haga exactamente n iteraciones. Prueba con  n=44.");

// Wider than the range 1 to 44 named in the statement: n = 60 is still read and compared like any
// other value, while n = 101 exceeds the bound.
constexpr double kCotaN = 100;

}  // namespace

PaginaCuestiones::PaginaCuestiones(VentanaLeccion& ventana, QWidget* parent)
    : QWidget(parent), ventana_(ventana) {
    CreaControles();
    CreaMarco();
    Disponer();
    connect(cmdProblema, &QPushButton::clicked, this, &PaginaCuestiones::CompruebaProblema);
    // The button beside the three boxes checks them: it comes after the last.
    ventana_.DeclaraOrden(this, {TxtN, txtP1[0], txtP1[1], cmdProblema});
}

// Defaulted here and not in the header, where BotonMarcha is only declared: the unique_ptr needs
// the complete type to delete it.
PaginaCuestiones::~PaginaCuestiones() = default;

void PaginaCuestiones::CreaControles() {
    Label8 = new QLabel(QStringLiteral("Problema"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont titulo = Label8->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.4);
    Label8->setFont(titulo);
    Label6 = new QLabel(kEnunciado, this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setWordWrap(true);
}

void PaginaCuestiones::CreaMarco() {
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const QString textos[] = {QStringLiteral("n = "), QStringLiteral("a ="),
                              QStringLiteral("b = ")};
    // Labels 0, 1 and 2 belong to n, a and b. Disponer pairs them with the boxes by index, so both
    // orders must stay the same.
    for (int i = 0; i < 3; ++i) {
        Label7.push_back(new QLabel(textos[i], Frame1));
        Label7.back()->setObjectName(QStringLiteral("Label7(%1)").arg(i));
    }
    TxtN = new QLineEdit(Frame1);
    TxtN->setObjectName(QStringLiteral("TxtN"));
    for (int i = 0; i < 2; ++i) {
        txtP1.push_back(new QLineEdit(Frame1));
        txtP1.back()->setObjectName(QStringLiteral("txtP1(%1)").arg(i));
        txtP1.back()->setMinimumWidth(TwipsAPixeles(3000));
    }
    cmdProblema = new QPushButton(Frame1);
    cmdProblema->setObjectName(QStringLiteral("cmdProblema"));
    // The shared picture is loaded at start-up; a window built before that loads it itself.
    if (PicSiguiente().isNull()) CargaImagenesCompartidas();
    cmdProblema->setIcon(PicSiguiente());
    cmdProblema->setIconSize(QSize(32, 32));
    cmdProblema->setFixedSize(TwipsAPixeles(700), TwipsAPixeles(700, Qt::Vertical));
    cmdProblema->setToolTip(QStringLiteral("Comprobar"));
    // Kept as a member because each check passes it to the window along with the button, as part
    // of the means to stop the reading.
    marcha_ = std::make_unique<BotonMarcha>(cmdProblema, QStringLiteral("Comprobar"));
    ccrpAnimation = new Animacion(Frame1);
    ccrpAnimation->setObjectName(QStringLiteral("ccrpAnimation"));
    ccrpAnimation->setMinimumSize(TwipsAPixeles(1500), TwipsAPixeles(1500, Qt::Vertical));
}

void PaginaCuestiones::Disponer() {
    auto* marco = new QGridLayout(Frame1);
    marco->setHorizontalSpacing(TwipsAPixeles(100));
    QLineEdit* const cajas[] = {TxtN, txtP1[0], txtP1[1]};
    for (int i = 0; i < 3; ++i) {
        marco->addWidget(Label7[i], i, 0);
        marco->addWidget(cajas[i], i, 1);
    }
    TxtN->setMaximumWidth(TwipsAPixeles(1000));
    // The button and the clip span the three rows, since they serve all the boxes together.
    marco->addWidget(cmdProblema, 0, 2, 3, 1, Qt::AlignCenter);
    marco->addWidget(ccrpAnimation, 0, 3, 3, 1, Qt::AlignCenter);
    // Column 4 is empty and takes the spare width, which keeps the boxes, the button and the clip
    // together at the left.
    marco->setColumnStretch(4, 1);

    auto* capa = new QVBoxLayout(this);
    const int margen = TwipsAPixeles(300);
    capa->setContentsMargins(margen, margen, margen, margen);
    capa->setSpacing(TwipsAPixeles(200));
    capa->addWidget(Label8);
    capa->addWidget(Label6);
    capa->addWidget(Frame1);
    capa->addStretch(1);
}

void PaginaCuestiones::CompruebaProblema() {
    // A true result means the click has been dealt with by the window, so it must not start
    // another reading.
    if (ventana_.AtiendeLectura(cmdProblema)) return;
    // The boxes may hold Fi() of a large number.
    ventana_.Lee(
        {LecturaDeNumero(txtP1[0]->text(), kCota), LecturaDeNumero(txtP1[1]->text(), kCota),
         LecturaDeNumero(TxtN->text(), kCotaN)},
        [this](const QStringList& valores) {
            // n rounded half to even, as a 16-bit conversion would be.
            const double n = std::nearbyint(NumeroDeValor(valores.value(2), kCotaN).ADouble());
            // The engine works exactly for every accepted pair, a tiny fraction beside a large
            // number included.
            clsExtMCD motor;
            // The values come in the order of the request: a at 0, b at 1 and n at 2.
            motor.setNumero1(NumeroDeValor(valores.value(0), kCota));
            motor.setNumero2(NumeroDeValor(valores.value(1), kCota));
            // Both sides are whole numbers, so the comparison as double is exact. For a = 5 and b
            // = 3 the remainders are 2, 1 and 0: three divisions, so n = 3 succeeds. A typed 2.5
            // was rounded to 2 and would fail here.
            const bool acierto = motor.NumDivisiones() == n;
            VentanaLeccion::ReproduceVeredicto(ccrpAnimation, acierto);
        },
        VentanaLeccion::Parada{this, cmdProblema, marcha_.get()});
}
