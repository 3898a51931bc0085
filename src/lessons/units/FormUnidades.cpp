/*
 * Builds and runs the lesson window on the units of Z_n: a free φ table on page 2 and one question
 * on each of pages 3 to 5. The constructor creates widgets and jobs, connects the signals and then
 * poses the first problems. The text of the question boxes goes through Lee, which hands the
 * values to a callback; longer arithmetic goes on to a Trabajo, whose second lambda writes to the
 * window. The φ table does not use Lee: it queues its edits in filasFi_ and computes them one
 * after another. Problems 1 and 3 keep their answers in members or boxes, against which the checks
 * compare.
 */
#include "lessons/units/FormUnidades.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "bignum/ModBigNum.h"
#include "core/Aleatorio.h"
#include "core/Dialogos.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Moneda.h"
#include "shell/TrabajoEnFondo.h"

#include <QPointer>
#include "lessons/units/ProblemaInversos.h"
#include "shell/BotonMarcha.h"
#include "shell/ModGlobal.h"
#include "shell/RegistroLecciones.h"
#include "widgets/Animacion.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// Evaluated during static initialization, so the class is registered before a window is built. The
// constructor looks its description up under this same name and dereferences the result, so the
// two strings have to change together.
const bool registrada = RegistraVentana<FormUnidades>(QStringLiteral("FormUnidades"));

// The success test for results of the big-number functions, which come back as text. An empty
// string, an error text or a negative number such as "-3" fails it; only the first character is
// looked at.
bool EmpiezaPorCifra(const QString& s) {
    return !s.isEmpty() && s[0].isDigit();
}

// The convention φ(1) = 1 of question 2: the library's φ(1) may read 0.
QString ConConvenio(const QString& fi) {
    // A number without leading zeros starts with 0 only when it is zero, so "0" becomes "1" while
    // "40" stays as it is. An empty result stays empty and is still seen as a failure by the
    // caller's test.
    return fi.startsWith(u'0') ? QStringLiteral("1") : fi;
}

// The closing stretch takes the spare width, which packs the pieces to the left. The layout is
// returned without a parent: the caller has to pass it to addLayout, which takes ownership of it
// and gives the widgets their place.
QHBoxLayout* Fila(std::initializer_list<QWidget*> piezas, int espacio = 2) {
    auto* fila = new QHBoxLayout;
    fila->setSpacing(espacio);
    for (QWidget* w : piezas) fila->addWidget(w);
    fila->addStretch(1);
    return fila;
}

// Labels pushed against the box that follows them.
QHBoxLayout* FilaDerecha(std::initializer_list<QWidget*> piezas) {
    auto* fila = new QHBoxLayout;
    fila->setSpacing(2);
    fila->addStretch(1);
    for (QWidget* w : piezas) fila->addWidget(w);
    return fila;
}

// Passing the page to the layout's constructor installs it there, so this is called once per page,
// before any piece is added; a widget takes only one layout.
QVBoxLayout* CapaDeFicha(QWidget* ficha) {
    auto* capa = new QVBoxLayout(ficha);
    const int m = TwipsAPixeles(200);
    capa->setContentsMargins(m, m, m, m);
    capa->setSpacing(TwipsAPixeles(150));
    return capa;
}

}  // namespace

// The order of the calls matters. CreaTextos writes to Label7_0 and Frame1, Conecta needs the
// senders to exist, and Carga fills the grids and starts a first reading, so it comes after the
// jobs and the connections. Each job is given the panel of the page whose results it computes.
FormUnidades::FormUnidades(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormUnidades")), parent) {
    CreaFichaEuler();
    CreaFichaCuestion1();
    CreaFichaCuestion2();
    CreaFichaCuestion3();
    CreaTextos();
    trabajoFi_ = new Trabajo(this, PanelFicha(2));
    trabajoC2_ = new Trabajo(this, PanelFicha(4));
    trabajoC3_ = new Trabajo(this, PanelFicha(5));
    Conecta();
    Carga();
    DeclaraOrden(PanelFicha(2), {FlexEulerFi});
    DeclaraOrden(PanelFicha(3), {FlexInversos, TxtN, cmdSol1});
    // The result boxes are listed as they stand on the page, from left to right. That is not the
    // order in which they are computed: φ(mcd) is worked out before φ(a·b).
    DeclaraOrden(PanelFicha(4), {TxtA, TxtB, cmdSol2, TxtFiA, TxtFiB, TxtMCD, TxtFiAB, TxtFiMCD,
                                 txtProducto_[0], txtProducto_[1]});
    DeclaraOrden(PanelFicha(5),
                 {txtNumBits, cmdProb3, txtModulo, txtM, txtInversoM, txtExponente, cmdSol3});
}

// Defined here and not in the header because the unique_ptr members need the complete BotonMarcha
// to delete it, and the header only declares that class.
FormUnidades::~FormUnidades() = default;

// ---- building ----

QLabel* FormUnidades::Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

// The index gives the label its object name, "Label2(0)" and so on, so each call needs one of its
// own. Question 2 uses 0 to 8, with 5 for the sentence that states the convention.
QLabel* FormUnidades::Fi(int indice, QWidget* padre, const QString& texto) {
    return Etiqueta(QStringLiteral("Label2(%1)").arg(indice), texto, padre);
}

// A read-only box takes no focus by Tab or click and borrows the button colour as its background,
// so that results look different from the boxes the student fills in.
QLineEdit* FormUnidades::Caja(const QString& nombre, QWidget* padre, bool soloLectura) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(nombre);
    if (soloLectura) {
        caja->setReadOnly(true);
        caja->setFocusPolicy(Qt::NoFocus);
        QPalette p = caja->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        caja->setPalette(p);
    }
    return caja;
}

// The button shows a picture and no text, so the tooltip is what tells the student its purpose.
QPushButton* FormUnidades::BotonSiguiente(const QString& nombre, const QString& ayuda,
                                          QWidget* padre) {
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    // The picture is shared, so it is loaded here just when nothing has loaded it yet.
    if (PicSiguiente().isNull()) CargaImagenesCompartidas();
    b->setIcon(PicSiguiente());
    b->setIconSize(QSize(24, 24));
    b->setToolTip(ayuda);
    b->setFixedSize(40, 34);
    return b;
}

// One of the 50 rows is the fixed heading, which leaves 49 for the student's values. The grid has
// the layout's stretch and takes the height that the question leaves free.
void FormUnidades::CreaFichaEuler() {
    QFrame* ficha = PanelFicha(2);
    auto* capa = CapaDeFicha(ficha);
    Label6 = Etiqueta(
        QStringLiteral("Label6"),
        QStringLiteral("Halla el valor de la función de Euler para enteros pequeños (hasta "
                       "2^32). Inténtalo luego para números grandes. ¿Podrías encontrar un "
                       "entero de 128 bits para el que el sistema no pudiera hallar la "
                       "función de Euler? ¿Y más grande?"),
        ficha);
    Label6->setWordWrap(true);
    FlexEulerFi = new Rejilla(ficha);
    FlexEulerFi->setObjectName(QStringLiteral("FlexEulerFi"));
    FlexEulerFi->setAccessibleName(QStringLiteral("Tabla de la función de Euler"));
    FlexEulerFi->setRows(50);
    FlexEulerFi->setFixedRows(1);
    FlexEulerFi->setFixedCols(0);
    FlexEulerFi->setFormatString(QStringLiteral("^n               |>Fi(n)"));
    FlexEulerFi->setEditable(true);
    capa->addWidget(Label6);
    capa->addWidget(FlexEulerFi, 1);
}

// The sentence is one label with blanks in it, and the symbols are child labels moved over those
// blanks. Their positions are measured from the text in Label4's own font, so a change of wording
// or font has to keep the measured pieces and the blanks in step.
void FormUnidades::CreaFichaCuestion1() {
    QFrame* ficha = PanelFicha(3);
    auto* capa = CapaDeFicha(ficha);
    const QString antes = QStringLiteral("En la siguiente tabla de inversos en ");
    Label4 = Etiqueta(
        QStringLiteral("Label4"),
        antes + QStringLiteral("         hay un valor erróneo. Indica cuál es y halla   "), ficha);
    // Z_n and the final n sit in the sentence's gaps, on its baseline.
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetrics fm(Label4->font());
    auto* z = Etiqueta(QStringLiteral("Label5(0)"), QStringLiteral("Z"), Label4);
    auto* sub = Etiqueta(QStringLiteral("Label5(1)"), QStringLiteral("n"), Label4);
    QFont pequena = sub->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.75);
    sub->setFont(pequena);
    z->move(fm.horizontalAdvance(antes) + 4, 0);
    // Lowering the small n by half the ascent makes it a subscript of Z.
    sub->move(z->x() + fm.horizontalAdvance(QStringLiteral("Z")) + 1, fm.ascent() / 2);
    auto* nFinal = Etiqueta(QStringLiteral("Label5(2)"), QStringLiteral("n"), Label4);
    // Trimming drops the blanks kept at the end of the sentence; the final n then goes one space
    // after the last word.
    nFinal->move(fm.horizontalAdvance(Label4->text().trimmed()) + fm.horizontalAdvance(u' '), 0);
    // Child labels placed by hand do not count in Label4's size hint. The minimum size adds the
    // room they need: half an ascent for the lowered subscript and, below, the width of the final
    // n.
    Label4->setMinimumHeight(fm.height() + fm.ascent() / 2);
    Label4->setMinimumWidth(fm.horizontalAdvance(Label4->text()) + fm.horizontalAdvance(u'n') + 8);

    FlexInversos = new Rejilla(ficha);
    FlexInversos->setObjectName(QStringLiteral("FlexInversos"));
    FlexInversos->setAccessibleName(QStringLiteral("Tabla de inversos"));
    FlexInversos->setRows(4);
    FlexInversos->setFixedRows(1);
    FlexInversos->setFixedCols(0);
    FlexInversos->setFormatString(
        QStringLiteral("^Erróneo|^Elemento                                            |^Inverso"));
    // The heading of column 1 is padded with blanks to make it wide; column 2 copies that width,
    // as an inverse can be as long as its element.
    FlexInversos->setColWidth(2, FlexInversos->ColWidth(1));
    FlexInversos->setEditable(true);
    FlexInversos->setScrollBars(Rejilla::Barras::Ninguna);
    // The grid has no scroll bars, so its fixed size has to hold the heading, the three pairs and
    // the three columns. The sums come after the column widths are set, because they read them; 4
    // pixels are added in each direction.
    int alto = 0;
    for (int f = 0; f < 4; ++f) alto += FlexInversos->altoPixeles(f);
    int ancho = 0;
    for (int c = 0; c < 3; ++c) ancho += FlexInversos->anchoPixeles(c);
    FlexInversos->setFixedSize(ancho + 4, alto + 4);

    TxtN = Caja(QStringLiteral("TxtN"), ficha, false);
    TxtN->setMinimumWidth(TwipsAPixeles(2400));
    cmdSol1 = BotonSiguiente(QStringLiteral("cmdSol1"), QStringLiteral("Comprobar"), ficha);
    // The window owns this helper while the button belongs to its Qt parent. Members are destroyed
    // before the base class deletes the child widgets, so the button outlives its helper.
    marchaSol1_ = std::make_unique<BotonMarcha>(cmdSol1, QStringLiteral("Comprobar"));
    animacion1_ = new Animacion(ficha);
    animacion1_->setObjectName(QStringLiteral("ccrpAnimation(1)"));
    animacion1_->setFixedSize(220, 160);

    capa->addWidget(Label4);
    capa->addWidget(FlexInversos);
    capa->addLayout(Fila(
        {Etiqueta(QStringLiteral("Label5(3)"), QStringLiteral("n ="), ficha), TxtN, cmdSol1}, 6));
    capa->addWidget(animacion1_);
    capa->addStretch(1);
}

void FormUnidades::CreaFichaCuestion2() {
    QFrame* ficha = PanelFicha(4);
    auto* capa = CapaDeFicha(ficha);
    // Names the labels "Label3(i)". Index 8 is left out on this page because question 3 uses it
    // for its Z.
    auto l3 = [&](int i, const QString& t, QWidget* padre) {
        return Etiqueta(QStringLiteral("Label3(%1)").arg(i), t, padre);
    };

    auto* picture1 = new QFrame(ficha);
    picture1->setObjectName(QStringLiteral("Picture1"));
    auto* formula = new QHBoxLayout(picture1);
    formula->setSpacing(0);
    formula->addStretch(1);
    // φ(a) φ(b) mcd(a,b) = φ(a·b) φ(mcd(a,b)), one label per piece.
    const QList<QLabel*> piezas = {Fi(0, picture1),
                                   l3(0, QStringLiteral("(a)"), picture1),
                                   Fi(1, picture1),
                                   l3(1, QStringLiteral("(b)"), picture1),
                                   l3(2, QStringLiteral("mcd(a,b) = "), picture1),
                                   Fi(2, picture1),
                                   l3(3, QStringLiteral("(a·b)"), picture1),
                                   Fi(3, picture1),
                                   l3(4, QStringLiteral("(mcd(a,b))"), picture1)};
    for (qsizetype i = 0; i < piezas.size(); ++i) {
        formula->addWidget(piezas[i]);
        // A little air between the factors, none between φ and its argument.
        if (i == 1 || i == 3 || i == 4 || i == 6) formula->addSpacing(6);
    }
    formula->addStretch(1);
    QFont grande = picture1->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    // Runs after the pieces are made, since it enlarges the labels found under the frame at that
    // moment.
    for (QLabel* l : picture1->findChildren<QLabel*>()) l->setFont(grande);

    TxtA = Caja(QStringLiteral("TxtA"), ficha, false);
    TxtB = Caja(QStringLiteral("TxtB"), ficha, false);
    cmdSol2 = BotonSiguiente(QStringLiteral("cmdSol2"), QStringLiteral("Calcular"), ficha);
    marchaSol2_ = std::make_unique<BotonMarcha>(cmdSol2, QStringLiteral("Calcular"));
    auto* datos = new QGridLayout;
    datos->addWidget(l3(5, QStringLiteral("a ="), ficha), 0, 0);
    datos->addWidget(TxtA, 0, 1);
    datos->addWidget(l3(6, QStringLiteral("b ="), ficha), 1, 0);
    datos->addWidget(TxtB, 1, 1);
    datos->addWidget(cmdSol2, 0, 2, 2, 1, Qt::AlignVCenter);
    datos->setColumnStretch(1, 1);

    auto* picture2 = new QFrame(ficha);
    picture2->setObjectName(QStringLiteral("Picture2"));
    auto* resultados = new QGridLayout(picture2);
    resultados->setContentsMargins(0, 0, 0, 0);
    // Builds a centred heading from a φ and its argument. A negative `fi` leaves the φ out, as for
    // mcd(a,b), which is shown as a plain value.
    auto cabecera = [&](int fi, int l, const QString& t) {
        auto* w = new QWidget(picture2);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        h->addStretch(1);
        if (fi >= 0) h->addWidget(Fi(fi, w));
        h->addWidget(l3(l, t, w));
        h->addStretch(1);
        return w;
    };
    resultados->addWidget(cabecera(4, 7, QStringLiteral("(a)")), 0, 0);
    resultados->addWidget(cabecera(6, 9, QStringLiteral("(b)")), 0, 1);
    resultados->addWidget(cabecera(-1, 10, QStringLiteral("mcd(a,b)")), 0, 2);
    resultados->addWidget(cabecera(7, 11, QStringLiteral("(a·b)")), 0, 3);
    resultados->addWidget(cabecera(8, 12, QStringLiteral("(mcd(a,b))")), 0, 4);
    TxtFiA = Caja(QStringLiteral("TxtFiA"), picture2, true);
    TxtFiB = Caja(QStringLiteral("TxtFiB"), picture2, true);
    TxtMCD = Caja(QStringLiteral("TxtMCD"), picture2, true);
    TxtFiAB = Caja(QStringLiteral("TxtFiAB"), picture2, true);
    TxtFiMCD = Caja(QStringLiteral("TxtFiMCD"), picture2, true);
    int c = 0;
    // The boxes follow the columns of the headings above: φ(a), φ(b), mcd, φ(a·b), φ(mcd).
    for (QLineEdit* caja : {TxtFiA, TxtFiB, TxtMCD, TxtFiAB, TxtFiMCD})
        resultados->addWidget(caja, 1, c++);
    for (int i = 0; i < 2; ++i)
        txtProducto_[i] = Caja(QStringLiteral("txtProducto(%1)").arg(i), picture2, true);
    // Each product lies under its own factors: the left side of the equality spans the first three
    // columns and the right side the last two, so the student compares two neighbouring boxes.
    resultados->addWidget(txtProducto_[0], 2, 0, 1, 3);
    resultados->addWidget(txtProducto_[1], 2, 3, 1, 2);

    capa->addWidget(Etiqueta(QStringLiteral("Label1(0)"),
                             QStringLiteral("¿Es siempre válida la igualdad siguiente?"), ficha));
    capa->addWidget(picture1);
    capa->addLayout(Fila(
        {Etiqueta(QStringLiteral("Label1(1)"), QStringLiteral("Con el convenio de que "), ficha),
         Fi(5, ficha, QStringLiteral("φ(1) = 1"))}));
    auto* animo =
        Etiqueta(QStringLiteral("Label1(2)"),
                 QStringLiteral("Compruébalo para algunos valores y, si crees que es cierta, "
                                "intenta una demostración."),
                 ficha);
    animo->setWordWrap(true);
    capa->addWidget(animo);
    capa->addLayout(datos);
    capa->addWidget(picture2);
    capa->addStretch(1);
}

void FormUnidades::CreaFichaCuestion3() {
    QFrame* ficha = PanelFicha(5);
    auto* capa = CapaDeFicha(ficha);
    auto l7 = [&](int i, const QString& t, QWidget* padre) {
        return Etiqueta(QStringLiteral("Label7(%1)").arg(i), t, padre);
    };
    // A smaller font aligned to the top turns "-1" into a superscript of the m placed before it in
    // the row.
    auto exponente = [&](int i, QWidget* padre) {
        QLabel* l = l7(i, QStringLiteral("-1"), padre);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.75);
        l->setFont(f);
        l->setAlignment(Qt::AlignTop);
        return l;
    };

    Label7_0 =
        l7(0, QStringLiteral("¿De qué tamaño quieres el problema?        Nº de bits = "), ficha);
    txtNumBits = Caja(QStringLiteral("txtNumBits"), ficha, false);
    txtNumBits->setFixedWidth(TwipsAPixeles(900));
    cmdProb3 = BotonSiguiente(QStringLiteral("cmdProb3"), QStringLiteral("Nuevo problema"), ficha);
    marchaProb3_ = std::make_unique<BotonMarcha>(cmdProb3, QStringLiteral("Nuevo problema"));

    auto* marco = new QGroupBox(QStringLiteral("Problema"), ficha);
    marco->setObjectName(QStringLiteral("Frame1"));
    // Kept as a plain QWidget pointer; CreaTextos casts it back to QGroupBox to set the title, so
    // the object stored here has to remain a group box.
    Frame1 = marco;
    auto* rejilla = new QGridLayout(marco);
    rejilla->setHorizontalSpacing(6);
    txtModulo = Caja(QStringLiteral("txtMódulo"), marco, true);
    txtM = Caja(QStringLiteral("txtM"), marco, true);
    txtInversoM = Caja(QStringLiteral("txtInversoM"), marco, true);
    txtExponente = Caja(QStringLiteral("txtExponente"), marco, false);
    // Its caption is a row of labels, "m" and its power among them.
    txtExponente->setAccessibleName(QStringLiteral("Exponente"));
    cmdSol3 = BotonSiguiente(QStringLiteral("cmdSol3"), QStringLiteral("Comprobar"), marco);
    marchaSol3_ = std::make_unique<BotonMarcha>(cmdSol3, QStringLiteral("Comprobar"));

    rejilla->addLayout(
        FilaDerecha({l7(2, QStringLiteral("En "), marco),
                     Etiqueta(QStringLiteral("Label3(8)"), QStringLiteral("Z"), marco)}),
        0, 0);
    rejilla->addWidget(txtModulo, 0, 1);
    rejilla->addLayout(
        FilaDerecha({l7(6, QStringLiteral("m"), marco), l7(5, QStringLiteral("="), marco)}), 1, 0);
    rejilla->addWidget(txtM, 1, 1);
    rejilla->addLayout(FilaDerecha({l7(7, QStringLiteral("m"), marco), exponente(8, marco),
                                    l7(12, QStringLiteral("="), marco)}),
                       2, 0);
    rejilla->addWidget(txtInversoM, 2, 1);
    rejilla->addLayout(
        FilaDerecha({l7(4, QStringLiteral("Exponente al que hay que elevar "), marco),
                     l7(9, QStringLiteral("m"), marco),
                     l7(1, QStringLiteral(" para obtener "), marco),
                     l7(11, QStringLiteral("m"), marco), exponente(10, marco)}),
        3, 0);
    rejilla->addWidget(txtExponente, 3, 1);
    rejilla->addWidget(cmdSol3, 3, 2);
    rejilla->setColumnStretch(1, 1);

    animacion3_ = new Animacion(ficha);
    animacion3_->setObjectName(QStringLiteral("ccrpAnimation(3)"));
    animacion3_->setFixedSize(220, 160);

    capa->addLayout(Fila({Label7_0, txtNumBits, cmdProb3}, 6));
    capa->addWidget(marco);
    capa->addWidget(animacion3_);
    capa->addStretch(1);
}

// Tabs count from 0 and pages from 1: question i has tab i + 1 and page i + 2, so question 1 is
// tab 2 and page 3.
void FormUnidades::CreaTextos() {
    setWindowTitle(Texto(QStringLiteral("Unidades en Zn")));
    tsTema->setTabText(0, Texto(QStringLiteral("Introducción")));
    tsTema->setTabText(1, Texto(QStringLiteral("Función de Euler")));
    for (int i = 1; i <= 3; ++i)
        tsTema->setTabText(i + 1, Texto(QStringLiteral("Cuestión")) + QString::number(i));
    // Without a translation the key would show itself; the design caption reads better.
    const QString tamano = Texto(QStringLiteral("UProb3Size"));
    if (tamano != QStringLiteral("UProb3Size")) Label7_0->setText(tamano);
    static_cast<QGroupBox*>(Frame1)->setTitle(Texto(QStringLiteral("Problema")));
}

// Enter in the number-of-bits box or in the exponent box calls the same slot as the button beside
// it, so both ways pass through the same checks.
void FormUnidades::Conecta() {
    connect(FlexEulerFi, &Rejilla::AfterEdit, this, &FormUnidades::FiDeCelda);
    connect(cmdSol2, &QPushButton::clicked, this, &FormUnidades::ResuelveCuestion2);
    connect(FlexInversos, &Rejilla::AfterEdit, this, &FormUnidades::MarcaInverso);
    connect(cmdSol1, &QPushButton::clicked, this, &FormUnidades::CompruebaCuestion1);
    connect(cmdProb3, &QPushButton::clicked, this, &FormUnidades::PlanteaProblema3);
    connect(txtNumBits, &QLineEdit::returnPressed, this, &FormUnidades::PlanteaProblema3);
    connect(cmdSol3, &QPushButton::clicked, this, &FormUnidades::CompruebaCuestion3);
    connect(txtExponente, &QLineEdit::returnPressed, this, &FormUnidades::CompruebaCuestion3);
}

// Row 0 of the table is the heading, so the marks start at row 1. The size of the first problem 3
// is written into its box and read back by PlanteaProblema3, the same path a size typed by the
// student takes. The introduction is shown at the end.
void FormUnidades::Carga() {
    for (int f = 1; f < FlexInversos->Rows(); ++f) {
        FlexInversos->setCellChecked(f, 0, MarcaCelda::Desmarcada);
        FlexInversos->setCellAlignment(f, 0, Qt::AlignCenter);
    }
    FlexInversos->Select(0, 0);
    PlanteaProblema1();
    Randomize();
    txtNumBits->setText(QString::number(EnteroAzar(100, 25)));
    PlanteaProblema3();
    MuestraFicha(1);
}

// ---- long calls ----

// What a job turns off: the page's inputs (but the question-2 stop button) and the page
// switch, so that the result lands on the page it belongs to.
QList<QWidget*> FormUnidades::EntradasDeFicha(int ficha) const {
    // The second argument names what stays enabled. cmdSol2 lives on page 4, so for the other
    // pages the exception changes nothing.
    QList<QWidget*> entradas = EntradasDe(PanelFicha(ficha), {cmdSol2});
    entradas << tsTema;
    return entradas;
}

// ---- φ table ----

void FormUnidades::FiDeCelda(int fila, int col) {
    // Cells entered while a φ is computed wait their turn.
    filasFi_.push_back({fila, FlexEulerFi->TextMatrix(fila, col)});
    // With a job under way nothing is started here: its closing lambda calls SiguienteFi, which
    // finds the new entry. The text was copied into the queue, and if a row is entered twice the
    // later entry is computed last and its result stays.
    if (!trabajoFi_->EnCurso()) SiguienteFi();
}

// Takes one entry and starts its job; the job's end calls this function again until the queue is
// empty. That keeps one φ in progress at a time on trabajoFi_.
void FormUnidades::SiguienteFi() {
    if (filasFi_.empty()) return;
    // Copies the entry, since pop_front destroys the original and the lambdas need the row and the
    // text later.
    const auto [fila, texto] = filasFi_.front();
    filasFi_.pop_front();
    struct Fila {
        QString valor, fi;
    };
    // The cell may hold Fi() of a large number: both the value and its φ are a job.
    trabajoFi_->Lanza<Fila>(
        [texto](const Trabajo::Encargo&) {
            // The work uses its own copy of the text and touches no widget; the grid is written by
            // the second lambda. An expression without a value leaves both fields empty and φ is
            // not tried.
            Fila r;
            r.valor = EvaluaExpresion(texto);
            if (!r.valor.isEmpty()) r.fi = FiEuler(r.valor);
            return r;
        },
        [this, fila](Fila r, bool detenido) {
            // A stop drops the waiting rows too; otherwise the next one would start at once. The
            // cells keep what they had.
            if (detenido) {
                filasFi_.clear();
                return;
            }
            // Two failures are told apart: an expression that gives no value clears the φ cell,
            // while a value whose φ does not come back as a number shows "¡UF!".
            if (r.valor.isEmpty()) {
                FlexEulerFi->setTextMatrix(fila, 1, QString());
            } else {
                FlexEulerFi->setTextMatrix(fila, 1,
                                           EmpiezaPorCifra(r.fi) ? r.fi : QStringLiteral("¡UF!"));
                FlexEulerFi->AutoSize(0, 1);
            }
            SiguienteFi();
        },
        EntradasDeFicha(2));
}

// ---- question 2 ----

namespace {

// The boxes of question 2 in the order they are filled; a step that fails leaves the rest.
struct PasosC2 {
    QStringList textos;
    bool bien = false;
};

// From the values of the boxes a and b.
PasosC2 PasosCuestion2(const QString& a, const QString& b, const Trabajo::Encargo& e) {
    // The positions in `textos` are a contract with CalculaCuestion2: φ(a), φ(b), g, φ(g), φ(a·b),
    // left product, right product. For a = 4 and b = 6 they are 2, 2, 2, 1, 8, then 2·2·2 = 8 and
    // 8·1 = 8.
    PasosC2 r;
    auto paso = [&](const QString& valor) {
        // The argument has been computed by the time the stop is tested, so a value that was being
        // worked out when the stop came is discarded and the following steps are not begun.
        if (e.Parado() || !EmpiezaPorCifra(valor)) return false;
        r.textos << valor;
        return true;
    };
    if (a.isEmpty()) return r;
    if (!paso(ConConvenio(FiEuler(a)))) return r;
    // Tested after φ(a) is stored, so that an unusable b still lets the student see the result for
    // a.
    if (b.isEmpty()) return r;
    if (!paso(ConConvenio(FiEuler(b)))) return r;
    const QString g = Mcd(a, b);
    if (!paso(g)) return r;
    if (!paso(ConConvenio(FiEuler(g)))) return r;
    // The job's own φ of the product: the factorization hears the job's stop.
    if (!paso(ConConvenio(FiEuler(EvaluaConEnteros(QStringLiteral("(%1)*(%2)"), {a, b})))))
        return r;
    // A reference to the growing list, not a copy. At this point it holds five entries: the first
    // three are the factors of the left side, t[4] is φ(a·b) and t[3] is φ(mcd).
    const QStringList& t = r.textos;
    if (!paso(EvaluaConEnteros(QStringLiteral("%1*%2*%3"), t.mid(0, 3)))) return r;
    if (!paso(EvaluaConEnteros(QStringLiteral("%1*%2"), {t[4], t[3]}))) return r;
    r.bien = true;
    return r;
}

}  // namespace

// The button serves two stages in turn, the reading of the boxes and then the φ job. A click that
// belongs to a reading ends at the first test; one during the job asks it to stop; otherwise a new
// run begins.
void FormUnidades::ResuelveCuestion2() {
    if (AtiendeLectura(cmdSol2)) return;
    if (marchaSol2_->EnMarcha()) {
        // A stop is a state: once asked for, further clicks wait for the run to end.
        if (marchaSol2_->Detiene()) trabajoC2_->Detener();
        return;
    }
    // value(i) gives an empty string for a missing entry instead of failing, and PasosCuestion2
    // takes an empty a or b as a run that did not succeed.
    Lee(
        {Lectura{TxtA->text()}, Lectura{TxtB->text()}},
        [this](const QStringList& v) { CalculaCuestion2(v.value(0), v.value(1)); },
        Parada{PanelFicha(4), cmdSol2, marchaSol2_.get()});
}

void FormUnidades::CalculaCuestion2(const QString& a, const QString& b) {
    // The button turns into a stop for the length of the job. The closing lambda turns it back
    // first, whether the job finished or was stopped.
    marchaSol2_->MuestraParada();
    trabajoC2_->Lanza<PasosC2>(
        [a, b](const Trabajo::Encargo& e) { return PasosCuestion2(a, b, e); },
        [this](PasosC2 r, bool detenido) {
            marchaSol2_->MuestraInicio();
            // Listed in the order of PasosCuestion2, with TxtFiMCD before TxtFiAB, unlike their
            // places on the page. A step added there needs its box here, because the index runs as
            // far as the results do.
            QLineEdit* cajas[] = {TxtFiA,  TxtFiB,          TxtMCD,         TxtFiMCD,
                                  TxtFiAB, txtProducto_[0], txtProducto_[1]};
            for (qsizetype i = 0; i < r.textos.size(); ++i) cajas[i]->setText(r.textos[i]);
            // A stopped computation is no error of the student's.
            if (!r.bien && !detenido)
                MsgBox(Texto(QStringLiteral("Error evaluando la expresión")), Icono::Critico,
                       QStringLiteral("Error"));
        },
        EntradasDeFicha(4));
}

// ---- question 1 ----

Moneda FormUnidades::ModuloProblema1() const {
    return Moneda::DesdeEntero(moduloProblema1_);
}

// The modulus, the wrong row and the three pairs come from one ProblemaInversos, so they belong
// together; CompruebaCuestion1 relies on the first two as the answer to the pairs on show.
void FormUnidades::PlanteaProblema1() {
    const ProblemaInversos p = ProblemaInversos::Plantea();
    moduloProblema1_ = p.Modulo();
    FilaErronea = int16_t(p.FilaErronea());
    for (int f = 1; f <= 3; ++f) {
        FlexInversos->setTextMatrix(f, 1, p.Fila(f).elemento);
        FlexInversos->setTextMatrix(f, 2, p.Fila(f).inverso);
    }
}

// Makes the check boxes of column 0 work as a single choice: with row 1 marked, marking row 3
// clears rows 1 and 2. Clearing a mark returns early, so the table can also be left with none.
void FormUnidades::MarcaInverso(int fila, int col) {
    if (col != 0 || FlexInversos->CellChecked(fila, 0) != MarcaCelda::Marcada) return;
    for (int f = 1; f <= 3; ++f)
        if (f != fila) FlexInversos->setCellChecked(f, 0, MarcaCelda::Desmarcada);
    FlexInversos->setRow(fila);
}

void FormUnidades::CompruebaCuestion1() {
    if (AtiendeLectura(cmdSol1)) return;
    // The answer box takes any expression, Fi() of a large number included.
    Lee(
        Lectura{TxtN->text()},
        [this](const QString& v) {
            // The comparison is between texts, the modulus and the value of the expression. With a
            // modulus of 35, an answer of 5*7 is right once it reads as "35".
            bool acierto = ModuloProblema1().ATexto().trimmed() == v;
            for (int f = 1; f <= 3; ++f) {
                const bool marcada = FlexInversos->CellChecked(f, 0) == MarcaCelda::Marcada;
                // Checks both ways: a mark on a correct row fails, and so does a missing mark on
                // the wrong row. The right n alone is therefore not enough.
                if (marcada != (f == FilaErronea)) acierto = false;
            }
            ReproduceVeredicto(animacion1_, acierto);
        },
        Parada{PanelFicha(3), cmdSol1, marchaSol1_.get()});
}

// ---- question 3 ----

void FormUnidades::PlanteaProblema3() {
    // Both the button and Carga come through here. The problem is drawn in the callback, so the
    // boxes change only when the size has been read.
    if (AtiendeLectura(cmdProb3)) return;
    Lee(
        Lectura{txtNumBits->text(), 125.0},
        [this](const QString& valor) { PlanteaProblema3De(valor); },
        Parada{PanelFicha(5), cmdProb3, marchaProb3_.get()});
}

void FormUnidades::PlanteaProblema3De(const QString& s) {
    // A minus sign is let through so that a negative size reaches the message about the minimum.
    // Other text that is not a number leaves the present problem as it is.
    if (!EmpiezaPorCifra(s) && !s.startsWith(u'-')) return;
    int bits = 0;
    try {
        bits = Redondea(ValorNumerico(ADecimal(s)));
    } catch (const ErrorDesbordamiento&) {
        return;
    }
    // Six bits give h = 3: p and q are then 5 and 7 in some order, and m, with one bit less, is 2
    // or 3.
    if (bits < 6) {
        MsgBox(Texto(QStringLiteral("El tamaño mímimo es 6 bits")), Icono::Informacion,
               Texto(QStringLiteral("Tamaño mínimo")));
        return;
    }
    // Primes of up to 125 bits are drawn in well under a millisecond.
    const int h = bits / 2;
    // The bits are shared out between the primes, with the odd one going to q: 7 bits make a p of
    // 3 and a q of 4.
    const QString p = PrimoAleatorio(int16_t(h));
    // With p = q the stated answer (p − 1)(q − 1) − 1 is not φ(n) − 1; at 6 bits both are of
    // 3 bits, where there are only two primes.
    QString q = PrimoAleatorio(int16_t(bits - h));
    while (q == p) q = PrimoAleatorio(int16_t(bits - h));
    txtModulo->setText(EvaluaConEnteros(QStringLiteral("%1*%2"), {p, q}));
    // m is a prime with one bit less than p and no more bits than q, so it is smaller than both
    // and shares no factor with n. That guarantees the inverse computed next. For n = 35 and m = 3
    // it is 12, as 3·12 = 36.
    txtM->setText(PrimoAleatorio(int16_t(h - 1)));
    txtInversoM->setText(InversoModular(txtM->text(), txtModulo->text()));
}

void FormUnidades::CompruebaCuestion3() {
    if (AtiendeLectura(cmdSol3)) return;
    // The exponent box takes any expression, Fi() of the modulus included; the power with an
    // exponent of up to a million digits takes some 80 ms, longer on a slow machine: a job.
    Lee(
        Lectura{txtExponente->text()},
        [this](const QString& e) {
            // The first callback gets the exponent already evaluated; the power is a second job
            // started from it. m and n are copied from their boxes here, so the work itself reads
            // no widget.
            trabajoC3_->Lanza<QString>(
                [e, m = txtM->text(), n = txtModulo->text()](const Trabajo::Encargo&) {
                    return PotenciaModular(m, e, n);
                },
                [this](QString r, bool detenido) {
                    // Judges the power and not the exponent, so every exponent that gives the
                    // inverse is accepted. For n = 35 and m = 3 the answer φ(n) − 1 = 23 is right,
                    // and so is 11, as 3^11 also leaves 12. A stopped job gives no verdict.
                    if (!detenido) ReproduceVeredicto(animacion3_, r == txtInversoM->text());
                },
                EntradasDeFicha(5));
        },
        Parada{PanelFicha(5), cmdSol3, marchaSol3_.get()});
}
