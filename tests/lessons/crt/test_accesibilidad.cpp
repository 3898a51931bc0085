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

#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

// Each text button's letter is drawn underlined as a caption's mnemonic would be, is its key
// for a screen reader, and the caption itself stays as it was; Alt and a letter that no
// button has types nothing into the box that has the focus.
TEST(Accesibilidad, LasLetrasSeVenSeOyenYNoSeTeclean) {
    VentanaAccesible v([] { return new FormTCR; });
    auto* ventana = static_cast<VentanaLeccion*>(v.get());
    QCoreApplication::processEvents();
    for (const auto& [nombre, letra] : {std::pair{"cmdProblema1", 'P'}, {"cmdResolver1", 'R'}}) {
        auto* boton = ventana->findChild<QPushButton*>(QString::fromLatin1(nombre));
        const QString texto = boton->text();
        EXPECT_EQ(Accesibilidad::LetraAsignada(boton), QChar(letra).toLower()) << nombre;
        QAccessibleActionInterface* acciones =
            QAccessible::queryAccessibleInterface(boton)->actionInterface();
        ASSERT_NE(acciones, nullptr);
        EXPECT_EQ(acciones->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{QStringLiteral("Alt+%1").arg(letra)})
            << nombre;
        // Drawn as the same caption with its mnemonic marked, not as the bare caption.
        const auto dibujo = [&](QPushButton& b) {
            b.setFont(boton->font());
            b.resize(boton->size());
            QImage imagen(boton->size(), QImage::Format_ARGB32);
            b.render(&imagen);
            return imagen;
        };
        QPushButton marcado(QStringLiteral("&") + texto), llano(texto);
        const QImage dibujado = dibujo(*boton);
        EXPECT_EQ(dibujado, dibujo(marcado)) << nombre;
        EXPECT_NE(dibujado, dibujo(llano)) << nombre;
        EXPECT_EQ(boton->text(), texto);
    }
    auto* caja = ventana->findChild<QLineEdit*>(QStringLiteral("txtNumEcuaciones"));
    caja->setFocus();
    Teclea(ventana, {"End", "Alt+Q", "Alt+X", "=3"});
    EXPECT_EQ(caja->text(), QStringLiteral("23"));
}

#include "support/RecorridoTab.h"

// Tab walks every page in the declared reading order, stopping only on named controls.
TEST(Accesibilidad, TabRecorreCadaPaginaEnOrden) {
    VentanaAccesible v([] { return new FormTCR; });
    EXPECT_THAT(FaltasDeTabulacion(static_cast<VentanaLeccion*>(v.get())), testing::IsEmpty());
}
