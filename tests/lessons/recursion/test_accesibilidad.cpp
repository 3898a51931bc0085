/*
 * Checks that two recursion windows can be worked without a mouse and read by name: controls carry
 * the expected names, Tab reaches them in order, keys alone run a calculation, and plotted points
 * contrast with the background. Windows come from factory lambdas. Tests that calculate wait with
 * EsperaFin before they read a result, because it may arrive after the key or click has been
 * handled.
 */
#include "lessons/recursion/FormRecursion2.h"
#include "lessons/recursion/FormRecursion3.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres(
        [] { return new FormRecursion2; },
        {{"txtMódulo", "Módulo"}, {"TxtPeriodo", "Periodo"}, {"FlexValores", "Tabla de valores"}});
    CompruebaNombres([] { return new FormRecursion3; }, {{"TxtX", "x"},
                                                         {"cmdAck", "Calcular Ack(x,y)"},
                                                         {"FlexAck", "Tabla de Ackermann"},
                                                         {"txtAck", "Calculando"},
                                                         {"lblTiempoAck", "Tiempo de cálculo"},
                                                         {"TxtInicial", "Iniciar en"},
                                                         {"FlexHail", "Sucesión de Hailstone"},
                                                         {"TxtCapFinal", "Resultado"}});
}

#include <QLineEdit>
#include <QPushButton>

#include "support/Esperas.h"
#include "support/Teclado.h"
#include "widgets/Rejilla.h"

// Ack(2,3) from the opening page: x, Tab, y, Enter.
TEST(Accesibilidad, AckermannSeUsaConElTeclado) {
    VentanaAccesible v([] { return new FormRecursion3; });
    Teclea(v.get(), {"Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("TxtX (QLineEdit)"));
    // Ctrl+A selects what the box holds, so the text after "=" replaces it instead of being
    // appended. Return in the y box starts the run without going to the button.
    Teclea(v.get(), {"Ctrl+A", "=2", "Tab", "Ctrl+A", "=3", "Return"});
    ASSERT_TRUE(EsperaFin(static_cast<VentanaLeccion*>(v.get())));
    // Ack(2,3) = 2·3 + 3 = 9. Its cell lies one past each argument: row y + 1 = 4, column x + 1 =
    // 3.
    EXPECT_EQ(v.get()->findChild<Rejilla*>(QStringLiteral("FlexAck"))->TextMatrix(4, 3),
              QStringLiteral("9"));
}

// The plot of a sequence with its period marked: every point stands out from the background.
TEST(Accesibilidad, LaGraficaDelPeriodoSeDistingue) {
    VentanaAccesible v([] { return new FormRecursion2; });
    Teclea(v.get(), {});
    // Spelling out std::pair in the first element fixes the list's type; the bare braces after it
    // convert to that type.
    for (const auto& [caja, texto] : {std::pair{"txtAlfa", "1"},
                                      {"TxtBeta", "1"},
                                      {"TxtF1", "1"},
                                      {"txtF2", "1"},
                                      {"txtMódulo", "10"}})
        v.get()->findChild<QLineEdit*>(QString::fromUtf8(caja))->setText(QString::fromUtf8(texto));
    v.get()->findChild<QPushButton*>(QStringLiteral("cmdFunción"))->click();
    ASSERT_TRUE(EsperaFin(static_cast<VentanaLeccion*>(v.get())));
    EXPECT_THAT(GraficosSinContraste(v.get()), testing::IsEmpty());
}

// Fibonacci modulo 10 by keyboard: the four values of the function, Space on its button, the
// next page, its modulus and Enter; its period is 60.
TEST(Accesibilidad, ElPeriodoSeCalculaConElTeclado) {
    VentanaAccesible v([] { return new FormRecursion2; });
    Teclea(v.get(), {"Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("txtAlfa (QLineEdit)"));
    Teclea(v.get(), {"Ctrl+A", "=1", "Tab", "Ctrl+A", "=1", "Tab", "Ctrl+A", "=1", "Tab", "Ctrl+A",
                     "=1", "Tab"});
    // Focus on the button proves that exactly four boxes come before it, so the four values went
    // where they were meant to go.
    EXPECT_EQ(Foco(), QStringLiteral("cmdFunción (QPushButton)"));
    // Space presses the focused button, Ctrl+Tab turns to the next page, and one Tab enters that
    // page at the modulus.
    Teclea(v.get(), {"Space", "Ctrl+Tab", "Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("txtMódulo (QLineEdit)"));
    Teclea(v.get(), {"Ctrl+A", "=10", "Return"});
    ASSERT_TRUE(EsperaFin(static_cast<VentanaLeccion*>(v.get())));
    EXPECT_EQ(v.get()->findChild<QLineEdit*>(QStringLiteral("TxtPeriodo"))->text(),
              QStringLiteral("60"));
}

#include "support/RecorridoTab.h"

// Tab walks every page in the declared reading order, stopping only on named controls.
TEST(Accesibilidad, TabRecorreCadaPaginaEnOrden) {
    VentanaAccesible v([] { return new FormRecursion2; });
    EXPECT_THAT(FaltasDeTabulacion(static_cast<VentanaLeccion*>(v.get())), testing::IsEmpty());
}
