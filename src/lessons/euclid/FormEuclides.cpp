/*
 * Assembles the lesson window on Euclid's algorithm: three page widgets go into tab panels 2 to 4,
 * a switch goes into the status bar, and tab 1 is shown first. The pages must be created before
 * the status bar, because setting up the switch already writes the variant into the table page.
 * From then on a toggle of the button passes the variant to that page, which keeps it and answers
 * when the window is asked for it.
 */
#include "lessons/euclid/FormEuclides.h"

#include <QFrame>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "lessons/euclid/PaginaCuestiones.h"
#include "lessons/euclid/PaginaDiofantica.h"
#include "lessons/euclid/PaginaTabla.h"
#include "shell/ModGlobal.h"
#include "shell/RegistroLecciones.h"

namespace {

const QString kEstandar = QStringLiteral("Algoritmo estándard");
const QString kReducidos = QStringLiteral("Algoritmo de los restos reducidos");
const char* const kEtiqueta = "Tag";

// The pages read their boxes through the window.
template <class Pagina>
Pagina* ColocaEnFicha(VentanaLeccion& ventana, QFrame* ficha) {
    auto* capa = new QVBoxLayout(ficha);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* pagina = new Pagina(ventana, ficha);
    capa->addWidget(pagina);
    return pagina;
}

}  // namespace

static const bool registrada = RegistraVentana<FormEuclides>(QStringLiteral("FormEuclides"));

// The result of the description lookup is dereferenced at once, so a description under this name
// has to exist before a window is built.
FormEuclides::FormEuclides(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormEuclides")), parent) {
    CreaPaginas();
    CreaBarraEstado();
    MuestraFicha(1);
}

void FormEuclides::CreaPaginas() {
    tabla_ = ColocaEnFicha<PaginaTabla>(*this, PanelFicha(2));
    diofantica_ = ColocaEnFicha<PaginaDiofantica>(*this, PanelFicha(3));
    cuestiones_ = ColocaEnFicha<PaginaCuestiones>(*this, PanelFicha(4));
}

void FormEuclides::CreaBarraEstado() {
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // A switch that looks like the status bar's panel it replaces: checked is the variant of
    // the reduced remainders, its caption the variant in use.
    panelRr_ = new QToolButton(StatusBar);
    panelRr_->setObjectName(QStringLiteral("rr"));
    panelRr_->setCheckable(true);
    panelRr_->setAccessibleName(kReducidos);
    panelRr_->setToolTip(
        Texto(QStringLiteral("Decide si usa o no el método de los restos reducidos (%1)")
                  .arg(TeclaVariante().toString(QKeySequence::NativeText))));
    panelRr_->setCursor(Qt::PointingHandCursor);
    panelRr_->setFocusPolicy(Qt::TabFocus);
    panelRr_->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid palette(mid); padding: 1px 6px; } "
                       "QToolButton:focus { border: 1px solid palette(highlight); }"));
    connect(panelRr_, &QToolButton::toggled, this, &FormEuclides::AplicaVariante);
    // A new button is already unchecked and emits no toggled signal, so this direct call gives it
    // its first caption and key and sets the table to the standard variant.
    AplicaVariante(false);
    StatusBar->addWidget(panelRr_);
    if (auto* capa = qobject_cast<QVBoxLayout*>(layout())) capa->addWidget(StatusBar);
    // After each page's own controls.
    DeclaraMarco({tsTema}, {panelRr_});
}

bool FormEuclides::RestosReducidos() const {
    return tabla_->RestosReducidos();
}

void FormEuclides::CambiaVariante() {
    // Goes through the button so that its checked state, its caption and the table's variant
    // change together by way of the toggled signal.
    panelRr_->toggle();
}

void FormEuclides::AplicaVariante(bool reducidos) {
    panelRr_->setProperty(kEtiqueta, reducidos ? QStringLiteral("1") : QString());
    panelRr_->setText(reducidos ? kReducidos : kEstandar);
    // A new caption takes the button's key away.
    panelRr_->setShortcut(TeclaVariante());
    tabla_->setRestosReducidos(reducidos);
}

void FormEuclides::showEvent(QShowEvent* evento) {
    VentanaLeccion::showEvent(evento);
    // Show events come again whenever the window is hidden and shown; the flag keeps a size chosen
    // later by the user from being overridden.
    if (maximizada_) return;
    maximizada_ = true;
    // The lesson opens maximized inside the main window's work area.
    QTimer::singleShot(0, this, [this] {
        // Runs once control is back in the event loop, after this show event. Outside an MDI area
        // the cast gives null and the window keeps its size.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
    });
}
