#include "shell/FormPrincipal.h"
#include "shell/formAcercaDe.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormPrincipal(50); }, {{"FlexMenu", "Lecciones"}});
    CompruebaNombres([] { return new formAcercaDe(nullptr); });
}

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/AvisoAccesible.h"
#include "shell/VentanaLeccion.h"
#include "widgets/Animacion.h"

// A result label keeps its name and carries its text as the description, a verdict its word;
// each new one comes into view in the window's notice, which a reader speaks of its own accord
// (a clock's ticks do not). (Offscreen, Qt has no reader to tell: the events go out only
// under AT-SPI.)
TEST(Accesibilidad, ResultadosYVeredictosSeLeen) {
    QAccessible::setActive(true);
    QWidget pagina;
    auto* capa = new QVBoxLayout(&pagina);
    auto* resultado = new QLabel(&pagina);
    resultado->setObjectName(QStringLiteral("lblExtEuclides"));
    Accesibilidad::NombraResultado(resultado, QStringLiteral("Resultado"));
    auto* clip = new Animacion(&pagina);
    capa->addWidget(resultado);
    capa->addWidget(clip);
    pagina.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pagina));

    resultado->setText(QStringLiteral("(-4) · 1.605 + 11 · 585 = 15"));
    resultado->repaint();
    EXPECT_EQ(NombreAccesible(&pagina, QStringLiteral("lblExtEuclides")),
              QStringLiteral("Resultado"));
    EXPECT_EQ(resultado->accessibleDescription(), QStringLiteral("(-4) · 1.605 + 11 · 585 = 15"));
    const auto aviso = [&pagina]() -> QString {
        auto* a = pagina.findChild<AvisoAccesible*>();
        if (!a || !a->isVisible()) return QStringLiteral("<sin aviso>");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(a);
        EXPECT_EQ(iface->role(), QAccessible::Notification);
        return iface->text(QAccessible::Name);
    };
    EXPECT_EQ(aviso(), QStringLiteral("Resultado: (-4) · 1.605 + 11 · 585 = 15"));
    resultado->setText(QStringLiteral("1 · 1 + 0 · 5 = 1"));
    resultado->repaint();
    EXPECT_EQ(resultado->accessibleDescription(), QStringLiteral("1 · 1 + 0 · 5 = 1"));
    EXPECT_EQ(aviso(), QStringLiteral("Resultado: 1 · 1 + 0 · 5 = 1"));

    // A clock's new time is no news.
    auto* reloj = new QLabel(&pagina);
    Accesibilidad::NombraResultado(reloj, QStringLiteral("Tiempo de cálculo"), false);
    capa->addWidget(reloj);
    reloj->show();
    reloj->repaint();
    reloj->setText(QStringLiteral("00:00:01"));
    reloj->repaint();
    EXPECT_EQ(reloj->accessibleDescription(), QStringLiteral("00:00:01"));
    EXPECT_EQ(aviso(), QStringLiteral("Resultado: 1 · 1 + 0 · 5 = 1"));

    for (const bool acierto : {true, false}) {
        VentanaLeccion::ReproduceVeredicto(clip, acierto);
        EXPECT_EQ(clip->accessibleDescription(),
                  acierto ? QStringLiteral("Correcto") : QStringLiteral("Incorrecto"));
        EXPECT_EQ(aviso(), acierto ? QStringLiteral("Correcto") : QStringLiteral("Incorrecto"));
    }
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(clip)->text(QAccessible::Name).isEmpty());
}
