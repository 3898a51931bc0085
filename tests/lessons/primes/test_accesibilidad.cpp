#include "lessons/primes/FormPrimos.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormPrimos; }, {{"txtMaxPrimo", "Primos hasta"},
                                                     {"BtnCriba", "Realizar la criba"},
                                                     {"FlexPrimos", "Tabla de primos"},
                                                     {"FlexFactores", "Tabla de factores"},
                                                     {"LabelPrimo", "Resultado del test"},
                                                     {"txtN", "Número a factorizar"}});
}

#include <functional>

#include <QTimer>

#include "support/Esperas.h"
#include "support/Teclado.h"
#include "widgets/Rejilla.h"

// The sieve to 100 from the opening page: to its page, into its box, Enter.
TEST(Accesibilidad, LaCribaSeUsaConElTeclado) {
    VentanaAccesible v([] { return new FormPrimos; });
    Teclea(v.get(), {"Ctrl+Tab", "Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("txtMaxPrimo (QLineEdit)"));
    Teclea(v.get(), {"Ctrl+A", "=100", "Return"});
    ASSERT_TRUE(EsperaFin(static_cast<VentanaLeccion*>(v.get())));
    auto* criba = v.get()->findChild<Rejilla*>(QStringLiteral("FlexPrimos"));
    ASSERT_EQ(criba->Rows(), 7);
    EXPECT_EQ(criba->TextMatrix(0, 0), QStringLiteral("2"));
    EXPECT_EQ(criba->TextMatrix(6, 0), QStringLiteral("97"));
}

// Escape stops a long sieve as its button's second click does; the button's name follows its
// tooltip both ways.
TEST(Accesibilidad, EscapeDetieneLaCriba) {
    VentanaAccesible v([] { return new FormPrimos; });
    auto* ventana = static_cast<VentanaLeccion*>(v.get());
    Teclea(ventana, {"Ctrl+Tab", "Tab", "Ctrl+A", "=400000000"});
    QString nombreEnMarcha;
    // Once the run is under way: from inside its loop, or beside its job.
    std::function<void()> pulsaEscape = [&] {
        if (!ventana->Calculando()) {
            QTimer::singleShot(0, ventana, pulsaEscape);
            return;
        }
        nombreEnMarcha = NombreAccesible(ventana, QStringLiteral("BtnCriba"));
        Teclea(ventana, {"Escape"});
    };
    QTimer::singleShot(0, ventana, pulsaEscape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(EsperaA([&] { return !nombreEnMarcha.isEmpty(); }));
    ASSERT_TRUE(EsperaFin(ventana));
    EXPECT_EQ(nombreEnMarcha, QStringLiteral("Detener cálculo"));
    EXPECT_EQ(NombreAccesible(ventana, QStringLiteral("BtnCriba")),
              QStringLiteral("Realizar la criba"));
    EXPECT_LT(ventana->findChild<Rejilla*>(QStringLiteral("FlexPrimos"))->Rows(), 5000000);
}
