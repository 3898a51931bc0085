/*
 * Takes both Fibonacci windows through their long calculations and checks that an action cut short
 * leaves no result behind. Each row given to CompruebaAccionesLargas holds a title, two steps that
 * write different texts in the same box, two presses of the same button and a last check. The
 * checks come from EnReposo, which looks at the controls, and from lambdas that look at the
 * window's values; Y joins both kinds where a row wants both.
 */
#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <vector>

#include <QAbstractButton>
#include <QLineEdit>

#include "lessons/fibonacci/FormFibonacci.h"
#include "lessons/fibonacci/FormRecursion1.h"

namespace {

// The button shows its start look again and the boxes take input again.
Paso EnReposo(const char* boton, const char* consejo, std::vector<const char*> cajas) {
    // Captured by value because the step runs after EnReposo has returned: the vector is copied
    // into the closure, and the bare pointers last because the callers pass string literals.
    return [=](VentanaLeccion* v) {
        auto* b = v->findChild<QAbstractButton*>(QString::fromUtf8(boton));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(consejo));
        EXPECT_TRUE(b->isEnabled());
        for (const char* caja : cajas)
            EXPECT_TRUE(v->findChild<QLineEdit*>(QString::fromUtf8(caja))->isEnabled()) << caja;
    };
}

TEST(AccionesLargasFibR, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    const Paso enReposo = EnReposo("BtnFibR", "Calcular FibR", {"TxtN", "txtCoeficiente"});
    // Cuentas() is null in a window where no run has delivered. The FibR(40) row goes without this
    // check, since a stopped run still delivers the counts it had reached.
    const auto sinEjecutar = [](VentanaLeccion* v) {
        EXPECT_EQ(static_cast<FormRecursion1*>(v)->Cuentas(), nullptr);
    };
    const auto sinExponencial = [](VentanaLeccion* v) {
        EXPECT_EQ(static_cast<FormRecursion1*>(v)->Expo(1), 0);
        EXPECT_EQ(v->findChild<QAbstractButton*>(QStringLiteral("BtnExp"))->text(),
                  QStringLiteral("Calcular la exponencial"));
    };
    // The last row writes in TxtN but presses BtnExp: the exponential needs n as well as α and β,
    // so a slow n can hold it up too.
    CompruebaAccionesLargas(
        [] { return new FormRecursion1; },
        {
            {"FibR(40)", Escribe("TxtN", "40"), Escribe("TxtN", "5"), Pulsa("BtnFibR"),
             Pulsa("BtnFibR"), enReposo},
            {"n = Fi(…)", Escribe("TxtN", kFiLargo), Escribe("TxtN", kFiCorto), Pulsa("BtnFibR"),
             Pulsa("BtnFibR"), Y({enReposo, sinEjecutar})},
            {"α = Fi(…)", Escribe("txtCoeficiente", kFiLargo), Escribe("txtCoeficiente", kFiCorto),
             Pulsa("BtnExp"), Pulsa("BtnExp"), Y({enReposo, sinExponencial})},
            {"β = Fi(…)", Escribe("txtExponente", kFiLargo), Escribe("txtExponente", kFiCorto),
             Pulsa("BtnExp"), Pulsa("BtnExp"), sinExponencial},
            {"n = Fi(…) para la exponencial", Escribe("TxtN", kFiLargo), Escribe("TxtN", kFiCorto),
             Pulsa("BtnExp"), Pulsa("BtnExp"), sinExponencial},
        });
}

TEST(AccionesLargasFibonacci, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    // 0, 0 and 1 are the values the window starts with. All three are checked whichever box was
    // slow, so a press that applied just one of its values would show.
    const auto nadaAplicado = [](VentanaLeccion* v) {
        auto* f = static_cast<FormFibonacci*>(v);
        EXPECT_EQ(f->Coeficiente(), 0);
        EXPECT_EQ(f->Exponente(), 0);
        EXPECT_EQ(f->ZoomX(), 1);
    };
    const Paso expEnReposo = EnReposo("BtnExp", "Calcular la exponencial",
                                      {"txtCoeficiente", "txtExponente", "TxtZoomX"});
    const Paso zoomEnReposo = EnReposo("BtnZoom", "Aplicar el zoom", {"TxtZoomX"});
    CompruebaAccionesLargas(
        [] { return new FormFibonacci; },
        {
            {"α = Fi(…)", Escribe("txtCoeficiente", kFiLargo), Escribe("txtCoeficiente", kFiCorto),
             Pulsa("BtnExp"), Pulsa("BtnExp"), Y({expEnReposo, nadaAplicado})},
            {"β = Fi(…)", Escribe("txtExponente", kFiLargo), Escribe("txtExponente", kFiCorto),
             Pulsa("BtnExp"), Pulsa("BtnExp"), Y({expEnReposo, nadaAplicado})},
            {"zoom = Fi(…)", Escribe("TxtZoomX", kFiLargo), Escribe("TxtZoomX", kFiCorto),
             Pulsa("BtnZoom"), Pulsa("BtnZoom"), Y({zoomEnReposo, nadaAplicado})},
            {"α = Fi(…) para el zoom", Escribe("txtCoeficiente", kFiLargo),
             Escribe("txtCoeficiente", kFiCorto), Pulsa("BtnZoom"), Pulsa("BtnZoom"),
             Y({zoomEnReposo, nadaAplicado})},
        });
}

}  // namespace
