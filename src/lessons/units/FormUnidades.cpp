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

const bool registrada = RegistraVentana<FormUnidades>(QStringLiteral("FormUnidades"));

bool EmpiezaPorCifra(const QString& s) {
    return !s.isEmpty() && s[0].isDigit();
}

// The convention φ(1) = 1 of question 2: the library's φ(1) may read 0.
QString ConConvenio(const QString& fi) {
    return fi.startsWith(u'0') ? QStringLiteral("1") : fi;
}

// Restores the normal pointer however a computation ends.
class PunteroOcupado {
public:
    PunteroOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PunteroOcupado() { QApplication::restoreOverrideCursor(); }
    PunteroOcupado(const PunteroOcupado&) = delete;
    PunteroOcupado& operator=(const PunteroOcupado&) = delete;
};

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

QVBoxLayout* CapaDeFicha(QWidget* ficha) {
    auto* capa = new QVBoxLayout(ficha);
    const int m = TwipsAPixeles(200);
    capa->setContentsMargins(m, m, m, m);
    capa->setSpacing(TwipsAPixeles(150));
    return capa;
}

}  // namespace

FormUnidades::FormUnidades(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormUnidades")), parent) {
    CreaFichaEuler();
    CreaFichaCuestion1();
    CreaFichaCuestion2();
    CreaFichaCuestion3();
    CreaTextos();
    Conecta();
    Carga();
}

FormUnidades::~FormUnidades() {
    delete marchaSol2_;
}

// ---- building ----

QLabel* FormUnidades::Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

QLabel* FormUnidades::Fi(int indice, QWidget* padre, const QString& texto) {
    return Etiqueta(QStringLiteral("Label2(%1)").arg(indice), texto, padre);
}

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

QPushButton* FormUnidades::BotonSiguiente(const QString& nombre, const QString& ayuda,
                                          QWidget* padre) {
    auto* b = new QPushButton(padre);
    b->setObjectName(nombre);
    if (PicSiguiente().isNull()) CargaImagenesCompartidas();
    b->setIcon(PicSiguiente());
    b->setIconSize(QSize(24, 24));
    b->setToolTip(ayuda);
    b->setFixedSize(40, 34);
    return b;
}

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
    FlexEulerFi->setRows(50);
    FlexEulerFi->setFixedRows(1);
    FlexEulerFi->setFixedCols(0);
    FlexEulerFi->setFormatString(QStringLiteral("^n               |>Fi(n)"));
    FlexEulerFi->setEditable(true);
    capa->addWidget(Label6);
    capa->addWidget(FlexEulerFi, 1);
}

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
    sub->move(z->x() + fm.horizontalAdvance(QStringLiteral("Z")) + 1, fm.ascent() / 2);
    auto* nFinal = Etiqueta(QStringLiteral("Label5(2)"), QStringLiteral("n"), Label4);
    nFinal->move(fm.horizontalAdvance(Label4->text().trimmed()) + fm.horizontalAdvance(u' '), 0);
    Label4->setMinimumHeight(fm.height() + fm.ascent() / 2);
    Label4->setMinimumWidth(fm.horizontalAdvance(Label4->text()) + fm.horizontalAdvance(u'n') + 8);

    FlexInversos = new Rejilla(ficha);
    FlexInversos->setObjectName(QStringLiteral("FlexInversos"));
    FlexInversos->setRows(4);
    FlexInversos->setFixedRows(1);
    FlexInversos->setFixedCols(0);
    FlexInversos->setFormatString(
        QStringLiteral("^Erróneo|^Elemento                                            |^Inverso"));
    FlexInversos->setColWidth(2, FlexInversos->ColWidth(1));
    FlexInversos->setEditable(true);
    FlexInversos->setScrollBars(Rejilla::Barras::Ninguna);
    int alto = 0;
    for (int f = 0; f < 4; ++f) alto += FlexInversos->altoPixeles(f);
    int ancho = 0;
    for (int c = 0; c < 3; ++c) ancho += FlexInversos->anchoPixeles(c);
    FlexInversos->setFixedSize(ancho + 4, alto + 4);

    TxtN = Caja(QStringLiteral("TxtN"), ficha, false);
    TxtN->setMinimumWidth(TwipsAPixeles(2400));
    cmdSol1 = BotonSiguiente(QStringLiteral("cmdSol1"), QStringLiteral("Comprobar"), ficha);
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
    for (QLabel* l : picture1->findChildren<QLabel*>()) l->setFont(grande);

    TxtA = Caja(QStringLiteral("TxtA"), ficha, false);
    TxtB = Caja(QStringLiteral("TxtB"), ficha, false);
    cmdSol2 = BotonSiguiente(QStringLiteral("cmdSol2"), QStringLiteral("Calcular"), ficha);
    marchaSol2_ = new BotonMarcha(cmdSol2, QStringLiteral("Calcular"));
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
    for (QLineEdit* caja : {TxtFiA, TxtFiB, TxtMCD, TxtFiAB, TxtFiMCD})
        resultados->addWidget(caja, 1, c++);
    for (int i = 0; i < 2; ++i)
        txtProducto_[i] = Caja(QStringLiteral("txtProducto(%1)").arg(i), picture2, true);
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

    auto* marco = new QGroupBox(QStringLiteral("Problema"), ficha);
    marco->setObjectName(QStringLiteral("Frame1"));
    Frame1 = marco;
    auto* rejilla = new QGridLayout(marco);
    rejilla->setHorizontalSpacing(6);
    txtModulo = Caja(QStringLiteral("txtMódulo"), marco, true);
    txtM = Caja(QStringLiteral("txtM"), marco, true);
    txtInversoM = Caja(QStringLiteral("txtInversoM"), marco, true);
    txtExponente = Caja(QStringLiteral("txtExponente"), marco, false);
    cmdSol3 = BotonSiguiente(QStringLiteral("cmdSol3"), QStringLiteral("Comprobar"), marco);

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

void FormUnidades::BloqueaFicha(int ficha, bool bloquear) {
    tsTema->setEnabled(!bloquear);
    if (QFrame* panel = PanelFicha(ficha))
        for (QWidget* w : panel->findChildren<QWidget*>())
            if (w != cmdSol2 && (qobject_cast<QLineEdit*>(w) || qobject_cast<Rejilla*>(w) ||
                                 qobject_cast<QPushButton*>(w)))
                w->setEnabled(!bloquear);
}

QString FormUnidades::EnFondo(const std::function<QString(const std::atomic<bool>* parar)>& tarea) {
    QString resultado;
    QPointer<FormUnidades> yo(this);
    TrabajoEnFondo::Ejecuta([&](const std::atomic<bool>& parar) { resultado = tarea(&parar); },
                            [yo] { return !yo || yo->Parar; });
    return resultado;
}

QString FormUnidades::FiEnFondo(const QString& n) {
    return EnFondo([n](const std::atomic<bool>* parar) { return FiEuler(n, parar); });
}

QString FormUnidades::EvaluaEnFondo(const QString& expresion) {
    return EnFondo([expresion](const std::atomic<bool>*) { return EvaluaExpresion(expresion); });
}

// ---- φ table ----

void FormUnidades::FiDeCelda(int fila, int col) {
    const QString s = EvaluaExpresion(FlexEulerFi->TextMatrix(fila, col));
    if (s.isEmpty()) {
        FlexEulerFi->setTextMatrix(fila, 1, QString());
        return;
    }
    Computo computo(this);
    Parar = false;
    QString f;
    {
        PunteroOcupado ocupado;
        BloqueaFicha(2, true);
        f = FiEnFondo(s);
        BloqueaFicha(2, false);
    }
    FlexEulerFi->setTextMatrix(fila, 1, EmpiezaPorCifra(f) ? f : QStringLiteral("¡UF!"));
    FlexEulerFi->AutoSize(0, 1);
}

// ---- question 2 ----

void FormUnidades::ResuelveCuestion2() {
    Parar = false;
    if (marchaSol2_->EnMarcha()) {
        Parar = true;
        marchaSol2_->MuestraInicio();
        return;
    }
    Computo computo(this);
    marchaSol2_->MuestraParada();
    BloqueaFicha(4, true);
    bool bien = false;
    {
        PunteroOcupado ocupado;
        bien = PasosCuestion2();
    }
    BloqueaFicha(4, false);
    marchaSol2_->MuestraInicio();
    // A stopped computation is no error of the student's.
    if (!bien && !Parar)
        MsgBox(Texto(QStringLiteral("Error evaluando la expresión")), Icono::Critico,
               QStringLiteral("Error"));
}

bool FormUnidades::PasosCuestion2() {
    auto fiDe = [this](QLineEdit* entrada, QLineEdit* salida, QString& valor) {
        valor = EvaluaExpresion(entrada->text());
        if (valor.isEmpty()) return false;
        const QString fi = FiEnFondo(valor);
        if (!EmpiezaPorCifra(fi)) return false;
        salida->setText(ConConvenio(fi));
        return true;
    };
    QString a, b;
    if (!fiDe(TxtA, TxtFiA, a) || !fiDe(TxtB, TxtFiB, b)) return false;
    const QString g = Mcd(a, b);
    if (!EmpiezaPorCifra(g)) return false;
    TxtMCD->setText(g);
    const QString fiG = FiEnFondo(g);
    if (!EmpiezaPorCifra(fiG)) return false;
    TxtFiMCD->setText(ConConvenio(fiG));
    const QString fiAB = EvaluaEnFondo(QStringLiteral("Fi(") + a + u'*' + b + u')');
    if (!EmpiezaPorCifra(fiAB)) return false;
    TxtFiAB->setText(ConConvenio(fiAB));
    const QString p1 =
        EvaluaExpresion(TxtFiA->text() + u'*' + TxtFiB->text() + u'*' + TxtMCD->text());
    if (!EmpiezaPorCifra(p1)) return false;
    txtProducto_[0]->setText(p1);
    const QString p2 = EvaluaExpresion(TxtFiAB->text() + u'*' + TxtFiMCD->text());
    if (!EmpiezaPorCifra(p2)) return false;
    txtProducto_[1]->setText(p2);
    return true;
}

// ---- question 1 ----

Moneda FormUnidades::ModuloProblema1() const {
    return Moneda::DesdeEntero(moduloProblema1_);
}

void FormUnidades::PlanteaProblema1() {
    const ProblemaInversos p = ProblemaInversos::Plantea();
    moduloProblema1_ = p.Modulo();
    FilaErronea = int16_t(p.FilaErronea());
    for (int f = 1; f <= 3; ++f) {
        FlexInversos->setTextMatrix(f, 1, p.Fila(f).elemento);
        FlexInversos->setTextMatrix(f, 2, p.Fila(f).inverso);
    }
}

void FormUnidades::MarcaInverso(int fila, int col) {
    if (col != 0 || FlexInversos->CellChecked(fila, 0) != MarcaCelda::Marcada) return;
    for (int f = 1; f <= 3; ++f)
        if (f != fila) FlexInversos->setCellChecked(f, 0, MarcaCelda::Desmarcada);
    FlexInversos->setRow(fila);
}

void FormUnidades::CompruebaCuestion1() {
    const QString v = EvaluaExpresion(TxtN->text());
    bool acierto = ModuloProblema1().ATexto().trimmed() == v;
    for (int f = 1; f <= 3; ++f) {
        const bool marcada = FlexInversos->CellChecked(f, 0) == MarcaCelda::Marcada;
        if (marcada != (f == FilaErronea)) acierto = false;
    }
    ReproduceVeredicto(animacion1_, acierto);
}

// ---- question 3 ----

void FormUnidades::PlanteaProblema3() {
    const QString s = EvaluaExpresion(txtNumBits->text(), 125.0);
    if (!EmpiezaPorCifra(s) && !s.startsWith(u'-')) return;
    int bits = 0;
    try {
        bits = Redondea(ValorNumerico(ADecimal(s)));
    } catch (const ErrorDesbordamiento&) {
        return;
    }
    if (bits < 6) {
        MsgBox(Texto(QStringLiteral("El tamaño mímimo es 6 bits")), Icono::Informacion,
               Texto(QStringLiteral("Tamaño mínimo")));
        return;
    }
    const int h = bits / 2;
    const QString p = PrimoAleatorio(int16_t(h));
    // With p = q the stated answer (p − 1)(q − 1) − 1 is not φ(n) − 1; at 6 bits both are of
    // 3 bits, where there are only two primes.
    QString q = PrimoAleatorio(int16_t(bits - h));
    while (q == p) q = PrimoAleatorio(int16_t(bits - h));
    txtModulo->setText(EvaluaExpresion(p + u'*' + q));
    txtM->setText(PrimoAleatorio(int16_t(h - 1)));
    txtInversoM->setText(InversoModular(txtM->text(), txtModulo->text()));
}

void FormUnidades::CompruebaCuestion3() {
    PunteroOcupado ocupado;
    const QString e = EvaluaExpresion(txtExponente->text());
    const QString r = PotenciaModular(txtM->text(), e, txtModulo->text());
    ReproduceVeredicto(animacion3_, r == txtInversoM->text());
}
