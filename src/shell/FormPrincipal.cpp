#include "shell/FormPrincipal.h"

#include <algorithm>
#include <map>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "bignum/BigNum.h"
#include "core/Anidamiento.h"
#include "core/Dialogos.h"
#include "platform/Ajustes.h"
#include "platform/Sistema.h"
#include "shell/Accesibilidad.h"
#include "shell/Lecciones.h"
#include "shell/ModGlobal.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"
#include "shell/clsSesion.h"
#include "shell/formAcercaDe.h"
#include "widgets/Animacion.h"
#include "widgets/Imagenes.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// Built on first use, so a lesson registered during static initialisation already finds the map
// constructed.
std::map<QString, FormPrincipal::Fabrica>& Fabricas() {
    static std::map<QString, FormPrincipal::Fabrica> fabricas;
    return fabricas;
}

// Tried in this order by AbreCalculadora when the setting gives no list of its own.
const QString kCalculadoras =
    QStringLiteral("gnome-calculator;kcalc;mate-calc;galculator;qalculate-gtk;xcalc");
constexpr int kAnchoPanelInicial = 3450;  // twips
constexpr int kAnchoSeparador = 75;       // twips
constexpr int kMargen = 50;               // twips
constexpr int kBordePanel = 60;           // twips: the narrowest panel, and the room kept right

int Px(int twips) {
    return TwipsAPixeles(twips);
}

}  // namespace

FormPrincipal::FormPrincipal(int intervaloTemporizadores, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormPrincipal"));
    // Both values must be set before Construye: ConstruyeMenu widens anchoPanel_ from what it
    // already holds, and the splitter handler compares origenArrastre_ with kSinArrastre.
    origenArrastre_ = kSinArrastre;
    anchoPanel_ = Px(kAnchoPanelInicial);
    Construye();
    setWindowIcon(IconoPorNombre(QStringLiteral("QUELDA")));
    setWindowTitle(Texto(QStringLiteral("Matemática Discreta")));
    TamanoInicial();

    timerEscudo_.setInterval(intervaloTemporizadores);
    connect(&timerEscudo_, &QTimer::timeout, this, &FormPrincipal::TicEscudo);
    timerEscudo_.start();
    timer_.setInterval(intervaloTemporizadores);
    // The splash closes once, whereas the shield timer above keeps repeating.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FormPrincipal::TicSplash);
    timer_.start();
}

FormPrincipal::~FormPrincipal() {
    // The frame's end is the library's end.
    EndBigNum();
}

// 1100 × 760 where the screen has room for it; on a small or scaled screen the frame, with its
// title bar and borders, starts inside the screen's available area, so the shield at the foot
// of the panel is in sight.
void FormPrincipal::TamanoInicial() {
    QSize tamano(1100, 760);
    if (const QScreen* pantalla = screen()) {
        const QRect disponible = pantalla->availableGeometry();
        constexpr int kBordes = 16, kTitulo = 40;  // a window manager's usual decorations
        // On an available area of 1024 × 768 this gives 1008 × 712, and the position below comes
        // out at the area's corner. On 1920 × 1080 the size stays 1100 × 760, placed 402 from the
        // left and 132 from the top.
        tamano = tamano.boundedTo(disponible.size() - QSize(kBordes, kBordes + kTitulo));
        resize(tamano);
        move(disponible.left() + (disponible.width() - tamano.width() - kBordes) / 2,
             disponible.top() + (disponible.height() - tamano.height() - kBordes - kTitulo) / 2);
        return;
    }
    resize(tamano);
}

// Registering a name again replaces its earlier factory.
void FormPrincipal::RegistraLeccion(const QString& nombre, Fabrica fabrica) {
    Fabricas()[nombre] = std::move(fabrica);
}

void FormPrincipal::Construye() {
    // Every window from here on is named for screen readers, this one first.
    Accesibilidad::Instala();
    ConstruyeBarra();
    central_ = new QWidget(this);
    central_->setObjectName(QStringLiteral("centro"));
    central_->installEventFilter(this);
    setCentralWidget(central_);

    panelOpciones_ = new QFrame(central_);
    panelOpciones_->setObjectName(QStringLiteral("PanelOpciones"));
    panelOpciones_->setFrameShape(QFrame::StyledPanel);
    panelOpciones_->setAutoFillBackground(true);
    panelOpciones_->installEventFilter(this);

    splitter_ = new QWidget(central_);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setCursor(Qt::SplitHCursor);
    splitter_->setAutoFillBackground(true);
    splitter_->installEventFilter(this);

    mdi_ = new QMdiArea(central_);
    mdi_->setObjectName(QStringLiteral("mdi"));
    mdi_->setBackground(QColor(0x8a, 0x99, 0xab));
    ConstruyeTeclas();
    ConstruyeMenu();

    ccrpAnimation_ = new Animacion(panelOpciones_);
    ccrpAnimation_->setObjectName(QStringLiteral("ccrpAnimation"));
    ccrpAnimation_->Open(QStringLiteral("ClipArt\\ESCUDO.AVI"));
    ccrpAnimation_->resize(ccrpAnimation_->sizeHint());
    ccrpAnimation_->setCursor(CursorPorNombre(QStringLiteral("MANO"), Qt::PointingHandCursor));
    ccrpAnimation_->setMouseTracking(true);
    ccrpAnimation_->installEventFilter(this);
    // The keys typed first choose a lesson.
    flexMenu_->setFocus(Qt::OtherFocusReason);
}

void FormPrincipal::ConstruyeBarra() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    addToolBar(toolbar_);

    auto* calculadora =
        toolbar_->addAction(IconoPorNombre(QStringLiteral("CALCULADORA")), QString());
    calculadora->setObjectName(QStringLiteral("Calculadora"));
    connect(calculadora, &QAction::triggered, this, &FormPrincipal::AbreCalculadora);
    calculadora_ = BotonDeBarra(calculadora, QStringLiteral("Calculadora"), TeclaCalculadora());
    auto* hoja = toolbar_->addAction(IconoPorNombre(QStringLiteral("HOJACALCULO")), QString());
    hoja->setObjectName(QStringLiteral("calc"));
    connect(hoja, &QAction::triggered, this, &FormPrincipal::AbreHojaDeCalculo);
    hoja_ = BotonDeBarra(hoja, QStringLiteral("Hoja de cálculo"), TeclaHoja());

    auto* relleno = new QWidget(toolbar_);
    relleno->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(relleno);
    ConstruyeAutor();

    imgAcercaDe_ = new QLabel(toolbar_);
    imgAcercaDe_->setObjectName(QStringLiteral("ImgAcercaDe"));
    imgAcercaDe_->setAccessibleName(QStringLiteral("Sobre Quelda ..."));
    imgAcercaDe_->setPixmap(ImagenPorNombre(QStringLiteral("BOTONREDONDO"), QSize(24, 24)));
    imgAcercaDe_->setContentsMargins(0, 0, Px(100), 0);
    toolbar_->addWidget(imgAcercaDe_);
}

namespace {

// The tooltip of a button with its key, looked up whole in the language file.
QString ConTecla(const QString& texto, const QKeySequence& tecla) {
    return Texto(QStringLiteral("%1 (%2)").arg(texto, tecla.toString(QKeySequence::NativeText)));
}

}  // namespace

// A toolbar button that Tab reaches and a key presses, the key shown in its tooltip and to
// screen readers.
QToolButton* FormPrincipal::BotonDeBarra(QAction* accion, const QString& nombre,
                                         const QKeySequence& tecla) {
    auto* boton = qobject_cast<QToolButton*>(toolbar_->widgetForAction(accion));
    // Named first: a tooltip would otherwise name it, key and all.
    boton->setAccessibleName(Texto(nombre));
    accion->setToolTip(ConTecla(nombre, tecla));
    boton->setObjectName(accion->objectName());
    boton->setFocusPolicy(Qt::TabFocus);
    // After the action has given the button its texts, which would take the key away again.
    boton->setShortcut(tecla);
    return boton;
}

// The author line is a button that shows the About window, as flat as a label.
void FormPrincipal::ConstruyeAutor() {
    panelAutor_ = new QToolButton(toolbar_);
    panelAutor_->setObjectName(QStringLiteral("PanelAutor"));
    panelAutor_->setAutoRaise(true);
    panelAutor_->setAccessibleName(QStringLiteral("Sobre Quelda ..."));
    panelAutor_->setToolTip(ConTecla(QStringLiteral("Sobre Quelda ..."), TeclaAcercaDe()));
    panelAutor_->setCursor(CursorPorNombre(QStringLiteral("MANO"), Qt::PointingHandCursor));
    panelAutor_->setFocusPolicy(Qt::TabFocus);
    auto* capaAutor = new QHBoxLayout(panelAutor_);
    capaAutor->setContentsMargins(6, 0, 6, 0);
    labelAutor_ = new QLabel(formAcercaDe::LineaAutor(), panelAutor_);
    labelAutor_->setObjectName(QStringLiteral("LabelAutor"));
    labelAutor_->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    // The button under it takes the clicks.
    labelAutor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    capaAutor->addWidget(labelAutor_);
    panelAutor_->setMinimumSize(capaAutor->sizeHint());
    panelAutor_->setShortcut(TeclaAcercaDe());
    connect(panelAutor_, &QToolButton::clicked, this, [this] { MuestraAcercaDe(); });
    toolbar_->addWidget(panelAutor_);
}

// The keys of a multi-document program: F6 between the menu and the lesson, F10 to the
// toolbar, Ctrl+F6 round the open lessons.
void FormPrincipal::ConstruyeTeclas() {
    auto* panel = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(panel, &QShortcut::activated, this, &FormPrincipal::CambiaDePanel);
    auto* panelAtras = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(panelAtras, &QShortcut::activated, this, &FormPrincipal::CambiaDePanel);
    auto* barra = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(barra, &QShortcut::activated, this,
            [this] { calculadora_->setFocus(Qt::ShortcutFocusReason); });
    auto* siguiente = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    connect(siguiente, &QShortcut::activated, this, [this] {
        mdi_->activateNextSubWindow();
        ActivaLeccion(mdi_->activeSubWindow());
    });
    auto* anterior = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), this);
    connect(anterior, &QShortcut::activated, this, [this] {
        mdi_->activatePreviousSubWindow();
        ActivaLeccion(mdi_->activeSubWindow());
    });
}

QList<QWidget*> FormPrincipal::CicloDelMarco() const {
    QList<QWidget*> ciclo;
    for (QWidget* w : QList<QWidget*>{flexMenu_, calculadora_, hoja_, panelAutor_})
        if (w->isVisibleTo(this) && w->isEnabled()) ciclo << w;
    return ciclo;
}

bool FormPrincipal::focusNextPrevChild(bool siguiente) {
    const QList<QWidget*> ciclo = CicloDelMarco();
    const qsizetype i = ciclo.indexOf(QApplication::focusWidget());
    if (i < 0) return QMainWindow::focusNextPrevChild(siguiente);
    const qsizetype n = ciclo.size();
    ciclo[(i + (siguiente ? 1 : n - 1)) % n]->setFocus(siguiente ? Qt::TabFocusReason
                                                                 : Qt::BacktabFocusReason);
    return true;
}

void FormPrincipal::ActivaLeccion(QMdiSubWindow* sub) {
    auto* ventana = sub ? qobject_cast<VentanaLeccion*>(sub->widget()) : nullptr;
    if (!ventana) return;
    mdi_->setActiveSubWindow(sub);
    ventana->TomaElFoco();
}

void FormPrincipal::CambiaDePanel() {
    QWidget* foco = QApplication::focusWidget();
    QMdiSubWindow* activa = mdi_->activeSubWindow();
    if (!activa) activa = mdi_->currentSubWindow();
    const bool enLeccion = foco && mdi_->isAncestorOf(foco);
    if (enLeccion || !activa)
        flexMenu_->setFocus(Qt::ShortcutFocusReason);
    else
        ActivaLeccion(activa);
}

void FormPrincipal::TrasCerrarLeccion() {
    const QList<QMdiSubWindow*> usadas = mdi_->subWindowList(QMdiArea::ActivationHistoryOrder);
    // The one used last first.
    for (auto s = usadas.crbegin(); s != usadas.crend(); ++s) {
        QMdiSubWindow* sub = *s;
        auto* v = qobject_cast<VentanaLeccion*>(sub->widget());
        if (v && !v->EstaCerrada() && sub->isVisible()) {
            ActivaLeccion(sub);
            return;
        }
    }
    flexMenu_->setFocus(Qt::OtherFocusReason);
}

void FormPrincipal::ConstruyeMenu() {
    flexMenu_ = new Rejilla(panelOpciones_);
    flexMenu_->setObjectName(QStringLiteral("FlexMenu"));
    flexMenu_->setAccessibleName(QStringLiteral("Lecciones"));
    flexMenu_->setFixedRows(0);
    flexMenu_->setFixedCols(0);
    flexMenu_->setCols(1);
    flexMenu_->setRows(int(FilasMenu().size()));
    flexMenu_->setRowHeightMin(600);
    flexMenu_->setShowGrid(false);
    // Arrows move through the lessons and Enter opens the one selected.
    flexMenu_->setFocusPolicy(Qt::StrongFocus);
    flexMenu_->installEventFilter(this);
    flexMenu_->setScrollBars(Rejilla::Barras::Vertical);
    flexMenu_->setBackColor(QColor(0xfb, 0xfc, 0xfe));
    flexMenu_->setBackColorSel(QColor(0xfb, 0xfc, 0xfe));
    flexMenu_->setForeColorSel(QColor(0x1b, 0x1b, 0x1b));
    flexMenu_->viewport()->setCursor(
        CursorPorNombre(QStringLiteral("MANO"), Qt::PointingHandCursor));
    // The viewport takes its size only when the frame is first laid out on the screen: the
    // column follows it from then on, so the titles are whole from the first paint.
    flexMenu_->viewport()->installEventFilter(this);
    flexMenu_->setRedraw(false);
    for (int fila = 0; fila < int(FilasMenu().size()); ++fila) {
        const FilaMenu& f = FilasMenu()[size_t(fila)];
        flexMenu_->Select(fila, 0);
        flexMenu_->setCellFontBold(fila, 0, false);
        flexMenu_->setCellPictureAlignment(fila, 0, Qt::AlignLeft | Qt::AlignVCenter);
        flexMenu_->setCellPicture(fila, 0, ImagenPorNombre(f.icono, QSize(32, 32)));
        flexMenu_->setCellAlignment(fila, 0, Qt::AlignLeft | Qt::AlignVCenter);
        flexMenu_->setTextMatrix(fila, 0, Texto(f.titulo));
    }
    flexMenu_->Select(0, 0);
    flexMenu_->setRedraw(true);
    anchoPanel_ = std::max(anchoPanel_, AnchoPanelParaElMenu());
    connect(flexMenu_, &Rejilla::MouseCellChange, this, [this](int fila, int) { MenuSobre(fila); });
    connect(flexMenu_, &Rejilla::Click, this,
            [this](int, int) { AbreLeccion(flexMenu_->MouseRow()); });
    connect(flexMenu_, &Rejilla::RowColChange, this, [this] {
        if (flexMenu_->hasFocus()) MenuSobre(flexMenu_->Row());
    });
}

// The panel that shows every title whole, in bold (the highlighted row) with its icon, in the
// font this desktop gives the grid: the language file or a large font may need more room than
// the usual width.
int FormPrincipal::AnchoPanelParaElMenu() const {
    QFont negrita = flexMenu_->font();
    negrita.setBold(true);
    const QFontMetrics medidas(negrita);
    int texto = 0;
    for (int fila = 0; fila < flexMenu_->Rows(); ++fila)
        texto = std::max(texto, medidas.horizontalAdvance(flexMenu_->TextMatrix(fila, 0)));
    constexpr int kIcono = 32, kMargenCelda = 3;
    // A longest title of 200 pixels gives 32 + 200 + 12 + 2 = 246 pixels for the cell.
    const int celda = kIcono + texto + 4 * kMargenCelda + 2;
    // Room for the scroll bar is kept even when it is not showing, so its appearance does not cut
    // the titles.
    const int barra =
        flexMenu_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, flexMenu_);
    return celda + barra + 2 * Px(kMargen) +
           2 * (flexMenu_->frameWidth() + panelOpciones_->frameWidth());
}

void FormPrincipal::MenuSobre(int fila) {
    // A negative row leaves the highlight where it was, so one lesson stays marked when the
    // pointer is over none.
    if (fila == filaResaltada_ || fila < 0) return;
    flexMenu_->setToolTip(flexMenu_->TextMatrix(fila, 0));
    // The old row must lose its bold before filaResaltada_ is overwritten, or two rows would stay
    // bold.
    flexMenu_->setCellFontBold(filaResaltada_, 0, false);
    filaResaltada_ = fila;
    flexMenu_->setCellFontBold(fila, 0, true);
}

VentanaLeccion* FormPrincipal::Leccion(const QString& nombre) const {
    // A closed lesson can remain in the area for a while, as its deletion waits for its handlers
    // to finish. Skipping it lets the same lesson be opened anew in the meantime.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* v = qobject_cast<VentanaLeccion*>(sub->widget());
            v && !v->EstaCerrada() && v->objectName() == nombre)
            return v;
    return nullptr;
}

void FormPrincipal::AbreLeccion(int fila) {
    if (fila < 0 || fila >= int(FilasMenu().size())) return;
    AbreVentana(FilasMenu()[size_t(fila)].ventana);
}

void FormPrincipal::AbreHojaDeCalculo() {
    AbreVentana(QStringLiteral("FormCalc"));
}

void FormPrincipal::AbreVentana(const QString& nombre) {
    if (VentanaLeccion* abierta = Leccion(nombre)) {
        auto* sub = qobject_cast<QMdiSubWindow*>(abierta->parentWidget());
        if (sub) {
            sub->showNormal();
            ActivaLeccion(sub);
            sub->raise();
        }
        return;
    }
    const auto fabrica = Fabricas().find(nombre);
    VentanaLeccion* ventana =
        fabrica != Fabricas().end() ? fabrica->second(nullptr) : CreaLeccionProvisional(nombre);
    if (!ventana) return;
    // The window deletes its child window itself, once no handler of it is on the stack.
    QMdiSubWindow* sub = mdi_->addSubWindow(ventana);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // The child window's frame is no stop of Tab: its controls are.
    sub->setFocusPolicy(Qt::ClickFocus);
    sub->setWindowIcon(ventana->windowIcon());
    sub->setGeometry(LugarDeVentanaNueva(int(mdi_->subWindowList().size()) - 1));
    sub->show();
    // The keys typed next go to the new lesson, not to the menu that opened it.
    ActivaLeccion(sub);
    // Closed, it gives the focus to the lesson used before it, or to the menu.
    connect(ventana, &VentanaLeccion::Cerrada, this,
            [this] { QTimer::singleShot(0, this, &FormPrincipal::TrasCerrarLeccion); });
}

// Nine tenths of the area, each further window a step down and right of the one before, and
// always wholly inside the area (its close box in sight): the cascade starts again at the top
// left when the next step would leave it.
QRect FormPrincipal::LugarDeVentanaNueva(int abiertas) const {
    // A hidden frame has no area yet: its windows take the smallest useful size.
    if (!mdi_->isVisible()) return QRect(0, 0, 480, 360);
    const QSize area = mdi_->viewport()->size();
    // The 480 × 360 minimum gives way to the area when that is smaller: an area 500 wide gives
    // 480, one 400 wide gives 400.
    const QSize tamano(std::max(std::min(480, area.width()), area.width() * 9 / 10),
                       std::max(std::min(360, area.height()), area.height() * 9 / 10));
    const int paso = std::max(1, Px(360));
    const int holgura = std::min(area.width() - tamano.width(), area.height() - tamano.height());
    // For an area of 1000 × 700 the window is 900 × 630 and the slack is min(100, 70) = 70. With a
    // step of 24 that makes 70 / 24 + 1 = 3 positions, at 0, 24 and 48, and the fourth window is
    // back at 0. The maximum with 1 keeps the modulo below from dividing by zero.
    const int pasos = std::max(1, holgura / paso + 1);
    const int desplazamiento = (std::max(0, abiertas) % pasos) * paso;
    return QRect(QPoint(desplazamiento, desplazamiento), tamano);
}

void FormPrincipal::AbreCalculadora() {
    const QString lista =
        LeeAjuste(QStringLiteral("Programa"), QStringLiteral("Calculadora"), kCalculadoras);
    // Semicolons and commas both separate names, and blanks around a name are trimmed. The first
    // program found is started; when none is found, nothing happens.
    for (const QString& nombre :
         lista.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString programa = QStandardPaths::findExecutable(nombre.trimmed());
        if (!programa.isEmpty()) {
            IniciaPrograma(programa);
            return;
        }
    }
}

formAcercaDe* FormPrincipal::MuestraAcercaDe() {
    // The splash and the About window share this pointer, so a second request raises the one
    // already open.
    if (acercaDe_) {
        acercaDe_->raise();
        acercaDe_->activateWindow();
        return acercaDe_;
    }
    acercaDe_ = new formAcercaDe(this);
    connect(acercaDe_, &formAcercaDe::Descargada, this, [this] {
        // If the splash is closed early, its timer must not stay armed, or it would close an About
        // window opened shortly afterwards. The null pointer makes the next request build a new
        // one.
        timer_.stop();
        acercaDe_ = nullptr;
    });
    acercaDe_->show();
    acercaDe_->activateWindow();
    return acercaDe_;
}

void FormPrincipal::TicSplash() {
    if (acercaDe_) acercaDe_->close();
    timer_.stop();
}

// Polls instead of following signals: the shield plays while no lesson is current and stops while
// one is. A right-click that sets it otherwise therefore lasts until the next tick.
void FormPrincipal::TicEscudo() {
    ccrpAnimation_->setVisible(true);
    const int arriba = panelOpciones_->contentsRect().height() - ccrpAnimation_->height();
    if (ccrpAnimation_->y() != arriba) ccrpAnimation_->move(ccrpAnimation_->x(), arriba);
    // currentSubWindow() keeps its value when another program takes the focus, where
    // activeSubWindow() may be null; the film does not start just because the user switched
    // programs.
    const bool hayActiva = mdi_->currentSubWindow() != nullptr;
    if (!hayActiva && !ccrpAnimation_->EnReproduccion()) ccrpAnimation_->Play();
    if (hayActiva && ccrpAnimation_->EnReproduccion()) ccrpAnimation_->Stop();
}

bool FormPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == flexMenu_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
            AbreLeccion(flexMenu_->Row());
            return true;
        }
    }
    if (objeto == ccrpAnimation_) {
        EventoEscudo(evento);
    } else if (objeto == splitter_) {
        EventoSeparador(evento);
    } else if (flexMenu_ && objeto == flexMenu_->viewport() && evento->type() == QEvent::Resize) {
        flexMenu_->setColWidth(0, PixelesATwips(flexMenu_->viewport()->width()));
    } else if ((objeto == central_ || objeto == panelOpciones_) &&
               evento->type() == QEvent::Resize) {
        if (objeto == central_)
            Disponer();
        else
            DisponerPanel();
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void FormPrincipal::EventoEscudo(QEvent* evento) {
    switch (evento->type()) {
        case QEvent::MouseMove:
            ccrpAnimation_->setToolTip(QStringLiteral("Ir a la página web del Departamento"));
            break;
        case QEvent::MouseButtonPress:
            // While the right button is down, the cursor announces what the release will do: STOP
            // if the film is playing, GO if it is not.
            if (static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton)
                ccrpAnimation_->setCursor(CursorPorNombre(ccrpAnimation_->EnReproduccion()
                                                              ? QStringLiteral("STOP")
                                                              : QStringLiteral("GO")));
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
                if (ccrpAnimation_->EnReproduccion())
                    ccrpAnimation_->Stop();
                else
                    ccrpAnimation_->Play();
                ccrpAnimation_->setCursor(
                    CursorPorNombre(QStringLiteral("MANO"), Qt::PointingHandCursor));
            } else if (const QString url = Sesion().DptoURL(); !url.isEmpty()) {
                // Reached by releasing a button other than the right one; with an empty address
                // the click does nothing.
                AbreConShell(url);
            }
            break;
        case QEvent::Resize:
            // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
            // hence the + 1.
            ccrpAnimation_->move(ccrpAnimation_->x(), panelOpciones_->contentsRect().bottom() + 1 -
                                                          ccrpAnimation_->height());
            break;
        default:
            break;
    }
}

void FormPrincipal::EventoSeparador(QEvent* evento) {
    // The filter sees every event of the splitter (polish, paint...): only the mouse drags it.
    const auto* raton = dynamic_cast<const QMouseEvent*>(evento);
    if (raton == nullptr) return;
    switch (evento->type()) {
        case QEvent::MouseButtonPress:
            if (origenArrastre_ != kSinArrastre) {
                // Another button during a drag ends it as a release would.
                TerminaArrastre(int(raton->position().x()));
                break;
            }
            // Grey marks the drag in progress, and origenArrastre_ keeps the grab point in the
            // splitter's own coordinates.
            if (raton->button() == Qt::LeftButton) {
                QPalette gris = splitter_->palette();
                gris.setColor(QPalette::Window, QColor(128, 128, 128));
                splitter_->setPalette(gris);
                origenArrastre_ = int(raton->position().x());
            }
            break;
        case QEvent::MouseMove:
            if (origenArrastre_ != kSinArrastre) {
                const int x = int(raton->position().x());
                // The splitter moves along with the panel, so the grab point stays valid as
                // origin. Grabbed at 2 with the pointer now at 12, a panel of 250 becomes 260; the
                // splitter moves 10 and the pointer is at 2 again. Updating the origin here would
                // make the panel drift from the pointer.
                if (x != origenArrastre_) {
                    // The panel follows the pointer while it drags.
                    anchoPanel_ = std::max(0, anchoPanel_ + x - origenArrastre_);
                    Disponer();
                }
            }
            break;
        case QEvent::MouseButtonRelease:
            // A release without a drag, such as one of the right button, must not touch the
            // panel's width.
            if (origenArrastre_ != kSinArrastre) TerminaArrastre(int(raton->position().x()));
            break;
        default:
            break;
    }
}

void FormPrincipal::TerminaArrastre(int x) {
    // The pointer's position is relative to the splitter, so adding the splitter's x turns it into
    // a position in central_. It must be worked out before the origin is reset.
    const int izquierda = splitter_->x() + (x - origenArrastre_);
    origenArrastre_ = kSinArrastre;
    // An empty palette drops the grey and lets the inherited colours return.
    splitter_->setPalette(QPalette());
    const int ancho = central_->width();
    // The narrow bound is applied at the end of the drag; during it the panel may shrink to 0.
    // With a bound of 4 in a width of 1000, position 2 gives 4, 300 stays 300 and 998 gives 996,
    // which Disponer then lowers to leave room for the splitter.
    const int borde = Px(kBordePanel);
    // Exactly at the narrow bound is the narrow bound, not the far one.
    if (izquierda > borde && izquierda < ancho - borde)
        anchoPanel_ = izquierda - panelOpciones_->x();
    else if (izquierda <= borde)
        anchoPanel_ = borde;
    else
        anchoPanel_ = ancho - borde;
    Disponer();
}

int FormPrincipal::AnchoPanelTwips() const {
    return PixelesATwips(panelOpciones_->width());
}

void FormPrincipal::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    // In a minimised frame Disponer could clamp anchoPanel_ to a tiny width and store it, and the
    // panel would come back narrow.
    if (!isMinimized()) Disponer();
}

void FormPrincipal::Disponer() {
    const int alto = std::max(0, central_->height() - Px(20));
    const int ancho = central_->width();
    // The clamped value is stored, so a panel squeezed by a narrow window does not widen again by
    // itself when the window grows. The inner maximum keeps the upper bound from going below 0,
    // which std::clamp requires.
    anchoPanel_ = std::clamp(anchoPanel_, 0, std::max(0, ancho - Px(kAnchoSeparador)));
    panelOpciones_->setGeometry(0, 0, anchoPanel_, alto);
    splitter_->setGeometry(anchoPanel_, 0, Px(kAnchoSeparador), alto);
    const int izquierdaMdi = anchoPanel_ + Px(kAnchoSeparador);
    mdi_->setGeometry(izquierdaMdi, 0, std::max(0, ancho - izquierdaMdi), central_->height());
    // Called directly because a panel whose size has not changed sends no resize event.
    DisponerPanel();
}

void FormPrincipal::DisponerPanel() {
    const QRect dentro = panelOpciones_->contentsRect();
    // Without a valid size hint the shield counts as 0 × 0, and the menu below gets its height as
    // well.
    const QSize escudo =
        ccrpAnimation_->sizeHint().isValid() ? ccrpAnimation_->sizeHint() : QSize(0, 0);
    ccrpAnimation_->setGeometry(dentro.left() + (dentro.width() - escudo.width()) / 2,
                                dentro.bottom() + 1 - escudo.height(), escudo.width(),
                                escudo.height());
    const int m = Px(kMargen);
    const int anchoMenu = std::max(0, dentro.width() - 2 * m);
    // The menu takes what the shield leaves: 600 inside, margins of 3 and a shield of 100 give 600
    // - 6 - 100 = 494. A panel too low for both gives 0, never a negative height.
    flexMenu_->setGeometry(dentro.left() + m, dentro.top() + m, anchoMenu,
                           std::max(0, dentro.height() - 2 * m - escudo.height()));
    // Must follow setGeometry, so that the viewport already has its new width.
    flexMenu_->setColWidth(0, PixelesATwips(flexMenu_->viewport()->width()));
}

// May run several times for one request to close, so each step has to bear repetition with the
// windows already closed and the jobs already told to stop.
void FormPrincipal::closeEvent(QCloseEvent* evento) {
    if (acercaDe_) acercaDe_->close();
    mdi_->closeAllSubWindows();
    Trabajo::DetenTodos();
    if (Anidamiento() > 0) {
        // A handler is still on the stack (a loop of a lesson seeing its stop, a box): the
        // boxes close, the loops end at their next check, and the frame closes then.
        CierraDialogos();
        // Closing now would let the frame go while functions that still use it or its lessons are
        // on the stack. The retry comes from the event loop after 20 ms and enters here again;
        // with this as its context, it is dropped if the frame is destroyed first.
        evento->ignore();
        QTimer::singleShot(20, this, &QWidget::close);
        return;
    }
    // Reached once no nested loop is left, so the base class can accept the close.
    QMainWindow::closeEvent(evento);
}
