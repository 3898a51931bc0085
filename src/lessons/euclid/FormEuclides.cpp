#include "lessons/euclid/FormEuclides.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "lessons/euclid/PaginaCuestiones.h"
#include "lessons/euclid/PaginaDiofantica.h"
#include "lessons/euclid/PaginaTabla.h"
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
    panelRr_ = new QLabel(kEstandar, StatusBar);
    panelRr_->setObjectName(QStringLiteral("rr"));
    panelRr_->setToolTip(QStringLiteral("Decide si usa o no el método de los restos reducidos"));
    panelRr_->setProperty(kEtiqueta, QString());
    panelRr_->setCursor(Qt::PointingHandCursor);
    panelRr_->setFrameShape(QFrame::StyledPanel);
    panelRr_->setContentsMargins(6, 0, 6, 0);
    panelRr_->installEventFilter(this);
    StatusBar->addWidget(panelRr_);
    if (auto* capa = qobject_cast<QVBoxLayout*>(layout())) capa->addWidget(StatusBar);
}

bool FormEuclides::RestosReducidos() const {
    return tabla_->RestosReducidos();
}

void FormEuclides::CambiaVariante() {
    const bool reducidos = panelRr_->property(kEtiqueta).toString().isEmpty();
    panelRr_->setProperty(kEtiqueta, reducidos ? QStringLiteral("1") : QString());
    panelRr_->setText(reducidos ? kReducidos : kEstandar);
    tabla_->setRestosReducidos(reducidos);
}

bool FormEuclides::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == panelRr_ && evento->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        CambiaVariante();
        return true;
    }
    return VentanaLeccion::eventFilter(objeto, evento);
}

void FormEuclides::showEvent(QShowEvent* evento) {
    VentanaLeccion::showEvent(evento);
    if (maximizada_) return;
    maximizada_ = true;
    // The lesson opens maximized inside the main window's work area.
    QTimer::singleShot(0, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
    });
}
