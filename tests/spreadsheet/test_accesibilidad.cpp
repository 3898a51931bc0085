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

#include "support/Esperas.h"
#include "support/Teclado.h"
#include "widgets/Rejilla.h"

// A cell typed by keyboard alone: past the tabs into the sheet, to A1, F2, the expression, Enter.
TEST(Accesibilidad, LaHojaSeUsaConElTeclado) {
    VentanaAccesible v([] { return new FormCalc; });
    auto* hoja = static_cast<FormCalc*>(v.get());
    // The toolbar's buttons come first, then the tabs, then the sheet.
    QStringList recorrido;
    for (int i = 0; i < 20 && Foco() != QStringLiteral("FlexCalc (Rejilla)"); ++i) {
        Teclea(hoja, {"Tab"});
        recorrido << Foco();
    }
    ASSERT_EQ(Foco(), QStringLiteral("FlexCalc (Rejilla)")) << recorrido.join(u' ').toStdString();
    EXPECT_TRUE(recorrido.contains(QStringLiteral("tsTema (QTabBar)")))
        << recorrido.join(u' ').toStdString();
    auto* rejilla = hoja->findChild<Rejilla*>(QStringLiteral("FlexCalc"));
    Teclea(hoja, {"Down"});
    ASSERT_EQ(rejilla->Row(), 1);
    ASSERT_EQ(rejilla->Col(), 1);
    Teclea(hoja, {"F2", "=2^10", "Return"});
    ASSERT_TRUE(EsperaFin(hoja));
    EXPECT_EQ(rejilla->TextMatrix(1, 1), QStringLiteral("1024"));
}

#include "support/RecorridoTab.h"

// Tab walks every page in the declared reading order, stopping only on named controls.
TEST(Accesibilidad, TabRecorreCadaPaginaEnOrden) {
    VentanaAccesible v([] { return new FormCalc; });
    EXPECT_THAT(FaltasDeTabulacion(static_cast<VentanaLeccion*>(v.get())), testing::IsEmpty());
}
