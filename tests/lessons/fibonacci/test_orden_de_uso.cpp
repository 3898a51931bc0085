// The two Fibonacci windows side by side, used in any order: each keeps the plot it would have
// alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "lessons/fibonacci/FormFibonacci.h"
#include "lessons/fibonacci/FormRecursion1.h"
#include "shell/clsSesion.h"
#include "support/Esperas.h"

namespace {

using Serie = PlanoFibonacci::Serie;

enum class Ventana { Fibonacci, Recursion };
enum class Accion { Abre, Corre, Exponencial, Zoom };
// One action on one window. The datum is the n for Corre and the zoom for Zoom; Abre and
// Exponencial ignore it.
struct Paso {
    Ventana ventana;
    Accion accion;
    const char* dato = "";
};

void Escribe(QWidget& v, const char* caja, const char* texto) {
    v.findChild<QLineEdit*>(QString::fromUtf8(caja))->setText(QString::fromUtf8(texto));
}
void Pulsa(QWidget& v, const char* boton) {
    v.findChild<QPushButton*>(QString::fromUtf8(boton))->click();
}

// The windows a sequence of steps opens, each shown at the same size.
struct Ventanas {
    // Null until a step opens the window, so in each sequence Abre has to come before any other
    // action on the same one.
    std::unique_ptr<FormFibonacci> fibonacci;
    std::unique_ptr<FormRecursion1> recursion;

    // Carries out one step through the controls, as a user would, and returns when its work is
    // delivered. Opening returns early, having no job to wait for.
    void Da(const Paso& paso) {
        if (paso.accion == Accion::Abre) {
            if (paso.ventana == Ventana::Fibonacci)
                Muestra(fibonacci = std::make_unique<FormFibonacci>());
            else
                Muestra(recursion = std::make_unique<FormRecursion1>());
            return;
        }
        // Both arms are cast to the common base because the conditional needs a single type.
        VentanaLeccion& v = paso.ventana == Ventana::Fibonacci
                                ? static_cast<VentanaLeccion&>(*fibonacci)
                                : static_cast<VentanaLeccion&>(*recursion);
        // Corre uses controls of the recursion window and Zoom those of the Fibonacci window, so a
        // step must pair each with its own; Exponencial serves both.
        switch (paso.accion) {
            case Accion::Corre:
                Escribe(v, "TxtN", paso.dato);
                Pulsa(v, "BtnFibR");
                break;
            case Accion::Exponencial:
                Escribe(v, "txtCoeficiente", "0,4472");
                Escribe(v, "txtExponente", "0,4812");
                Pulsa(v, "BtnExp");
                break;
            case Accion::Zoom:
                Escribe(v, "TxtZoomX", paso.dato);
                Pulsa(v, "BtnZoom");
                break;
            // Already dealt with above; named here so that the switch covers every Accion.
            case Accion::Abre:
                break;
        }
        // FibR runs as a job: the next step comes after its delivery.
        EXPECT_TRUE(EsperaFin(&v));
    }
    template <class V>
    static void Muestra(const std::unique_ptr<V>& v) {
        // Positions are compared in pixels, so windows of different sizes could never match.
        v->resize(1280, 860);
        v->show();
    }
};

// Where every point of both series stands on the screen, read from the canvas's own items.
std::vector<QPointF> Pixeles(PlanoFibonacci& plano) {
    // 92 centres, the 46 of Fib and then the 46 of Exp: "punto 50" in a failure is the fifth of
    // Exp. Parked points are included, so a point parked in one window and drawn in the other also
    // shows up.
    std::vector<QPointF> centros;
    for (Serie serie : {Serie::Fib, Serie::Exp})
        for (int i = 1; i <= 46; ++i)
            centros.push_back(plano.PicFibonacci()->APixeles(plano.Caja(serie, i).center()));
    return centros;
}

// A hundredth of a pixel allows for rounding in the conversion. The scale is compared apart and
// exactly.
void MismosPixeles(PlanoFibonacci& juntos, PlanoFibonacci& sola, const char* caso) {
    const std::vector<QPointF> a = Pixeles(juntos);
    const std::vector<QPointF> b = Pixeles(sola);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x(), b[i].x(), 0.01) << caso << ", punto " << i;
        EXPECT_NEAR(a[i].y(), b[i].y(), 0.01) << caso << ", punto " << i;
    }
    EXPECT_EQ(juntos.EscalaY(), sola.EscalaY()) << caso;
}

TEST(OrdenDeUso, CadaVentanaTieneElGraficoQueTendriaSola) {
    InitBigNum(100);
    QTemporaryDir carpeta;
    Sesion().setCarpeta(carpeta.path());
    GrabadorDialogos dialogos;
    constexpr auto F = Ventana::Fibonacci;
    constexpr auto R = Ventana::Recursion;
    struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
    };
    // Each case opens both windows and mixes their actions, so that a change in one falls between
    // two actions of the other. Both must be opened, as the comparison reads the two plots.
    const Caso casos[] = {
        {"Fibonacci, FibR(25) y vuelta al zoom",
         {{F, Accion::Abre},
          {R, Accion::Abre},
          {R, Accion::Corre, "25"},
          {F, Accion::Zoom, "1836311903/46"}}},
        {"FibR(20), Fibonacci se abre, exponencial de la recursión",
         {{R, Accion::Abre},
          {R, Accion::Corre, "20"},
          {F, Accion::Abre},
          {R, Accion::Exponencial}}},
        {"ida y vuelta",
         {{F, Accion::Abre},
          {R, Accion::Abre},
          {F, Accion::Exponencial},
          {R, Accion::Corre, "10"},
          {F, Accion::Zoom, "2"},
          {R, Accion::Exponencial},
          {F, Accion::Exponencial},
          {R, Accion::Corre, "12"}}},
    };
    for (const Caso& caso : casos) {
        Ventanas juntas, fibonacciSola, recursionSola;
        // Each step goes to the shared set and to the set of its own window. In the first case the
        // shared set gets four steps, fibonacciSola gets Abre and Zoom, and recursionSola gets
        // Abre and Corre with 25; the order within a window stays the same.
        for (const Paso& paso : caso.pasos) {
            juntas.Da(paso);
            (paso.ventana == F ? fibonacciSola : recursionSola).Da(paso);
        }
        MismosPixeles(juntas.fibonacci->Plano(), fibonacciSola.fibonacci->Plano(), caso.nombre);
        MismosPixeles(juntas.recursion->Plano(), recursionSola.recursion->Plano(), caso.nombre);
    }
    // After FibR(25) the Fibonacci points still stand inside their plot, all 46 of them.
    Ventanas juntas;
    // A new pair of windows repeats the first case, now to check absolute positions and not just
    // agreement with a lone window.
    for (const Paso& paso : casos[0].pasos) juntas.Da(paso);
    // y grows downwards and EjeYY2 is the top of the plot. On the scale of F(25) = 75025, F(46) =
    // 1836311903 would stand far above it.
    for (int n = 1; n <= 46; ++n)
        EXPECT_GE(juntas.fibonacci->Plano().Caja(Serie::Fib, n).center().y(),
                  PlanoFibonacci::EjeYY2 - 0.01)
            << n;
    Sesion().setCarpeta(QString());
}

}  // namespace
