/*
 * Window that studies f(n) = α f(n-1) + β f(n-2) modulo m, showing the terms as a table and a plot
 * with the period coloured. The coefficients, the initial values and the modulus are read from the
 * boxes and stored in sucesion_, which holds the computed terms and the period; every redraw takes
 * its data from there. AplicaModulo is the common end of both calculate buttons: it clears the old
 * sequence, checks the modulus and calls setModulo, which fills the table and the plot. The items
 * of the plot are created once in Carga and later moved or recoloured through their stored ids, so
 * Carga must run before any drawing.
 */
#include "lessons/recursion/FormRecursion2.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Formato.h"
#include "core/TextoNumerico.h"
#include "shell/BotonMarcha.h"
#include "shell/ModGlobal.h"
#include "shell/RegistroLecciones.h"
#include "widgets/Imagenes.h"
#include "widgets/MenuImagenLienzo.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// Registers the window under its name while static objects are initialised, before main runs. The
// constructor looks up a description by the same name and dereferences the result at once, so that
// name must have one.
const bool registrada = RegistraVentana<FormRecursion2>(QStringLiteral("FormRecursión2"));

// Bound handed to the reading of the coefficients, the initial values and the modulus. The modulus
// has a tighter limit of its own, checked in AplicaModulo.
constexpr double kCota = 922337203685477.0;
// Height of a point in the plot's own coordinates, not in pixels. Half of it is subtracted in
// ColocaPunto to centre the point on its value.
constexpr double kAltoPunto = 110;
// Positions of the tabs in dialogo_. They must match the order of the pages there, as must the
// plain 0 and 3 used for the first and the last page.
constexpr int kPaginaRepresentacion = 1;
constexpr int kPaginaValores = 2;
const QFont kFuenteEjes(QStringLiteral("Liberation Sans"), 8);

// Accepts an optional minus sign and ASCII digits: "-5" passes, while "7/2", "2.5", "+5" and an
// empty text do not. The expression is static so that it is compiled once.
bool EsEntero(const QString& texto) {
    static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
    return entero.match(texto).hasMatch();
}

QLineEdit* CreaCaja(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* caja = new QLineEdit(texto, padre);
    caja->setObjectName(nombre);
    caja->setFixedWidth(TwipsAPixeles(1800));
    return caja;
}

QPushButton* CreaBotonSiguiente(const QString& nombre, QWidget* padre) {
    auto* boton = new QPushButton(padre);
    boton->setObjectName(nombre);
    // The picture is shared by the program and may not have been loaded yet when this window is
    // the first to need it.
    if (PicSiguiente().isNull()) CargaImagenesCompartidas();
    boton->setIcon(QIcon(PicSiguiente()));
    boton->setIconSize(QSize(24, 24));
    boton->setFixedSize(40, 32);
    return boton;
}

QLabel* CreaTexto(const QString& texto, QWidget* padre) {
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setWordWrap(true);
    return etiqueta;
}

}  // namespace

FormRecursion2::FormRecursion2(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormRecursión2")), parent) {
    // Conecta and Carga use the widgets made by the first call, so the three calls must keep this
    // order.
    CreaControles();
    Conecta();
    Carga();
}

FormRecursion2::~FormRecursion2() = default;

void FormRecursion2::CreaControles() {
    CreaPaginaFuncion();
    CreaPaginaRepresentacion();
    CreaPaginaValores();
    CreaPaginaCuestiones();
    // There is one bar and it moves between the two pages, so the modulus and the period shown
    // cannot differ from one page to the other.
    barraModulo_ = CreaPanelModulo();
    MuevePanelAPagina(barraModulo_, kPaginaRepresentacion);
    // The modulus bar serves two pages, under the plot or the table.
    const QList<QWidget*> barra = {txtModulo, cmdCalcular, txtInicioPeriodo, TxtPeriodo};
    // The orders are declared last because they take the pointers to the boxes, which are null
    // until the calls above have created them.
    DeclaraOrden(dialogo_->widget(0), {txtAlfa, TxtBeta, TxtF1, txtF2, cmdFuncion});
    DeclaraOrden(dialogo_->widget(kPaginaRepresentacion), barra);
    DeclaraOrden(dialogo_->widget(kPaginaValores), QList<QWidget*>{FlexValores} + barra);
    DeclaraOrden(dialogo_->widget(3), {});
}

QWidget* FormRecursion2::CreaPaginaFuncion() {
    QWidget* hoja = dialogo_->widget(0);
    auto* formula = new QLabel(QStringLiteral("f(n) = α f(n-1) + β f(n-2),  (n>2)"), hoja);
    formula->setObjectName(QStringLiteral("LabelFórmula"));
    QFont grande = formula->font();
    grande.setFamily(QStringLiteral("DejaVu Serif"));
    grande.setPointSize(20);
    formula->setFont(grande);
    auto* indicacion = new QLabel(
        QStringLiteral("Introduce los valores para determinar una función recursiva "), hoja);
    txtAlfa = CreaCaja(QStringLiteral("txtAlfa"), QStringLiteral("1"), hoja);
    TxtBeta = CreaCaja(QStringLiteral("TxtBeta"), QStringLiteral("1"), hoja);
    TxtF1 = CreaCaja(QStringLiteral("TxtF1"), QStringLiteral("1"), hoja);
    txtF2 = CreaCaja(QStringLiteral("txtF2"), QStringLiteral("1"), hoja);
    cmdFuncion = CreaBotonSiguiente(QStringLiteral("cmdFunción"), hoja);
    // Its stop picture while a box that calls Fi or mcd is read.
    marchaFuncion_ = std::make_unique<BotonMarcha>(cmdFuncion, QStringLiteral("Calcular"));

    auto* campos = new QGridLayout;
    // The index in this list is also the row of the grid, which is why the button is placed in row
    // 3, beside the last value.
    const std::array<std::pair<QString, QLineEdit*>, 4> filas{{{QStringLiteral("α ="), txtAlfa},
                                                               {QStringLiteral("β ="), TxtBeta},
                                                               {QStringLiteral("f(1) = "), TxtF1},
                                                               {QStringLiteral("f(2) = "), txtF2}}};
    for (int i = 0; i < int(filas.size()); ++i) {
        campos->addWidget(new QLabel(filas[i].first, hoja), i, 0, Qt::AlignRight);
        campos->addWidget(filas[i].second, i, 1);
    }
    campos->addWidget(cmdFuncion, 3, 2, Qt::AlignLeft);
    campos->setColumnStretch(3, 1);
    campos->setHorizontalSpacing(TwipsAPixeles(120));

    auto* capa = new QVBoxLayout(hoja);
    capa->setContentsMargins(TwipsAPixeles(400), TwipsAPixeles(400), TwipsAPixeles(400),
                             TwipsAPixeles(400));
    capa->setSpacing(TwipsAPixeles(300));
    capa->addWidget(formula);
    capa->addWidget(indicacion);
    capa->addLayout(campos);
    capa->addStretch(1);
    return hoja;
}

void FormRecursion2::CreaPaginaRepresentacion() {
    QWidget* hoja = dialogo_->widget(kPaginaRepresentacion);
    PicFuncion = new Lienzo(hoja);
    PicFuncion->setObjectName(QStringLiteral("PicFunción"));
    PicFuncion->setBorde(Lienzo::Borde::Plano);
    PicFuncion->setMouseTracking(true);
    PicFuncion->setAccessibleName(QStringLiteral("Gráfico de la sucesión"));
    // The scale extends 1000 units beyond the ends of the axes. Vertical coordinates grow
    // downwards, so value 0 is drawn at Y1 and the greatest value at Y2.
    PicFuncion->Scale(0, 0, X2 + 1000, Y1 + 1000);
    PicFuncion->ReservaSitioEjes(kFuenteEjes, QStringLiteral("0.000.000.000"));  // a 32-bit m
    menu_ = new MenuImagenLienzo(PicFuncion, QStringLiteral("recursion_modular"),
                                 [this] { OcultaReglas(); });
    auto* capa = new QVBoxLayout(hoja);
    capa->addWidget(PicFuncion, 1);
}

void FormRecursion2::CreaPaginaValores() {
    QWidget* hoja = dialogo_->widget(kPaginaValores);
    FlexValores = new Rejilla(hoja);
    FlexValores->setObjectName(QStringLiteral("FlexValores"));
    FlexValores->setAccessibleName(QStringLiteral("Tabla de valores"));
    FlexValores->setToolTip(QStringLiteral("Pulse para copiar un valor"));
    FlexValores->setCols(2);
    FlexValores->setFixedCols(1);
    // With one fixed row for the headings, row i of the grid holds the term n = i, and the loops
    // over the terms can use a single index for the table, the points and the sequence.
    FlexValores->setFixedRows(1);
    FlexValores->setFormatString(QStringLiteral("^n|>f(n)"));
    // The grid's resize events are watched so that eventFilter can share the new width between the
    // columns.
    FlexValores->installEventFilter(this);
    auto* capa = new QVBoxLayout(hoja);
    capa->addWidget(FlexValores, 1);
}

void FormRecursion2::CreaPaginaCuestiones() {
    QWidget* hoja = dialogo_->widget(3);
    auto* capa = new QVBoxLayout(hoja);
    capa->setContentsMargins(TwipsAPixeles(400), TwipsAPixeles(400), TwipsAPixeles(400),
                             TwipsAPixeles(400));
    capa->setSpacing(TwipsAPixeles(400));
    const QStringList cuestiones{
        QStringLiteral(
            "¿Por qué las funciones recursivas de este tipo son siempre periódicas en Zn?"),
        QStringLiteral(
            "Demostrar que toda sucesión recursiva en la que el valor en n sea función de los k "
            "valores anteriores, debe ser periódica en Zn.")};
    for (int i = 0; i < cuestiones.size(); ++i) {
        QLabel* texto = CreaTexto(cuestiones[i], hoja);
        texto->setObjectName(QStringLiteral("LabelCuestión(%1)").arg(i));
        QFont f = texto->font();
        f.setPointSize(f.pointSize() + 2);
        texto->setFont(f);
        capa->addWidget(texto);
    }
    capa->addStretch(1);
}

// Builds the bar with the window as its parent; CreaControles then moves it to the plot page. The
// left panel takes the modulus and the right one shows the results.
QWidget* FormRecursion2::CreaPanelModulo() {
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barraMódulo"));
    auto* panelModulo = new QFrame(barra);
    panelModulo->setObjectName(QStringLiteral("PanelMódulo"));
    txtModulo = CreaCaja(QStringLiteral("txtMódulo"), QString(), panelModulo);
    cmdCalcular = CreaBotonSiguiente(QStringLiteral("cmdCalcular"), panelModulo);
    marchaCalcular_ = std::make_unique<BotonMarcha>(cmdCalcular, QStringLiteral("Calcular"));
    auto* capaModulo = new QHBoxLayout(panelModulo);
    capaModulo->setContentsMargins(0, 0, 0, 0);
    capaModulo->addWidget(new QLabel(QStringLiteral("Módulo"), panelModulo));
    capaModulo->addWidget(txtModulo);
    capaModulo->addWidget(cmdCalcular);

    auto* panelPeriodo = new QFrame(barra);
    panelPeriodo->setObjectName(QStringLiteral("PanelPeriodo"));
    txtInicioPeriodo = CreaCaja(QStringLiteral("txtInicioPeriodo"), QString(), panelPeriodo);
    TxtPeriodo = CreaCaja(QStringLiteral("TxtPeriodo"), QString(), panelPeriodo);
    // These two boxes show results of the calculation. Read-only rather than disabled, they still
    // let the text be selected and copied.
    for (QLineEdit* caja : {txtInicioPeriodo, TxtPeriodo}) {
        caja->setReadOnly(true);
        caja->setAlignment(Qt::AlignRight);
    }
    auto* capaPeriodo = new QHBoxLayout(panelPeriodo);
    capaPeriodo->setContentsMargins(0, 0, 0, 0);
    capaPeriodo->addWidget(new QLabel(QStringLiteral("Inicio del periodo"), panelPeriodo));
    capaPeriodo->addWidget(txtInicioPeriodo);
    capaPeriodo->addSpacing(TwipsAPixeles(300));
    capaPeriodo->addWidget(new QLabel(QStringLiteral("Periodo"), panelPeriodo));
    capaPeriodo->addWidget(TxtPeriodo);

    auto* capa = new QHBoxLayout(barra);
    capa->setContentsMargins(0, TwipsAPixeles(60), 0, 0);
    capa->addWidget(panelModulo);
    capa->addSpacing(TwipsAPixeles(600));
    capa->addWidget(panelPeriodo);
    capa->addStretch(1);
    return barra;
}

void FormRecursion2::Conecta() {
    connect(cmdFuncion, &QPushButton::clicked, this, &FormRecursion2::cmdFuncion_Click);
    connect(cmdCalcular, &QPushButton::clicked, this, &FormRecursion2::Recalcula);
    // Return in the box does the same as the button, including when a reading is under way, since
    // Recalcula passes cmdCalcular to AtiendeLectura in both cases.
    connect(txtModulo, &QLineEdit::returnPressed, this, &FormRecursion2::Recalcula);
    // On the first and last pages the bar is left where it was, as neither of them shows it.
    connect(dialogo_, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == kPaginaRepresentacion || pagina == kPaginaValores)
            MuevePanelAPagina(barraModulo_, pagina);
    });
    // A click on a value copies its text as displayed. Row 0 and column 0 are the headings and the
    // indexes, and clicks there copy nothing.
    connect(FlexValores, &Rejilla::Click, this, [this](int, int) {
        if (FlexValores->Col() >= 1 && FlexValores->Row() > 0)
            QGuiApplication::clipboard()->setText(
                FlexValores->TextMatrix(FlexValores->Row(), FlexValores->Col()));
    });
    connect(PicFuncion, &Lienzo::MouseMove, this,
            [this](QPointF p, Qt::MouseButtons) { MuestraReglas(p); });
    connect(PicFuncion, &Lienzo::PunteroSale, this, &FormRecursion2::OcultaReglas);
}

void FormRecursion2::Carga() {
    setWindowIcon(IconoPorNombre(QStringLiteral("RECURMOD")));
    // Green, blue and amber: the classic green and yellow are hard to see on white.
    colores_ = {QColor(0, 128, 0), QColor(0, 0, 255), QColor(176, 90, 0)};
    // The ids that Agrega returns are kept because later changes to the numbered axes, the rulers,
    // the labels and the points go through them.
    EjeX = PicFuncion->Agrega(Lienzo::Linea{{X1, Y1}, {X2, Y1}});
    EjeY = PicFuncion->Agrega(Lienzo::Linea{{X1, Y1}, {X1, Y2}});
    Lienzo::Eje numerado;
    numerado.fuente = kFuenteEjes;
    numerado.pasoMinimo = 1;
    numerado.holgura = kAltoPunto / 2;  // clear of the points of value 0
    numerado.desde = {X1, Y1};
    numerado.hasta = {X2, Y1};
    numerado.nombre = QStringLiteral("n");
    EjeNumX = PicFuncion->Agrega(numerado);
    numerado.desde = {X1, Y1};
    numerado.hasta = {X1, Y2};
    numerado.nombre = QStringLiteral("f(n)");
    EjeNumY = PicFuncion->Agrega(numerado);
    Lienzo::Linea regla{{}, {}, QColor(96, 96, 96), 1, Qt::DotLine, false};
    ReglaHorizontal = PicFuncion->Agrega(regla);
    ReglaVertical = PicFuncion->Agrega(regla);
    // One row for the headings and one for each term.
    FlexValores->setRows(SucesionModular::Valores + 1);
    // Index 0 also gets a point, though it is never shown, so that puntos_[i] belongs to term i
    // without any shift. All the points start parked at -1000, above the visible plot.
    for (int i = 0; i <= SucesionModular::Valores; ++i) {
        Lienzo::Figura punto{Lienzo::Forma::Ovalo, QRectF(X1, -1000, 100, kAltoPunto), colores_[1]};
        // A dark outline lets the light period colours (green, yellow) stand out from the white.
        punto.borde = QColor(64, 64, 64);
        punto.visible = i > 0;  // point 0 stays out of sight
        puntos_[i] = PicFuncion->Agrega(punto);
        // The index column is written once here; Limpia and DibujaFuncion change only column 1.
        if (i > 0) FlexValores->setTextMatrix(i, 0, QString::number(i));
    }
    QFont fuente = font();
    fuente.setBold(true);
    Lienzo::Etiqueta etiqueta{
        QString(), {}, Qt::AlignRight | Qt::AlignTop, fuente, QColor(128, 0, 0)};
    etiqueta.fondo = QColor(255, 255, 225);  // readable over the axes' numbers
    etiqueta.visible = false;
    LabelX = PicFuncion->Agrega(etiqueta);
    // The same structure is added a second time with another alignment, so the two labels share
    // font, colours and background.
    etiqueta.alineacion = Qt::AlignLeft | Qt::AlignBottom;
    LabelY = PicFuncion->Agrega(etiqueta);
    CreaLeyenda();
    // This does not calculate anything: setText does not emit returnPressed, so the sequence waits
    // for a click or for Return.
    txtModulo->setText(QStringLiteral("10"));
}

// What the colours mean, over the plot's right end, in the margin above it so that it hides
// no point and goes into the pictures taken of the plot.
void FormRecursion2::CreaLeyenda() {
    // The order follows the indexes of colores_, the same ones ColocaPunto uses with the result of
    // ColorPunto. Changing one without the other would make the legend lie.
    const std::pair<QString, QColor> entradas[] = {
        {QStringLiteral("● antes del periodo"), colores_[0]},
        {QStringLiteral("● periodo"), colores_[1]},
        {QStringLiteral("● periodo siguiente"), colores_[2]}};
    QFont fuente = kFuenteEjes;
    fuente.setPointSize(9);
    const QFontMetrics fm(fuente, PicFuncion);
    QMargins margenes = PicFuncion->Margenes();
    // The legend is drawn above the top of the plot, so the margin there has to hold one line of
    // text and a small gap.
    margenes.setTop(fm.height() + 10);
    PicFuncion->setMargenes(margenes);
    double derecha = 0;
    // The entries are placed from right to left, starting with the last one at the right end. The
    // offset then goes negative by the width of the text and three average characters: a text of
    // 100 pixels with characters of 6 puts the next entry at -118.
    for (int i = 2; i >= 0; --i) {
        const auto& [texto, color] = entradas[i];
        Lienzo::Etiqueta etiqueta{texto, {X2, 0}, Qt::AlignRight | Qt::AlignBottom, fuente, color};
        etiqueta.desplazamiento = {derecha, -4};
        PicFuncion->Agrega(etiqueta);
        derecha -= fm.horizontalAdvance(texto) + fm.averageCharWidth() * 3;
    }
}

// Turns an evaluated text into a coefficient by way of its decimal form. An empty text, an error
// in the evaluation or in the conversion, and a value too large for Moneda all come back as an
// empty optional, so the caller has a single case of refusal to handle.
std::optional<Moneda> FormRecursion2::CoeficienteDeValor(const QString& valor) {
    if (valor.isEmpty() || valor == kError) return std::nullopt;
    const QString decimal = ADecimal(valor);
    if (decimal == kError) return std::nullopt;
    try {
        return Moneda::DesdeDouble(NumeroInicial(decimal));
    } catch (const ErrorDesbordamiento&) {
        return std::nullopt;
    }
}

// The four values of the function and the modulus, read together.
void FormRecursion2::cmdFuncion_Click() {
    // A click while this button's reading is under way is dealt with there and does not start
    // another.
    if (AtiendeLectura(cmdFuncion)) return;
    // The text is kept as it was at the click, because the tooltip set in AplicaModulo pairs it
    // with its value and the box could be edited before the reading ends.
    const QString modulo = txtModulo->text();
    QList<Lectura> lecturas;
    for (QLineEdit* caja : {txtAlfa, TxtBeta, TxtF1, txtF2})
        lecturas << Lectura{caja->text(), kCota};
    // The modulus goes last, so its result is valores[4], after the four values that fill
    // sucesion_.
    lecturas << Lectura{modulo, kCota};
    Lee(
        lecturas,
        [this, modulo](const QStringList& valores) {
            // Each accepted field clears the next one, so a refusal leaves no stale coefficient
            // behind it.
            const std::array<Moneda*, 4> destinos{&sucesion_.alfa, &sucesion_.beta, &sucesion_.f1,
                                                  &sucesion_.f2};
            sucesion_.alfa = Moneda();
            for (int i = 0; i < 4; ++i) {
                const std::optional<Moneda> valor = CoeficienteDeValor(valores[i]);
                // Leaving here skips AplicaModulo, so nothing is recalculated. If β is refused,
                // for example, alfa already has its new value and beta is zero.
                if (!valor) return;
                *destinos[i] = *valor;
                // The test keeps the step after the last field from writing past the end of
                // destinos.
                if (i + 1 < 4) *destinos[i + 1] = Moneda();
            }
            // The coefficients must all be in place by now, since setting the modulus is what has
            // the sequence drawn with them.
            AplicaModulo(modulo, valores[4]);
        },
        Parada{nullptr, cmdFuncion, marchaFuncion_.get()});
}

// Reads the modulus alone. The coefficients are those stored by the last cmdFuncion_Click, so
// edits in their boxes have no effect until that button is used.
void FormRecursion2::Recalcula() {
    if (AtiendeLectura(cmdCalcular)) return;
    const QString texto = txtModulo->text();
    Lee(
        Lectura{texto, kCota}, [this, texto](const QString& valor) { AplicaModulo(texto, valor); },
        Parada{nullptr, cmdCalcular, marchaCalcular_.get()});
}

void FormRecursion2::AplicaModulo(const QString& texto, const QString& valor) {
    // The old sequence is cleared first, so each refusal below leaves an empty table and plot
    // instead of results for a modulus that is no longer in the box.
    setModulo(0);
    // An empty box, an error, a negative number and zero end here without a message; the message
    // below is for fractions and for numbers that are too large.
    if (valor.isEmpty() || valor == kError || valor.startsWith(u'-') ||
        valor == QStringLiteral("0"))
        return;
    // A fraction or a modulus beyond 32 bits (which cannot take part in 32-bit products) is
    // refused, never cut to a whole number the student did not give.
    int32_t m = 0;
    bool cabe = EsEntero(valor);
    if (cabe) {
        try {
            // A whole number can still be too large: 3000000000 exceeds 2147483647, and the
            // overflow is turned into the same refusal as a fraction.
            m = Redondea(NumeroInicial(valor));
        } catch (const ErrorDesbordamiento&) {
            cabe = false;
        }
    }
    if (!cabe) {
        MsgBox(QStringLiteral("El módulo debe ser un número entero entre 1 y 2.147.483.647."),
               Icono::Informacion, QStringLiteral("Recursión modular"));
        return;
    }
    setModulo(m);
    // A plain number shows just its value, while an expression also shows its text: 2*5 gives
    // "2*5=10".
    txtModulo->setToolTip(EsNumerico(texto) ? QString::number(m)
                                            : texto + u'=' + QString::number(m));
}

void FormRecursion2::setModulo(int32_t m) {
    // The sequence is updated before anything is drawn, because Limpia and Redibuja both take the
    // modulus for the axes from it.
    sucesion_.setModulo(m);
    // Zero stands for "no sequence" throughout the window: the axes lose their numbers and the
    // rulers stay hidden.
    if (m == 0) {
        Limpia();
        return;
    }
    Redibuja();
    // A period of 0 means that none was found among the terms examined. The table and the plot are
    // filled before the message opens, so they can be seen behind it.
    if (sucesion_.Periodo() == 0)
        MsgBox(QStringLiteral("El periodo es mayor que el conjunto de valores que se examina."),
               Icono::Informacion, QStringLiteral("Periodo grande"));
}

// No sequence: an empty table and plot, not the last sequence's.
void FormRecursion2::Limpia() {
    TxtPeriodo->setText(QStringLiteral("0"));
    txtInicioPeriodo->setText(QStringLiteral("0"));
    // Repainting is held back until every cell has been changed, which avoids one repaint for each
    // of them.
    FlexValores->setRedraw(false);
    for (int i = 1; i <= SucesionModular::Valores; ++i) {
        FlexValores->setTextMatrix(i, 1, QString());
        // An invalid colour removes the period's highlight and returns the cell to the grid's own
        // colours.
        FlexValores->setCellBackColor(i, 1, QColor());
        FlexValores->setCellForeColor(i, 1, QColor());
    }
    FlexValores->setRedraw(true);
    OcultaReglas();
    AparcaPuntos();
    // The modulus is already 0 here, so both axes get the range from 0 to 0 that leaves them
    // without numbers.
    ActualizaEjes();
}

// Points are hidden by moving them above the visible area; their visible flag is not touched.
// ColocaPunto brings one back by giving it a position.
void FormRecursion2::AparcaPuntos() {
    for (int i = 1; i <= SucesionModular::Valores; ++i)
        PicFuncion->Modifica<Lienzo::Figura>(puntos_[i],
                                             [](Lienzo::Figura& f) { f.caja.moveTop(-1000); });
}

// The x axis's numbers stand under the points' centres; the y axis runs from 0 to m − 1, and
// shows no numbers when there is no such range (no sequence, or m = 1).
void FormRecursion2::ActualizaEjes() {
    const double paso = (X2 - X1) / SucesionModular::Valores;
    // Half the width of a point, measured in terms. With a step of 100 and points 100 wide it is
    // 0.5, so the axis starts at 0.5 and the centre of the first point, 50 units along, falls
    // exactly on 1.
    const double mitad = AnchoPunto() / 2 / paso;
    const int32_t m = sucesion_.Modulo();
    PicFuncion->Modifica<Lienzo::Eje>(EjeNumX, [&](Lienzo::Eje& eje) {
        eje.valorDesde = m > 0 ? 1 - mitad : 0;
        eje.valorHasta = m > 0 ? 1 + (X2 - X1) / paso - mitad : 0;
    });
    PicFuncion->Modifica<Lienzo::Eje>(EjeNumY, [&](Lienzo::Eje& eje) {
        eje.valorDesde = 0;
        eje.valorHasta = m > 1 ? m - 1 : 0;
    });
}

// The width of a point is the space for one term, but at least 100 units. A step of 250 gives
// points of 250, while a step of 40 still gives 100, and neighbouring points then overlap.
double FormRecursion2::AnchoPunto() {
    const double cociente = std::round((X2 - X1) / SucesionModular::Valores);
    return cociente < 100 ? 100 : cociente;
}

bool FormRecursion2::GuardaImagen(const QString& ruta) const {
    return menu_->Guarda(ruta);
}

// The points of the last sequence are parked first, so one that gets no position in this sequence
// does not stay behind at its old place.
void FormRecursion2::Redibuja() {
    AparcaPuntos();
    ActualizaEjes();
    DibujaFuncion();
}

// The values are computed already: the table and the plot take them at once, drawn once.
void FormRecursion2::DibujaFuncion() {
    // Both the plot and the grid stop repainting during the loop and are switched on again
    // together at the end. A return added between the two would leave them frozen.
    PicFuncion->setRedraw(false);
    const double ancho = AnchoPunto();
    TxtPeriodo->setText(QString::number(sucesion_.Periodo()));
    txtInicioPeriodo->setText(QString::number(sucesion_.InicioPeriodo()));
    FlexValores->setRedraw(false);
    const QPalette paleta = FlexValores->palette();
    for (int i = 1; i <= SucesionModular::Valores; ++i) {
        // The marked terms use the palette's selection colours for background and text together,
        // so they stay readable under light and dark themes.
        const bool marcada = sucesion_.MarcaPeriodo(i);
        FlexValores->setCellBackColor(i, 1, marcada ? paleta.color(QPalette::Highlight) : QColor());
        FlexValores->setCellForeColor(i, 1,
                                      marcada ? paleta.color(QPalette::HighlightedText) : QColor());
        FlexValores->setTextMatrix(
            i, 1, Formato(int64_t(sucesion_.Valor(i)), QStringLiteral("#,###,###,#0")));
        ColocaPunto(i, ancho);
    }
    FlexValores->setRedraw(true);
    PicFuncion->setRedraw(true);
}

void FormRecursion2::ColocaPunto(int i, double ancho) {
    const int32_t v = sucesion_.Valor(i);
    const int32_t m = sucesion_.Modulo();
    const QColor color = colores_[sucesion_.ColorPunto(i)];
    PicFuncion->Modifica<Lienzo::Figura>(puntos_[i], [&](Lienzo::Figura& f) {
        // The point is resized and parked first, and moved into view only if it has a value that
        // can be drawn. A negative value therefore stays out of sight.
        f.caja = QRectF(f.caja.left(), -1000, ancho, kAltoPunto);
        f.relleno = color;
        // m = 1 leaves no scale for the values: the point stays out of sight.
        if (v >= 0 && m > 1) {
            // A linear scale from 0 at Y1 to m − 1 at Y2. With m = 10, the value 9 gives the whole
            // height, 9/9, and the value 3 a third of it. The division is why m = 1 is excluded
            // above.
            f.caja.moveTop(Y1 - (Y1 - Y2) * v / (m - 1) - kAltoPunto / 2);
            // This is the left edge, not the centre: term 1 starts at X1, and ActualizaEjes shifts
            // the axis's numbers by half a point to match.
            f.caja.moveLeft(X1 + (i - 1) * (X2 - X1) / SucesionModular::Valores);
        }
    });
}

void FormRecursion2::MuestraReglas(QPointF p) {
    const int32_t m = sucesion_.Modulo();
    // Outside the area between the axes a reading has no meaning, and with m of 0 or 1 there is no
    // vertical scale to read.
    if (p.x() < X1 || p.x() > X2 || p.y() < Y2 || p.y() > Y1 || m <= 1) {
        OcultaReglas();
        return;
    }
    // The rulers run from the pointer to each axis. Cambia is given a complete new line each time,
    // so colour and style are repeated here.
    PicFuncion->Cambia(
        ReglaVertical,
        Lienzo::Linea{{p.x(), p.y()}, {p.x(), Y1}, QColor(96, 96, 96), 1, Qt::DotLine});
    PicFuncion->Cambia(
        ReglaHorizontal,
        Lienzo::Linea{{p.x(), p.y()}, {X1, p.y()}, QColor(96, 96, 96), 1, Qt::DotLine});
    const auto x = std::lround(SucesionModular::Valores * (p.x() - X1) / (X2 - X1));
    // The inverse of the scale in ColocaPunto, rounded to the nearest whole value: with m = 10 and
    // the pointer at half height, 9 × 0.5 = 4.5 is shown as 5.
    const auto y = std::lround((m - 1) * (Y1 - p.y()) / (Y1 - Y2));
    PicFuncion->Modifica<Lienzo::Etiqueta>(LabelX, [&](Lienzo::Etiqueta& e) {
        e.texto = Formato(int64_t(x), QStringLiteral("#,###,###,##0"));
        e.posicion = {p.x() - 25, Y1 + 40};
        // OcultaReglas may have hidden the label since the last movement, so it is made visible
        // each time.
        e.visible = true;
    });
    PicFuncion->Modifica<Lienzo::Etiqueta>(LabelY, [&](Lienzo::Etiqueta& e) {
        e.texto = Formato(int64_t(y), QStringLiteral("#,###,###,##0"));
        e.posicion = {X1 + 60, p.y() - 25};
        e.visible = true;
    });
}

// The two rulers and their two labels are hidden together, whether the pointer leaves the plot,
// the area has no reading or the sequence is cleared.
void FormRecursion2::OcultaReglas() {
    for (Lienzo::Id id : {ReglaHorizontal, ReglaVertical, LabelX, LabelY}) PicFuncion->Oculta(id);
}

// The event is passed on to the base class and its answer returned, so the grid still receives its
// own resize. The grid already has its new width when the event arrives.
bool FormRecursion2::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == FlexValores && evento->type() == QEvent::Resize) AjustaColumnas();
    return VentanaLeccion::eventFilter(objeto, evento);
}

void FormRecursion2::AjustaColumnas() {
    // The two columns share the grid's width, the index column a little narrower.
    const int barra = FlexValores->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // Widget sizes are in pixels, while the grid's column widths are in twips, hence the
    // conversion.
    const int mitad = PixelesATwips(FlexValores->width() - barra) / 2;
    // With a half of 2000 the columns get 1700 and 2000. In a very narrow grid the minimum of 300
    // applies: a half of 500 gives 300 rather than 200 for the indexes, and no width can turn
    // negative.
    FlexValores->setColWidth(0, std::max(300, mitad - 300));
    FlexValores->setColWidth(1, std::max(300, mitad));
}
