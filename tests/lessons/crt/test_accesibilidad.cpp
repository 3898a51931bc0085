#include "lessons/crt/FormTCR.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormTCR; }, {{"FlexTCR", "Sistema de congruencias"},
                                                  {"txtNumEcuaciones", "Nº de ecuaciones ="},
                                                  {"cmdSol1", "Comprobar"},
                                                  {"txtSol1", "n ="}});
}

#include <QPlainTextEdit>

#include "support/Esperas.h"
#include "support/Teclado.h"
#include "widgets/Rejilla.h"

// Alt and the first free letter of a caption press its button: Alt+P proposes a system, Alt+R
// solves it.
TEST(Accesibilidad, AltYUnaLetraPulsanLosBotonesDeTexto) {
    VentanaAccesible v([] { return new FormTCR; });
    auto* ventana = static_cast<VentanaLeccion*>(v.get());
    auto* tabla = ventana->findChild<Rejilla*>(QStringLiteral("FlexTCR"));
    Teclea(ventana, {"Alt+P"});
    ASSERT_TRUE(EsperaFin(ventana));
    EXPECT_FALSE(tabla->TextMatrix(1, 0).isEmpty());
    EXPECT_FALSE(tabla->TextMatrix(2, 0).isEmpty());
    Teclea(ventana, {"Alt+R"});
    ASSERT_TRUE(EsperaFin(ventana));
    EXPECT_FALSE(
        ventana->findChild<QPlainTextEdit*>(QStringLiteral("txtSol1"))->toPlainText().isEmpty());
}

#include "support/RecorridoTab.h"

// Tab walks every page in the declared reading order, stopping only on named controls.
TEST(Accesibilidad, TabRecorreCadaPaginaEnOrden) {
    VentanaAccesible v([] { return new FormTCR; });
    EXPECT_THAT(FaltasDeTabulacion(static_cast<VentanaLeccion*>(v.get())), testing::IsEmpty());
}
