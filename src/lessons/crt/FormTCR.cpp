/*
 * Presents a lesson on systems of congruences: the student gets a random system or types one into
 * the grid, then has it solved or checks an answer of their own. The grid is the shared state.
 * Propone writes it, while Resuelve and Comprueba read it back through LeeSistema, which passes
 * the cell texts to Lee and goes on in a callback with the values. The answer box opens only after
 * a proposal and closes again once Resuelve has shown the solution.
 */
#include "lessons/crt/FormTCR.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "bignum/ModBigNum.h"
#include "core/ErrorDesbordamiento.h"
#include "lessons/crt/SistemaTCR.h"
#include "shell/BotonMarcha.h"
#include "shell/RegistroLecciones.h"
#include "widgets/Animacion.h"
#include "widgets/Imagenes.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// Initialised for its side effect: the registration runs during static initialisation, so nothing
// here has to call it.
const bool registrada = RegistraVentana<FormTCR>(QStringLiteral("FormTCR"));

// The count of congruences, 1 to 12, from the value of its box, or 0 for anything else (the
// reading has already shown its bound message for a count above 12).
int Ecuaciones(const QString& valor) {
    try {
        const Moneda k = MonedaDeValor(valor);
        // EsEntero must be tested as well as the range, because ParteEntera cuts towards zero: 2.5
        // would otherwise pass as 2 equations.
        if (!k.EsEntero() || k.ParteEntera() < 1 || k.ParteEntera() > SistemaTCR::MaximoEcuaciones)
            return 0;
        return int(k.ParteEntera());
    } catch (const ErrorDesbordamiento&) {
        // A value too large for Moneda is one more unusable count, so the exception does not leave
        // the reading's callback.
        return 0;
    }
}

}  // namespace

// The order matters: CreaControles sets the pointers that all the later calls use. The description
// is dereferenced at once, so one must exist under this name. The answer starts closed, since no
// system has been proposed yet.
FormTCR::FormTCR(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormTCR")), parent) {
    CreaControles();
    Dispone();
    Conecta();
    PermiteRespuesta(false);
    // The grid on the left first, then the column beside it from the top.
    DeclaraOrden(paginaUnica_,
                 {FlexTCR, txtNumEcuaciones, cmdProblema1, cmdResolver1, txtSol1, cmdSol1});
}

// Defined here, where BotonMarcha is a complete type, as destroying marchaSol1_ requires.
FormTCR::~FormTCR() = default;

// Every widget gets the page or Frame1 as parent, so Qt deletes it with the window; only
// marchaSol1_ is held by a smart pointer.
void FormTCR::CreaControles() {
    QWidget* pagina = paginaUnica_;
    Frame1 = new QGroupBox(QStringLiteral("Proponer problema"), pagina);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label2 = new QLabel(QStringLiteral("Nº de ecuaciones = "), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtNumEcuaciones = new QLineEdit(QStringLiteral("2"), Frame1);
    txtNumEcuaciones->setObjectName(QStringLiteral("txtNumEcuaciones"));
    txtNumEcuaciones->setFixedWidth(TwipsAPixeles(700));
    cmdProblema1 = new QPushButton(QStringLiteral("Proponer"), Frame1);
    cmdProblema1->setObjectName(QStringLiteral("cmdProblema1"));

    FlexTCR = new Rejilla(pagina);
    FlexTCR->setObjectName(QStringLiteral("FlexTCR"));
    FlexTCR->setAccessibleName(QStringLiteral("Sistema de congruencias"));
    // Row 0 is the fixed heading, so the data rows run from 1 to FilasDatos.
    FlexTCR->setRows(FilasDatos + 1);
    FlexTCR->setFixedRows(1);
    FlexTCR->setFixedCols(0);
    // Column 0 holds the remainders and column 1 the moduli; Propone and TextosDelSistema rely on
    // this order.
    FlexTCR->setFormatString(QStringLiteral(
        "^n da resto                                   |^al dividirlo entre         "));
    FlexTCR->setEditable(true);

    cmdResolver1 = new QPushButton(QStringLiteral("Resolver"), pagina);
    cmdResolver1->setObjectName(QStringLiteral("cmdResolver1"));
    Label1 = new QLabel(QStringLiteral("n ="), pagina);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtSol1 = new QPlainTextEdit(pagina);
    txtSol1->setObjectName(QStringLiteral("txtSol1"));
    txtSol1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSol1->setFixedHeight(TwipsAPixeles(1200));
    cmdSol1 = new QPushButton(pagina);
    cmdSol1->setObjectName(QStringLiteral("cmdSol1"));
    // The shared images are loaded on first need; without this the button could be left with no
    // icon.
    if (PicSiguiente().isNull()) CargaImagenesCompartidas();
    cmdSol1->setIcon(PicSiguiente());
    cmdSol1->setIconSize(QSize(24, 24));
    cmdSol1->setToolTip(QStringLiteral("Comprobar"));
    cmdSol1->setFixedSize(40, 34);
    // The check's stop while the answer or the grid is read.
    marchaSol1_ = std::make_unique<BotonMarcha>(cmdSol1, QStringLiteral("Comprobar"));

    lblVeredicto = new QLabel(pagina);
    lblVeredicto->setObjectName(QStringLiteral("lblVeredicto"));
    lblVeredicto->setAccessibleName(QStringLiteral("Veredicto"));
    lblVeredicto->setWordWrap(true);
    lblVeredicto->setTextInteractionFlags(Qt::TextSelectableByMouse);

    imgTCR = new QLabel(pagina);
    imgTCR->setObjectName(QStringLiteral("imgTCR"));
    imgTCR->setAccessibleName(QStringLiteral("Teorema chino del resto"));
    imgTCR->setPixmap(ImagenPorNombre(QStringLiteral("TCR"), QSize(96, 96)));
    ccrpAnimation = new Animacion(pagina);
    ccrpAnimation->setObjectName(QStringLiteral("ccrpAnimation"));
    ccrpAnimation->setFixedSize(220, 160);
}

void FormTCR::Dispone() {
    auto* marco = new QHBoxLayout(Frame1);
    marco->addWidget(Label2);
    marco->addWidget(txtNumEcuaciones);
    marco->addSpacing(12);
    marco->addWidget(cmdProblema1);
    marco->addStretch(1);

    // The grid is fixed at the sum of its column widths plus room for the vertical scroll bar, so
    // the columns must already have their widths here. The column on the right takes the remaining
    // space.
    int ancho = 0;
    for (int c = 0; c < FlexTCR->Cols(); ++c) ancho += FlexTCR->anchoPixeles(c);
    FlexTCR->setFixedWidth(ancho + FlexTCR->verticalScrollBar()->sizeHint().width() + 4);

    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(TwipsAPixeles(150));
    derecha->addWidget(Frame1);
    auto* solucion = new QHBoxLayout;
    solucion->addWidget(Label1, 0, Qt::AlignTop);
    solucion->addWidget(txtSol1, 1);
    solucion->addWidget(cmdSol1, 0, Qt::AlignTop);
    derecha->addWidget(cmdResolver1, 0, Qt::AlignLeft);
    derecha->addLayout(solucion);
    derecha->addWidget(lblVeredicto);
    auto* imagenes = new QHBoxLayout;
    imagenes->addWidget(imgTCR, 0, Qt::AlignTop);
    imagenes->addWidget(ccrpAnimation, 0, Qt::AlignTop);
    imagenes->addStretch(1);
    derecha->addLayout(imagenes);
    derecha->addStretch(1);

    auto* capa = new QHBoxLayout(paginaUnica_);
    const int m = TwipsAPixeles(150);
    capa->setContentsMargins(m, m, m, m);
    capa->setSpacing(TwipsAPixeles(300));
    capa->addWidget(FlexTCR);
    capa->addLayout(derecha, 1);
}

void FormTCR::Conecta() {
    connect(cmdProblema1, &QPushButton::clicked, this, &FormTCR::Propone);
    connect(cmdResolver1, &QPushButton::clicked, this, &FormTCR::Resuelve);
    connect(cmdSol1, &QPushButton::clicked, this, &FormTCR::Comprueba);
}

void FormTCR::PermiteRespuesta(bool permitir) {
    cmdSol1->setEnabled(permitir);
    // Read-only rather than disabled, so a long solution can still be scrolled, selected and
    // copied.
    txtSol1->setReadOnly(!permitir);
    QPalette p = txtSol1->palette();
    // The colour comes from the window's palette, not from the box's own, whose Base an earlier
    // call has already replaced; reading it back would keep the box grey after reopening.
    p.setColor(QPalette::Base, palette().color(permitir ? QPalette::Base : QPalette::Button));
    txtSol1->setPalette(p);
}

void FormTCR::Propone() {
    // A true result means the click has been dealt with, so no second reading is started.
    if (AtiendeLectura(cmdProblema1)) return;
    Lee(
        Lectura{txtNumEcuaciones->text(), double(SistemaTCR::MaximoEcuaciones)},
        [this](const QString& valor) {
            const int k = Ecuaciones(valor);
            // The grid, the answer and the verdict are still untouched here, so an unusable count
            // leaves the previous exercise as it was.
            if (k == 0) {
                txtNumEcuaciones->setFocus();
                return;
            }
            const SistemaTCR sistema = SistemaTCR::Propone(k);
            for (int i = 0; i < k; ++i) {
                FlexTCR->setTextMatrix(i + 1, 1, QString::number(sistema.Modulo(i)));
                FlexTCR->setTextMatrix(i + 1, 0, QString::number(sistema.Residuo(i)));
            }
            // Clears what a longer system left behind: with k = 2, rows 3 onwards are emptied, and
            // TextosDelSistema then skips them.
            for (int fila = k + 1; fila <= FilasDatos; ++fila) {
                FlexTCR->setTextMatrix(fila, 0, QString());
                FlexTCR->setTextMatrix(fila, 1, QString());
            }
            PermiteRespuesta(true);
            txtSol1->clear();
            lblVeredicto->clear();
            ccrpAnimation->Stop();
        },
        Parada{paginaUnica_, cmdProblema1});
}

void FormTCR::TextosDelSistema(QStringList& residuos, QStringList& modulos) const {
    for (int fila = 1; fila <= FilasDatos; ++fila) {
        const QString r = FlexTCR->TextMatrix(fila, 0).trimmed();
        const QString m = FlexTCR->TextMatrix(fila, 1).trimmed();
        // A row with either cell blank is left out whole, so both lists keep the same length and
        // matching positions, which LeeSistema needs to split them again. Gaps between rows are
        // allowed.
        if (r.isEmpty() || m.isEmpty()) continue;
        residuos << r;
        modulos << m;
    }
}

// Reads the system and the extra texts in a single pass, then hands them to entonces as three
// separate lists.
void FormTCR::LeeSistema(const QStringList& mas,
                         std::function<void(const QStringList& residuos, const QStringList& modulos,
                                            const QStringList& otros)>
                             entonces,
                         QAbstractButton* boton, BotonMarcha* marcha) {
    QStringList residuos, modulos;
    TextosDelSistema(residuos, modulos);
    QList<Lectura> lecturas;
    for (const QString& texto : residuos + modulos + mas) lecturas << Lectura{texto};
    const qsizetype k = residuos.size();
    // The values come back in the order sent, so k alone splits them. Two rows and one answer make
    // five texts: positions 0-1 are remainders, 2-3 moduli and 4 the answer. The callback owns k
    // and entonces, so it refers to no local of this call.
    Lee(
        lecturas,
        [k, entonces = std::move(entonces)](const QStringList& v) {
            entonces(v.mid(0, k), v.mid(k, k), v.mid(2 * k));
        },
        Parada{paginaUnica_, boton, marcha});
}

void FormTCR::Resuelve() {
    if (AtiendeLectura(cmdResolver1)) return;
    LeeSistema(
        {},
        [this](const QStringList& residuos, const QStringList& modulos, const QStringList&) {
            if (residuos.isEmpty()) return;
            txtSol1->setPlainText(RestoChino(residuos, modulos));
            lblVeredicto->clear();
            // The box now holds the computed solution, so checking it would only compare the
            // result with itself; the next proposal reopens it.
            PermiteRespuesta(false);
        },
        cmdResolver1);
}

void FormTCR::Comprueba() {
    if (AtiendeLectura(cmdSol1)) return;
    LeeSistema(
        {txtSol1->toPlainText()},
        [this](const QStringList& residuos, const QStringList& modulos, const QStringList& otros) {
            // An empty grid counts as unsolvable and gets the negative verdict, whereas Resuelve
            // just returns.
            const QString solucion = residuos.isEmpty() ? kError : RestoChino(residuos, modulos);
            // The moduli of a solvable system are coprime: the solutions are s plus the
            // multiples of their product, and s is the least of them that is not negative.
            QStringList factores;
            // Builds the product with numbered placeholders, counted from 1: three moduli give
            // "%1*%2*%3".
            for (qsizetype i = 1; i <= modulos.size(); ++i) factores << u'%' + QString::number(i);
            // Reducing the answer by this period accepts any solution, not just the least. With
            // remainders 2, 3, 2 and moduli 3, 5, 7 the period is 105 and the solution 23; an
            // answer of 128 leaves 23 and is right.
            const QString periodo = EvaluaConEnteros(factores.join(u'*'), modulos);
            // A system the library cannot solve has no right answer, whatever was typed.
            const bool acierto = solucion != kError && Resto(otros.value(0), periodo) == solucion;
            // The two-argument arg fills both places of %1 and the one of %2 in one pass.
            lblVeredicto->setText(acierto
                                      ? QStringLiteral("Es solución. La menor no negativa es %1; "
                                                       "todas son %1 + %2·t, con t entero.")
                                            .arg(solucion, periodo)
                                      : QStringLiteral("No es solución del sistema."));
            ReproduceVeredicto(ccrpAnimation, acierto);
        },
        cmdSol1, marchaSol1_.get());
}
