/*
 * Opens the units window through the accessibility helpers and checks that it can be used from the
 * keyboard. One test pairs control names with accessible names, another types into the φ table and
 * reads the answer, and the last collects tab-order faults and expects none.
 */
#include "lessons/units/FormUnidades.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormUnidades; },
                     {{"FlexEulerFi", "Tabla de la función de Euler"},
                      {"FlexInversos", "Tabla de inversos"},
                      {"txtExponente", "Exponente"},
                      {"TxtA", "a ="}});
}

#include "support/Esperas.h"
#include "support/Teclado.h"
#include "widgets/Rejilla.h"

// φ(36) typed into the table of the Euler page.
TEST(Accesibilidad, LaFuncionDeEulerSeUsaConElTeclado) {
    VentanaAccesible v([] { return new FormUnidades; });
    Teclea(v.get(), {"Ctrl+Tab", "Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("FlexEulerFi (Rejilla)"));
    Teclea(v.get(), {"=36", "Return"});
    // The φ is still being worked out when the keystrokes have been handled, so the cell is read
    // only after this wait: 36·1/2·2/3 = 12.
    ASSERT_TRUE(EsperaFin(static_cast<VentanaLeccion*>(v.get())));
    EXPECT_EQ(v.get()->findChild<Rejilla*>(QStringLiteral("FlexEulerFi"))->TextMatrix(1, 1),
              QStringLiteral("12"));
}

#include "support/RecorridoTab.h"

// Tab walks every page in the declared reading order, stopping only on named controls.
TEST(Accesibilidad, TabRecorreCadaPaginaEnOrden) {
    VentanaAccesible v([] { return new FormUnidades; });
    EXPECT_THAT(FaltasDeTabulacion(static_cast<VentanaLeccion*>(v.get())), testing::IsEmpty());
}
