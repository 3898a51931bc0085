/*
 * Assembles the prime-number lesson: the constructor fills frames 2 to 5 of the window with one
 * page each through ColocaEnFicha, then shows the first frame and adds a TablaPi to the
 * introduction when there is one. The pages do their own work; the window keeps only the questions
 * page, to pass on its target length.
 */
#include "lessons/primes/FormPrimos.h"

#include <QFrame>
#include <QVBoxLayout>

#include "lessons/primes/PaginaCriba.h"
#include "lessons/primes/PaginaCuestionesPrimos.h"
#include "lessons/primes/PaginaFactorizacion.h"
#include "lessons/primes/PaginaTestPrimos.h"
#include "lessons/primes/TablaPi.h"
#include "shell/RegistroLecciones.h"

static const bool registrada = RegistraVentana<FormPrimos>(QStringLiteral("FormPrimos"));

namespace {

// A page fills its frame; it reads its boxes through the window.
template <class Pagina>
Pagina* ColocaEnFicha(VentanaLeccion& ventana, QFrame* ficha) {
    auto* capa = new QVBoxLayout(ficha);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* pagina = new Pagina(ventana, ficha);
    // addWidget makes the frame the page's parent, so the frame deletes it.
    capa->addWidget(pagina);
    return pagina;
}

}  // namespace

FormPrimos::FormPrimos(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormPrimos")), parent) {
    ColocaEnFicha<PaginaCriba>(*this, PanelFicha(2));
    ColocaEnFicha<PaginaTestPrimos>(*this, PanelFicha(3));
    ColocaEnFicha<PaginaFactorizacion>(*this, PanelFicha(4));
    cuestiones_ = ColocaEnFicha<PaginaCuestionesPrimos>(*this, PanelFicha(5));
    MuestraFicha(1);
    if (wbIntro) new TablaPi(wbIntro, PanelFicha(1));
}

FormPrimos::~FormPrimos() = default;

int FormPrimos::LongitudObjetivo() const {
    return cuestiones_->LongitudObjetivo();
}
