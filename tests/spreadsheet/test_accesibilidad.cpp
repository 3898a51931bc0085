#include "spreadsheet/FormCalc.h"
#include "spreadsheet/FormZoom.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres(
        [] { return new FormCalc; },
        {{"FlexCalc", "Hoja de cálculo"}, {"txtPrecisión", "Precisión"}, {"wbIntro", "Ayuda"}});
}

#include <QAction>

// The zoom window, made later and kept above the others, is named too.
TEST(Accesibilidad, ElZoomTieneNombres) {
    VentanaAccesible v([] { return new FormCalc; });
    auto* hoja = static_cast<FormCalc*>(v.get());
    auto* zoom = hoja->findChild<QAction*>(QStringLiteral("Zoom"));
    ASSERT_NE(zoom, nullptr);
    zoom->trigger();
    ASSERT_NE(hoja->Zoom(), nullptr);
    EXPECT_THAT(ControlesSinNombre(hoja->Zoom()), testing::IsEmpty());
}
