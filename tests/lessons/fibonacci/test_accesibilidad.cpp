#include "lessons/fibonacci/FormFibonacci.h"
#include "lessons/fibonacci/FormRecursion1.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormFibonacci; }, {{"FlexValores", "Tabla de valores"},
                                                        {"txtCoeficiente", "α ="},
                                                        {"BtnExp", "Calcular la exponencial"}});
    CompruebaNombres(
        [] { return new FormRecursion1; },
        {{"TxtN", "n ="}, {"BtnFibR", "Calcular FibR"}, {"lblZoomX", "Zoom del eje X"}});
}

#include "support/Teclado.h"
#include "widgets/Animacion.h"

// The exponential that fits, by keyboard: to the plot's page, α, β, the button with Space; the
// clip's verdict reads "Correcto", and a miss "Incorrecto".
TEST(Accesibilidad, ElVeredictoDeFibonacciSeLee) {
    VentanaAccesible v([] { return new FormFibonacci; });
    Teclea(v.get(), {"Ctrl+Tab", "Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("txtCoeficiente (QLineEdit)"));
    Teclea(v.get(), {"Ctrl+A", "=0,4472", "Tab", "Ctrl+A", "=0,4812", "Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("BtnExp (QPushButton)"));
    Teclea(v.get(), {"Space"});
    auto* clip = v.get()->findChild<Animacion*>(QStringLiteral("ccrpAnimation"));
    EXPECT_EQ(clip->accessibleDescription(), QStringLiteral("Correcto"));
    Teclea(v.get(), {"Shift+Tab", "Ctrl+A", "=0,5", "Tab", "Space"});
    EXPECT_EQ(clip->accessibleDescription(), QStringLiteral("Incorrecto"));
}

#include "support/RecorridoTab.h"

// Tab walks every page in the declared reading order, stopping only on named controls.
TEST(Accesibilidad, TabRecorreCadaPaginaEnOrden) {
    for (const auto& fabrica : {std::function<QWidget*()>([] { return new FormFibonacci; }),
                                std::function<QWidget*()>([] { return new FormRecursion1; })}) {
        VentanaAccesible v(fabrica);
        EXPECT_THAT(FaltasDeTabulacion(static_cast<VentanaLeccion*>(v.get())), testing::IsEmpty());
    }
}
