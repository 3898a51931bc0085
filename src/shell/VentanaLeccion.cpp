/*
 * Builds a lesson's window from its description, as a tab bar over stacked frames, a tabbed dialog
 * or one page, and gives it keyboard paths, a help page, background readings and an orderly close.
 * Pages are the common unit: the declared tab orders and the button readings are kept per page,
 * and a page change applies the order again. Two filters on the application bring in the keys, one
 * for F1 and one for paging, Escape and Enter. Expressions that are costly to evaluate go to a job
 * and come back through a completion, which drops its result once the window is closed; cheap ones
 * are answered before the call returns.
 */
#include "shell/VentanaLeccion.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "bignum/ModBigNum.h"
#include "core/Anidamiento.h"
#include "core/Dialogos.h"
#include "platform/Rutas.h"
#include "platform/Sistema.h"
#include "shell/Accesibilidad.h"
#include "shell/BotonMarcha.h"
#include "shell/ModGlobal.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/clsSesion.h"
#include "widgets/Animacion.h"
#include "widgets/Imagenes.h"
#include "widgets/Twips.h"

namespace {

// Passing w to the constructor installs the layout on it, so w must not have a layout already. The
// margin is the same on the four sides.
QVBoxLayout* DisposicionConMargen(QWidget* w, int twips) {
    auto* capa = new QVBoxLayout(w);
    const int m = TwipsAPixeles(twips);
    capa->setContentsMargins(m, m, m, m);
    capa->setSpacing(0);
    return capa;
}

// Tab leaves a multi-line box and a text viewer instead of typing a tab or stepping through
// the viewer's links; the viewer's caret still moves with the arrows, for screen readers.
void DejaPasarTab(QWidget* w) {
    // The flags leave out keyboard access to links, which is what makes Tab stop at each one. A
    // QTextBrowser is also a QTextEdit, so the next test applies to it too.
    if (auto* visor = qobject_cast<QTextBrowser*>(w))
        visor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                       Qt::LinksAccessibleByMouse);
    if (auto* texto = qobject_cast<QTextEdit*>(w)) texto->setTabChangesFocus(true);
    if (auto* texto = qobject_cast<QPlainTextEdit*>(w)) texto->setTabChangesFocus(true);
}

// The path is escaped because it goes into HTML: a "<" or "&" in a folder name would otherwise be
// read as markup.
QString PaginaAusente(const QString& ruta) {
    return QStringLiteral(
               "<html><body style=\"font-family: 'Liberation Sans', sans-serif;\">"
               "<h2 style=\"color:#1f4e79;\">Página no disponible</h2>"
               "<p>No se encuentra la página de ayuda</p><p><code>%1</code></p>"
               "<p>Compruebe la carpeta de trabajo de Quelda.</p></body></html>")
        .arg(ruta.toHtmlEscaped());
}

}  // namespace

// Hands each event straight to FiltraTeclas. Being an object apart, it keeps working even when a
// lesson overrides eventFilter and does not pass everything on.
class VentanaLeccion::FiltroTeclas : public QObject {
public:
    explicit FiltroTeclas(VentanaLeccion* ventana) : QObject(ventana), ventana_(ventana) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        return ventana_->FiltraTeclas(objeto, evento);
    }

private:
    VentanaLeccion* ventana_;
};

// The description is copied, so the caller's may go away. The pages are built before any filter is
// installed, so neither filter sees a window without its pages.
VentanaLeccion::VentanaLeccion(const DescripcionLeccion& descripcion, QWidget* parent)
    : QWidget(parent), descripcion_(descripcion) {
    setObjectName(descripcion_.nombre);
    setWindowTitle(descripcion_.titulo);
    setWindowIcon(IconoPorNombre(descripcion_.icono));
    // Closing must not delete the window by itself: closeEvent first stops the jobs and lets
    // waiting handlers unwind.
    setAttribute(Qt::WA_DeleteOnClose, false);
    switch (descripcion_.disposicion) {
        case DescripcionLeccion::Disposicion::Pestanas:
            ConstruyePestanas();
            break;
        case DescripcionLeccion::Disposicion::Dialogo:
            ConstruyeDialogo();
            break;
        case DescripcionLeccion::Disposicion::Unica:
            ConstruyeUnica();
            break;
    }
    // The window sees the F1 key before its controls do.
    if (descripcion_.ayudaF1) qApp->installEventFilter(this);
    // And the keyboard's ways round it, through a watcher of its own: the windows' own filters
    // see only their own controls' events.
    filtroTeclas_ = new FiltroTeclas(this);
    // Qt runs the filter installed last first, so at this point the key watcher comes ahead of the
    // F1 filter.
    qApp->installEventFilter(filtroTeclas_);
    Accesibilidad::Instala();
}

// The key watcher goes first: the window's own children are torn down after this body, and
// their last events must not reach a half-gone window.
VentanaLeccion::~VentanaLeccion() {
    delete filtroTeclas_;
}

QString VentanaLeccion::URL() const {
    const QString carpeta = Sesion().carpeta() + QStringLiteral("/");
    // The page in the chosen language where there is one: Doc/English/Fibonacci.html.
    const QString& pagina = descripcion_.pagina;
    // The language goes in as a folder just before the file name: with "English",
    // "Doc/Fibonacci.html" gives "Doc/English/Fibonacci.html". Without a slash barra is -1, so
    // left(0) is empty and the result is "English/Fibonacci.html".
    const qsizetype barra = pagina.lastIndexOf(u'/');
    const QString traducida = pagina.left(barra + 1) + Idioma() + u'/' + pagina.mid(barra + 1);
    if (!Idioma().isEmpty() && QFile::exists(ResuelveRuta(carpeta + traducida)))
        return carpeta + traducida;
    // The plain page is returned without looking whether it exists; CargaIntroduccion does that
    // check for itself.
    return carpeta + pagina;
}

void VentanaLeccion::ConstruyePestanas() {
    auto* capa = DisposicionConMargen(this, 50);
    tsTema = new QTabBar(this);
    tsTema->setObjectName(QStringLiteral("tsTema"));
    tsTema->setAccessibleName(QStringLiteral("Páginas"));
    tsTema->setDrawBase(false);
    tsTema->setExpanding(false);
    fichas_ = new QStackedWidget(this);
    fichas_->setObjectName(QStringLiteral("fichas"));
    fichas_->setFrameShape(QFrame::StyledPanel);
    // Tab, frame and panelesFicha_ grow together, so the same index serves all three. A tab with
    // no key of its own gets an empty one, since value() accepts an index past the end.
    for (qsizetype i = 0; i < descripcion_.pestanas.size(); ++i) {
        const int indice = tsTema->addTab(descripcion_.pestanas[i]);
        tsTema->setTabData(indice, descripcion_.claves.value(i));
        auto* ficha = new QFrame(fichas_);
        ficha->setObjectName(QStringLiteral("PanelFicha(%1)").arg(i + 1));
        ficha->setFrameShape(QFrame::NoFrame);
        fichas_->addWidget(ficha);
        panelesFicha_.push_back(ficha);
    }
    capa->addWidget(tsTema);
    capa->addWidget(fichas_, 1);
    // Connected after the tabs are added, because the first addTab already emits currentChanged.
    // From here on the stack and the tab order follow the tab bar, whether the change comes from
    // the mouse, the keys or code.
    connect(tsTema, &QTabBar::currentChanged, this, [this](int i) {
        fichas_->setCurrentIndex(i);
        AplicaOrden();
    });

    // The introduction view lives in the first frame (the spreadsheet's help in its second).
    const bool hojaCompleta =
        descripcion_.nombre == QStringLiteral("FormCalc") && panelesFicha_.size() >= 2;
    // A FormCalc window with a single tab, such as the provisional one, fails the size test and
    // puts its help in the first frame. With no tabs at all PanelFicha gives null and wbIntro is
    // not made.
    const int fichaIntro = hojaCompleta ? 2 : 1;
    if (QFrame* ficha = PanelFicha(fichaIntro)) {
        auto* capaFicha = DisposicionConMargen(ficha, 50);
        wbIntro = new QTextBrowser(ficha);
        wbIntro->setObjectName(QStringLiteral("wbIntro"));
        wbIntro->setOpenExternalLinks(true);
        wbIntro->setAccessibleName(descripcion_.pestanas.value(fichaIntro - 1));
        capaFicha->addWidget(wbIntro);
        CargaIntroduccion();
        DeclaraOrden(ficha, {wbIntro});
    }
    // The first tab is already current, so this emits nothing; it settles the stack through
    // MuestraFicha's direct call.
    MuestraFicha(1);
}

void VentanaLeccion::ConstruyeDialogo() {
    auto* capa = DisposicionConMargen(this, 50);
    dialogo_ = new QTabWidget(this);
    dialogo_->setObjectName(descripcion_.dialogo);
    // Each page's name serves both as its object name and as its tab's caption.
    for (const QString& pagina : descripcion_.pestanas) {
        auto* hoja = new QWidget(dialogo_);
        hoja->setObjectName(pagina);
        dialogo_->addTab(hoja, pagina);
    }
    capa->addWidget(dialogo_);
    // The signal's page number is dropped: AplicaOrden asks for the current page itself.
    connect(dialogo_, &QTabWidget::currentChanged, this, &VentanaLeccion::AplicaOrden);
}

void VentanaLeccion::ConstruyeUnica() {
    auto* capa = DisposicionConMargen(this, 50);
    paginaUnica_ = new QWidget(this);
    paginaUnica_->setObjectName(QStringLiteral("pagina"));
    capa->addWidget(paginaUnica_);
}

// Does nothing in windows without an introduction viewer. The file is looked for first so that a
// missing page shows a notice with its path instead of an empty viewer.
void VentanaLeccion::CargaIntroduccion() {
    if (!wbIntro) return;
    const QString ruta = ResuelveRuta(URL());
    if (QFile::exists(ruta))
        wbIntro->setSource(QUrl::fromLocalFile(ruta));
    else
        wbIntro->setHtml(PaginaAusente(URL()));
}

// Pages count from 0 here, unlike PanelFicha and MuestraFicha, which count from 1. A window
// without a dialog, a page out of range or a panel already in place leaves everything as it is.
void VentanaLeccion::MuevePanelAPagina(QWidget* panel, int pagina) {
    if (!dialogo_ || !panel || pagina < 0 || pagina >= dialogo_->count()) return;
    QWidget* hoja = dialogo_->widget(pagina);
    if (panel->parentWidget() == hoja) return;
    // Taken before setParent, which moves the widget to the new parent's corner. It is only used
    // when the page has no layout to place the panel.
    const QPoint lugar = panel->pos();
    panel->setParent(hoja);
    if (hoja->layout())
        hoja->layout()->addWidget(panel);
    else
        panel->move(lugar);
    // setParent hides the widget, so it has to be shown again, even if it was visible before the
    // move.
    panel->show();
    AplicaOrden();
}

// Frames count from 1; any number outside the range gives null, which callers must expect.
QFrame* VentanaLeccion::PanelFicha(int i) const {
    if (i < 1 || i > panelesFicha_.size()) return nullptr;
    return panelesFicha_[i - 1];
}

// Gives 0, which is no valid tab, both without a tab bar and with an empty one, whose current
// index is -1.
int VentanaLeccion::FichaActual() const {
    return tsTema ? tsTema->currentIndex() + 1 : 0;
}

void VentanaLeccion::MuestraFicha(int i) {
    if (!tsTema || i < 1 || i > tsTema->count()) return;
    tsTema->setCurrentIndex(i - 1);
    // The signal moves the stack only when the index changes; this call keeps the two in step when
    // the tab was current already.
    fichas_->setCurrentIndex(i - 1);
}

QList<QWidget*> VentanaLeccion::Paginas() const {
    QList<QWidget*> paginas;
    for (QFrame* f : panelesFicha_) paginas << f;
    if (dialogo_)
        for (int i = 0; i < dialogo_->count(); ++i) paginas << dialogo_->widget(i);
    if (paginaUnica_) paginas << paginaUnica_;
    return paginas;
}

QWidget* VentanaLeccion::PaginaActual() const {
    if (tsTema) return PanelFicha(FichaActual());
    if (dialogo_) return dialogo_->currentWidget();
    return paginaUnica_;
}

// A page that belongs to neither the frames nor the dialog is ignored, the single page among them,
// as it is always on view.
void VentanaLeccion::MuestraPagina(QWidget* pagina) {
    if (const qsizetype i = panelesFicha_.indexOf(pagina); i >= 0)
        MuestraFicha(int(i) + 1);
    else if (dialogo_ && dialogo_->indexOf(pagina) >= 0)
        dialogo_->setCurrentWidget(pagina);
}

// Climbs from w through its parents, so w may be the page itself. Null means that the climb
// reached this window, or the top, without meeting a page.
QWidget* VentanaLeccion::PaginaQueContiene(QWidget* w) const {
    const QList<QWidget*> paginas = Paginas();
    for (QWidget* p = w; p && p != this; p = p->parentWidget())
        if (paginas.contains(p)) return p;
    return nullptr;
}

// ---------------------------------------------------------------- the keyboard's path

void VentanaLeccion::DeclaraOrden(QWidget* pagina, const QList<QWidget*>& controles) {
    QWidget* p = PaginaQueContiene(pagina);
    if (!p) return;
    // The order is kept under the page that holds the widget passed in, so any widget inside it
    // will do. Declaring again replaces the old order.
    QList<QPointer<QWidget>>& orden = ordenes_[p];
    orden.clear();
    for (QWidget* w : controles) {
        if (!w) continue;
        orden << w;
        DejaPasarTab(w);
    }
    // Another page's order is only stored here; the page change applies it when that page comes
    // up.
    if (p == PaginaActual()) AplicaOrden();
}

// The frame is what stands round every page, before and after its own controls. Once declared,
// even with empty lists, it takes the place of the default tab bar, so a caller that still wants
// the bar in the path must include it.
void VentanaLeccion::DeclaraMarco(const QList<QWidget*>& antes, const QList<QWidget*>& despues) {
    marcoAntes_.clear();
    marcoDespues_.clear();
    for (QWidget* w : antes) marcoAntes_ << w;
    for (QWidget* w : despues) marcoDespues_ << w;
    marcoDeclarado_ = true;
    AplicaOrden();
}

// Gives frame, page and frame again as one list. The orders hold QPointer, so a control destroyed
// since its declaration just drops out.
QList<QWidget*> VentanaLeccion::OrdenDeclarado(QWidget* pagina) const {
    QList<QWidget*> orden;
    const auto anade = [&orden](const QList<QPointer<QWidget>>& lista) {
        for (const QPointer<QWidget>& w : lista)
            if (w) orden << w.data();
    };
    if (marcoDeclarado_)
        anade(marcoAntes_);
    else if (tsTema)
        orden << tsTema;
    else if (dialogo_)
        // The tab bar itself: Qt would chain after the whole dialog, pages and all.
        orden << dialogo_->tabBar();
    if (const auto declarado = ordenes_.find(pagina); declarado != ordenes_.end())
        anade(declarado->second);
    anade(marcoDespues_);
    return orden;
}

void VentanaLeccion::TomaElFoco() {
    const auto puede = [this](QWidget* w) {
        return w && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    // The control that last had the focus in this window is preferred, then the first usable one
    // in the declared order, and failing both, Qt's own chain decides. A control is usable when it
    // is visible, enabled and takes Tab.
    QWidget* destino = focusWidget();
    if (!puede(destino) || !isAncestorOf(destino)) destino = nullptr;
    for (QWidget* w : OrdenDeclarado(PaginaActual()))
        if (!destino && puede(w)) destino = w;
    if (destino)
        destino->setFocus(Qt::OtherFocusReason);
    else
        focusNextPrevChild(true);
}

void VentanaLeccion::AplicaOrden() {
    QWidget* pagina = PaginaActual();
    // A page whose path is not declared yet keeps the order its controls were made in.
    if (!pagina || !ordenes_.count(pagina)) return;
    QList<QWidget*> ciclo = OrdenDeclarado(pagina);
    // Qt leaves a widget that takes no focus out of the chain, and the chain would break there.
    ciclo.removeIf([](const QWidget* w) { return w->focusPolicy() == Qt::NoFocus; });
    // Links neighbours in pairs: for tabs, box and button it sets tabs to box, then box to button.
    // A list of fewer than two leaves the chain alone.
    for (qsizetype i = 1; i < ciclo.size(); ++i) QWidget::setTabOrder(ciclo[i - 1], ciclo[i]);
}

namespace {

// Pages step with Ctrl+Tab and Ctrl+PgDn forwards, with Shift or Ctrl+PgUp back.
int PasoDePagina(const QKeyEvent* tecla) {
    // The keypad flag is dropped so that the keypad's PgUp and PgDn count too. Alt or Meta rules
    // the key out, and 0 means that it is not a paging key.
    const auto mods = tecla->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier))) return 0;
    const bool shift = mods & Qt::ShiftModifier;
    switch (tecla->key()) {
        case Qt::Key_Tab:
            return shift ? -1 : 1;
        // Qt usually reports Shift+Tab as Backtab, so the direction is taken from the key itself
        // without looking at Shift.
        case Qt::Key_Backtab:
            return -1;
        case Qt::Key_PageDown:
            return shift ? 0 : 1;
        case Qt::Key_PageUp:
            return shift ? 0 : -1;
        default:
            return 0;
    }
}

// Boxes that do something of their own on Enter keep it.
struct SenalesConectadas : QObject {
    // isSignalConnected is protected in QObject. Its address, taken through a derived class, has
    // the type of a QObject member and so can be called on any object.
    static bool De(const QObject* o, const QMetaMethod& senal) {
        return (o->*(&SenalesConectadas::isSignalConnected))(senal);
    }
};

// editingFinished counts as well because Enter emits it too, so such a box already reacts to the
// key.
bool EnterPropio(const QLineEdit* caja) {
    return SenalesConectadas::De(caja, QMetaMethod::fromSignal(&QLineEdit::returnPressed)) ||
           SenalesConectadas::De(caja, QMetaMethod::fromSignal(&QLineEdit::editingFinished));
}

}  // namespace

void VentanaLeccion::CambiaDePagina(int paso) {
    if (tsTema && tsTema->count() > 0) {
        const int n = tsTema->count();
        // Wraps round at both ends. With 3 tabs, a step of -1 from tab 1 gives (0 - 1 + 3) % 3 + 1
        // = 3; adding n keeps the remainder from going negative.
        MuestraFicha((FichaActual() - 1 + paso + n) % n + 1);
        tsTema->setFocus(Qt::TabFocusReason);
    } else if (dialogo_ && dialogo_->count() > 0) {
        const int n = dialogo_->count();
        dialogo_->setCurrentIndex((dialogo_->currentIndex() + paso + n) % n);
        dialogo_->setFocus(Qt::TabFocusReason);
    }
}

// Returns whether there was something to stop, which decides whether Escape is used up or goes on
// to the control.
bool VentanaLeccion::DetieneCalculos() {
    bool detenido = false;
    // The running buttons' own stop clicks keep their pictures and tooltips in step.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->property(BotonMarcha::kEnMarcha).toBool() && b->isEnabled()) {
            b->click();
            detenido = true;
        }
    // Covers jobs that are still running after the clicks or that have no running button.
    if (!Calculando()) return detenido;
    for (Trabajo* t : findChildren<Trabajo*>()) t->Detener();
    return true;
}

// Enter presses the page's button only when there is exactly one to choose: a second candidate
// makes the choice ambiguous and the key is left to the box.
bool VentanaLeccion::PulsaBotonDePagina(QLineEdit* caja) {
    if (EnterPropio(caja) || caja->isReadOnly()) return false;
    QWidget* pagina = PaginaQueContiene(caja);
    if (!pagina) return false;
    QAbstractButton* unico = nullptr;
    for (QAbstractButton* b : pagina->findChildren<QAbstractButton*>()) {
        if (b->isCheckable() || !b->isVisibleTo(pagina) || !b->isEnabled()) continue;
        // A tab bar has buttons of its own, such as its scroll arrows, which are not actions of
        // the page.
        if (qobject_cast<QTabBar*>(b->parentWidget())) continue;
        if (unico) return false;
        unico = b;
    }
    if (!unico) return false;
    unico->click();
    return true;
}

bool VentanaLeccion::FiltraTeclas(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::KeyPress || tipo == QEvent::ShortcutOverride) && objeto->isWidgetType()) {
        auto* w = static_cast<QWidget*>(objeto);
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // The filter sits on the application, so it sees the keys of every window; only this one
        // and its descendants are served.
        if (w == this || isAncestorOf(w)) {
            const int paso = PasoDePagina(tecla);
            const bool escape =
                tecla->key() == Qt::Key_Escape && tecla->modifiers() == Qt::NoModifier;
            if (tipo == QEvent::ShortcutOverride) {
                // Accepting the override makes Qt deliver the key as a KeyPress instead of firing
                // a shortcut that uses it. Escape is claimed only while something is running, so
                // its other uses remain.
                if (paso != 0 || (escape && Calculando())) {
                    evento->accept();
                    return true;
                }
            } else if (paso != 0) {
                CambiaDePagina(paso);
                return true;
            } else if (escape) {
                // With nothing to stop, the key carries on to its control.
                if (DetieneCalculos()) return true;
            } else if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                       !(tecla->modifiers() & ~Qt::KeypadModifier)) {
                if (auto* caja = qobject_cast<QLineEdit*>(w); caja && PulsaBotonDePagina(caja))
                    return true;
            }
        }
    }
    return false;
}

bool VentanaLeccion::eventFilter(QObject* objeto, QEvent* evento) {
    // Lessons also filter their own controls and pass the rest on to here: F1 is help only in
    // the windows that have it.
    if (descripcion_.ayudaF1 && evento->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (w && (w == this || isAncestorOf(w)) && w->window() == window()) {
            const QString url = URL();
            if (!url.isEmpty()) AbreConShell(ResuelveRuta(url));
            // The release is used up here; otherwise it could go on to the parent widgets and pass
            // through this filter again for each of them.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaLeccion::closeEvent(QCloseEvent* evento) {
    evento->accept();
    // A second close is accepted but does nothing more, so Cerrada is emitted once and the frame's
    // child window is handed over for deletion once. The reading completions look at the same flag
    // before delivering.
    if (cerrada_) return;
    cerrada_ = true;
    for (Trabajo* t : findChildren<Trabajo*>()) t->Detener();
    // A handler of this window may wait in a box of its own: the box closes, the handler
    // unwinds, and only then does the window go.
    if (Anidamiento() > 0) CierraDialogos();
    emit Cerrada();
    // In the frame, its child window goes with it; a window on its own belongs to whoever made it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->hide();
        BorraAlDesapilar(sub);
    }
}

bool VentanaLeccion::Calculando() const {
    for (const Trabajo* t : findChildren<Trabajo*>())
        if (t->EnCurso()) return true;
    return false;
}

// Lists the controls under zona that take input and are enabled at the moment of the call; those
// already disabled are left out, as are the ones in excepto. A null zona gives an empty list.
QList<QWidget*> VentanaLeccion::EntradasDe(QWidget* zona, const QList<QWidget*>& excepto) {
    QList<QWidget*> entradas;
    if (!zona) return entradas;
    for (QWidget* w : zona->findChildren<QWidget*>()) {
        const bool entrada = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
        if (entrada && w->isEnabled() && !excepto.contains(w)) entradas << w;
    }
    return entradas;
}

// Without a player the verdict is neither shown nor announced.
void VentanaLeccion::ReproduceVeredicto(Animacion* reproductor, bool acierto) {
    if (!reproductor) return;
    reproductor->Open(acierto ? Sesion().AVIEureka() : Sesion().AVIError());
    reproductor->Play(false);
    Accesibilidad::AnunciaVeredicto(reproductor, acierto);
}

// ---------------------------------------------------------------- reading boxes

// The reading job of one page, and the button that stops it meanwhile.
struct VentanaLeccion::LectorEnFondo {
    Trabajo* trabajo = nullptr;
    QWidget* pagina = nullptr;
    // The button may be destroyed while the reading runs, hence the QPointer. marcha is a plain
    // pointer, so it must last until the reading ends.
    QPointer<QAbstractButton> boton;
    BotonMarcha* marcha = nullptr;
    // Gives the stop look to a button that has no marcha; only one of the two is used in a
    // reading.
    ParadaDeTexto texto;
};

// The reading job of one box's changes, and the newest text waiting for it to end.
struct VentanaLeccion::LectorDeCambios {
    Trabajo* trabajo = nullptr;
    Lectura lectura;
    std::function<void(const QString&)> entonces;
    // True when lectura and entonces are newer than what the running job is reading.
    bool pendiente = false;
};

namespace {

// The values of a reading; a refused bound shows its message here, on the interface thread.
QStringList Entrega(const QList<VentanaLeccion::Lectura>& lecturas,
                    const std::vector<ValorEvaluado>& evaluados) {
    // Needs one evaluated value for each reading, in the same order, as it indexes both lists
    // together; completions check the count first. A reading past its bound yields kError, with or
    // without the message.
    QStringList valores;
    for (qsizetype i = 0; i < lecturas.size(); ++i) {
        const ValorEvaluado& v = evaluados[size_t(i)];
        if (v.cotaSuperada && lecturas[i].avisaCota) MuestraCotaSuperada(*lecturas[i].cota);
        valores << (v.cotaSuperada ? kError : v.valor);
    }
    return valores;
}

std::vector<ValorEvaluado> Evalua(const QList<VentanaLeccion::Lectura>& lecturas,
                                  const Trabajo::Encargo* encargo = nullptr) {
    std::vector<ValorEvaluado> r;
    for (const VentanaLeccion::Lectura& l : lecturas) {
        // The stop is looked at between readings, so a stopped job returns fewer values than were
        // asked for. Without an encargo all of them are evaluated.
        if (encargo && encargo->Parado()) break;
        r.push_back(EvaluaSinAviso(l.texto, l.cota, l.entero));
    }
    return r;
}

bool AlgunaCostosa(const QList<VentanaLeccion::Lectura>& lecturas) {
    return std::any_of(lecturas.begin(), lecturas.end(),
                       [](const VentanaLeccion::Lectura& l) { return ExpresionCostosa(l.texto); });
}

}  // namespace

void VentanaLeccion::Lee(const QList<Lectura>& lecturas,
                         std::function<void(const QStringList&)> entonces, const Parada& parada) {
    // One costly expression sends the whole list to the job, so the values arrive together.
    // Otherwise entonces runs before Lee returns, and callers must be ready for both.
    if (!AlgunaCostosa(lecturas)) {
        entonces(Entrega(lecturas, Evalua(lecturas)));
        return;
    }
    LectorEnFondo& lector = LectorDe(parada.pagina);
    // A page has one reading at a time: a request made during another is dropped and its entonces
    // is never called.
    if (lector.trabajo->EnCurso()) return;
    lector.boton = parada.boton;
    lector.marcha = parada.marcha;
    if (lector.marcha)
        lector.marcha->MuestraParada();
    else if (lector.boton)
        lector.texto.Marca(lector.boton);
    LanzaLectura(lector, lecturas, std::move(entonces));
}

void VentanaLeccion::Lee(const Lectura& lectura, std::function<void(const QString&)> entonces,
                         const Parada& parada) {
    Lee(
        QList<Lectura>{lectura},
        [entonces = std::move(entonces)](const QStringList& v) { entonces(v.value(0)); }, parada);
}

// Readers are made on first use and kept for later readings; a null page gets one too, standing
// for the whole window. The map holds them by unique_ptr, so the address that a completion keeps
// stays good as the map grows.
VentanaLeccion::LectorEnFondo& VentanaLeccion::LectorDe(QWidget* pagina) {
    std::unique_ptr<LectorEnFondo>& lector = lectores_[pagina];
    if (!lector) {
        lector = std::make_unique<LectorEnFondo>();
        lector->pagina = pagina;
        lector->trabajo = new Trabajo(this, this);
    }
    return *lector;
}

void VentanaLeccion::LanzaLectura(LectorEnFondo& lector, const QList<Lectura>& lecturas,
                                  std::function<void(const QStringList&)> entonces) {
    LectorEnFondo* l = &lector;
    lector.trabajo->Lanza<std::vector<ValorEvaluado>>(
        [lecturas](const Trabajo::Encargo& e) { return Evalua(lecturas, &e); },
        [this, l, lecturas, entonces = std::move(entonces)](std::vector<ValorEvaluado> r,
                                                            bool detenido) {
            // The button gets its start look back first: the completion may start the
            // computation the reading was for, which gives it the stop look again.
            if (l->marcha)
                l->marcha->MuestraInicio();
            else
                l->texto.Quita();
            l->boton = nullptr;
            l->marcha = nullptr;
            // A stopped, late or incomplete reading is dropped without calling entonces; the
            // button has its start look back by then in any case.
            if (detenido || cerrada_ || r.size() != size_t(lecturas.size())) return;
            entonces(Entrega(lecturas, r));
        },
        EntradasDe(lector.pagina ? lector.pagina : this, {lector.boton.data()}));
}

// To be asked first when a button is clicked: true means that the click is used up. A reading's
// own button stops it, another button on the same page is swallowed while it runs, and a button on
// a different page goes ahead. A reading without a page holds back every button.
bool VentanaLeccion::AtiendeLectura(QAbstractButton* pulsado) {
    for (auto& [pagina, lector] : lectores_) {
        if (!lector->trabajo->EnCurso()) continue;
        if (lector->boton == pulsado) {
            if (lector->marcha) lector->marcha->Detiene();
            lector->trabajo->Detener();
            return true;
        }
        if (!pagina || pagina->isAncestorOf(pulsado)) return true;
    }
    return false;
}

// Counts both the readings started by buttons and those that follow a box's changes.
bool VentanaLeccion::Leyendo() const {
    for (const auto& [pagina, lector] : lectores_)
        if (lector->trabajo->EnCurso()) return true;
    for (const auto& [caja, lector] : lectoresDeCambios_)
        if (lector->trabajo->EnCurso()) return true;
    return false;
}

void VentanaLeccion::LeeAlCambiar(QLineEdit* caja, const Lectura& lectura,
                                  std::function<void(const QString&)> entonces) {
    std::unique_ptr<LectorDeCambios>& lector = lectoresDeCambios_[caja];
    if (!lector) {
        lector = std::make_unique<LectorDeCambios>();
        lector->trabajo = new Trabajo(this);
    }
    // Only the newest text is kept: if B and then C arrive while A is being read, C overwrites B,
    // and just C is read when A ends.
    if (lector->trabajo->EnCurso()) {
        // The running reading's value is stale already: stop it, and read the newest text
        // when it has ended.
        lector->lectura = lectura;
        lector->entonces = std::move(entonces);
        lector->pendiente = true;
        lector->trabajo->Detener();
        return;
    }
    if (!ExpresionCostosa(lectura.texto)) {
        entonces(Entrega({lectura}, Evalua({lectura})).value(0));
        return;
    }
    lector->lectura = lectura;
    lector->entonces = std::move(entonces);
    LanzaLecturaDeCambio(caja);
}

void VentanaLeccion::LanzaLecturaDeCambio(QLineEdit* caja) {
    LectorDeCambios* l = lectoresDeCambios_[caja].get();
    l->pendiente = false;
    // A copy, because a newer text may overwrite l->lectura while the job runs; the completion
    // needs the text that was really read.
    const Lectura lectura = l->lectura;
    l->trabajo->Lanza<std::vector<ValorEvaluado>>(
        [lectura](const Trabajo::Encargo& e) { return Evalua({lectura}, &e); },
        [this, l, caja = QPointer<QLineEdit>(caja), lectura](std::vector<ValorEvaluado> r,
                                                             bool detenido) {
            if (!caja || cerrada_) return;
            if (l->pendiente) {
                // A newer text came meanwhile: it is read now, as if typed just now.
                const Lectura nueva = l->lectura;
                // The callback is moved out first, since LeeAlCambiar may store it back into the
                // same reader. Going through LeeAlCambiar lets a newer text that is cheap be
                // answered at once.
                LeeAlCambiar(caja, nueva, std::exchange(l->entonces, nullptr));
                return;
            }
            // The box may hold another text by now without a new reading having been asked for; a
            // value for the old text must not be delivered as the current one.
            if (detenido || r.empty() || caja->text() != lectura.texto) return;
            if (l->entonces) l->entonces(Entrega({lectura}, r).value(0));
        });
}

// Gives null for a name without a description. The description is copied before it is changed, so
// the lesson's own entry stays whole.
VentanaLeccion* CreaLeccionProvisional(const QString& nombre, QWidget* parent) {
    const DescripcionLeccion* d = DescripcionLeccionDe(nombre);
    if (!d) return nullptr;
    DescripcionLeccion provisional = *d;
    // Until the lesson's own window exists: its introduction only.
    if (provisional.disposicion == DescripcionLeccion::Disposicion::Pestanas) {
        provisional.pestanas = {QStringLiteral("Introducción")};
        provisional.claves = {QStringLiteral("intro")};
        // One tab only, so ConstruyePestanas puts the help in the first frame instead of the
        // second.
        if (nombre == QStringLiteral("FormCalc")) {
            provisional.pestanas = {QStringLiteral("Ayuda")};
            provisional.claves = {QStringLiteral("ayuda")};
        }
    } else {
        // Dialogs and single pages have no introduction viewer; turning them into a tabbed window
        // is what gets them one.
        provisional.disposicion = DescripcionLeccion::Disposicion::Pestanas;
        provisional.pestanas = {QStringLiteral("Introducción")};
        provisional.claves = {QStringLiteral("intro")};
    }
    return new VentanaLeccion(provisional, parent);
}
