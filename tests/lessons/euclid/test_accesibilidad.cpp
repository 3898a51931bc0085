#include "lessons/euclid/FormEuclides.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormEuclides; },
                     {{"FlexEuclides", "Tabla del algoritmo de Euclides"},
                      {"lblExtEuclides", "Resultado"},
                      {"txtNº(0)", "a ="},
                      {"lblSoluciones", "Veredicto de la solución"}});
}

#include <QLabel>

#include "support/Teclado.h"
#include "widgets/Rejilla.h"

// From the opening page to the step table and its identity for 1605 and 585, by keyboard.
TEST(Accesibilidad, LaTablaDeEuclidesSeUsaConElTeclado) {
    VentanaAccesible v([] { return new FormEuclides; });
    Teclea(v.get(), {"Ctrl+Tab", "Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("FlexEuclides (Rejilla)"));
    Teclea(v.get(), {"=1605", "Return", "Right", "=585", "Return"});
    EXPECT_EQ(v.get()->findChild<QLabel*>(QStringLiteral("lblExtEuclides"))->text(),
              QStringLiteral("(-4) · 1.605 + 11 · 585 = 15"))
        << Foco().toStdString();
}

#include "support/RecorridoTab.h"

// Tab walks every page in the declared reading order, stopping only on named controls.
TEST(Accesibilidad, TabRecorreCadaPaginaEnOrden) {
    VentanaAccesible v([] { return new FormEuclides; });
    EXPECT_THAT(FaltasDeTabulacion(static_cast<VentanaLeccion*>(v.get())), testing::IsEmpty());
}
