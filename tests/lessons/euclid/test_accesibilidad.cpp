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

#include <QToolButton>

#include "lessons/euclid/FormEuclides.h"
#include "support/Esperas.h"

// The variant switch is a checkable button: Tab reaches it after the page, Space or its key
// turn it, and a screen reader hears one name with the state on or off.
TEST(Accesibilidad, LaVarianteSeCambiaConElTeclado) {
    VentanaAccesible v([] { return new FormEuclides; });
    auto* ventana = static_cast<FormEuclides*>(v.get());
    auto* variante = ventana->findChild<QToolButton*>(QStringLiteral("rr"));
    ASSERT_NE(variante, nullptr);
    EXPECT_TRUE(variante->isCheckable());
    const QString tecla = FormEuclides::TeclaVariante().toString(QKeySequence::NativeText);
    EXPECT_TRUE(variante->toolTip().endsWith(QStringLiteral("(%1)").arg(tecla)));
    EXPECT_EQ(variante->shortcut(), FormEuclides::TeclaVariante());

    Teclea(ventana, {"Ctrl+Tab", "Tab", "Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("rr (QToolButton)"));
    Teclea(ventana, {"Space"});
    EXPECT_TRUE(ventana->RestosReducidos());
    EXPECT_EQ(variante->text(), QStringLiteral("Algoritmo de los restos reducidos"));
    Teclea(ventana, {"Shift+Tab", tecla});
    ASSERT_TRUE(EsperaA([&] { return !ventana->RestosReducidos(); }));
    EXPECT_EQ(variante->text(), QStringLiteral("Algoritmo estándard"));
    EXPECT_EQ(variante->shortcut(), FormEuclides::TeclaVariante());
    EXPECT_EQ(NombreAccesible(ventana, QStringLiteral("rr")),
              QStringLiteral("Algoritmo de los restos reducidos"));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(variante)->state().checked);
}
