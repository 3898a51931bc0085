/*
 * Tests how a lesson window turns the text of a box into a value, and how the background job
 * behind it ends. VentanaDePrueba sends a click through AtiendeLectura and then Lee, and gathers
 * in valores what gets delivered. Cheap text is delivered before the call returns; text with Fi
 * runs as a job, so those tests wait with a limit and then look at values, controls and focus.
 * Later tests run Trabajo directly to check its stop, focus and failure handling. Several end with
 * EsperaHilos, so that no worker thread outlives its test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include <QApplication>
#include <QTest>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "shell/Lecciones.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"
#include "support/AccionesLargas.h"
#include "support/Esperas.h"

namespace {

// A one-page lesson window with a box, the button that reads it and one more input.
class VentanaDePrueba : public VentanaLeccion {
public:
    // The name has to be one that DescripcionLeccionDe knows, because the result is dereferenced
    // at once. The base constructor must already have made paginaUnica_, which becomes the parent
    // of the three controls.
    VentanaDePrueba() : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormTCR"))) {
        auto* capa = new QVBoxLayout(paginaUnica_);
        // Qt takes the order of creation as the tab order, and the focus test relies on it: with
        // caja turned off, the focus goes on to boton.
        caja = new QLineEdit(paginaUnica_);
        boton = new QPushButton(QStringLiteral("Calcular"), paginaUnica_);
        otra = new QLineEdit(paginaUnica_);
        for (QWidget* w : {static_cast<QWidget*>(caja), static_cast<QWidget*>(boton),
                           static_cast<QWidget*>(otra)})
            capa->addWidget(w);
    }
    QWidget* Pagina() const { return paginaUnica_; }
    // As a click handler reads its box.
    void Pulsa(const Lectura& lectura) {
        // While a reading runs, a click on its button is used up here as the stop and must not
        // start a second reading.
        if (AtiendeLectura(boton)) return;
        Lee(lectura, [this](const QString& v) { valores << v; }, {Pagina(), boton});
    }

    QLineEdit* caja;
    QPushButton* boton;
    QLineEdit* otra;
    QStringList valores;
};

class Lectura : public testing::Test {
protected:
    EntornoDeCalculo entorno;
    GrabadorDialogos dialogos;
};

TEST_F(Lectura, SinFuncionCostosaSeEntregaAntesDeVolver) {
    VentanaDePrueba v;
    struct Caso {
        const char* texto;
        std::optional<double> cota;
        const char* valor;
        bool aviso;
    };
    // 2^10 mod 1000 is 1024 mod 1000, so 24. Blank text still delivers once, as an empty string.
    // 1/0 gives "Error" without a box, while 101 over the bound 100 gives "Error" with one; 100
    // itself passes, so the bound is inclusive.
    for (const Caso& c :
         {Caso{"2^10 mod 1000", std::nullopt, "24", false}, Caso{"   ", std::nullopt, "", false},
          Caso{"1/0", std::nullopt, "Error", false}, Caso{"101", 100.0, "Error", true},
          Caso{"100", 100.0, "100", false}}) {
        SCOPED_TRACE(c.texto);
        v.valores.clear();
        dialogos.mensajes.clear();
        v.Pulsa({QString::fromUtf8(c.texto), c.cota});
        // No events are processed between the click and this check, so a value that came later
        // would fail here. The assertion also protects the index below.
        ASSERT_EQ(v.valores.size(), 1);
        EXPECT_EQ(v.valores[0], QString::fromUtf8(c.valor));
        EXPECT_FALSE(v.Calculando());
        ASSERT_EQ(dialogos.mensajes.size(), c.aviso ? 1u : 0u);
        if (c.aviso) {
            EXPECT_EQ(dialogos.mensajes[0].texto,
                      QStringLiteral("El mayor número permitido es 100"));
        }
    }
}

TEST_F(Lectura, ConFiEsUnTrabajoQueSuBotonDetiene) {
    VentanaDePrueba v;
    v.show();
    v.Pulsa({kFiLargo});
    EXPECT_TRUE(v.valores.isEmpty());
    EXPECT_TRUE(v.Leyendo());
    // The page's inputs are off but the button, which is the reading's stop meanwhile.
    EXPECT_FALSE(v.caja->isEnabled());
    EXPECT_FALSE(v.otra->isEnabled());
    EXPECT_TRUE(v.boton->isEnabled());
    EXPECT_EQ(v.boton->text(), QStringLiteral("Detener"));
    v.Pulsa({kFiLargo});
    v.Pulsa({kFiLargo});  // a stop is a state: the second click does nothing
    // The delivery would come through the event loop, so valores can be judged only after the
    // wait.
    ASSERT_TRUE(EsperaFin(&v, 20000));
    EXPECT_TRUE(v.valores.isEmpty()) << "a stopped reading delivered";
    EXPECT_TRUE(v.caja->isEnabled());
    EXPECT_TRUE(v.otra->isEnabled());
    EXPECT_EQ(v.boton->text(), QStringLiteral("Calcular"));
    // The same path delivers what it read, with its bound.
    v.Pulsa({kFiCorto});
    ASSERT_TRUE(EsperaFin(&v, 20000));
    // 101 is prime, so Fi(101) is 100, over the bound 10: the value becomes "Error" and the one
    // message box of this test appears.
    v.Pulsa({QStringLiteral("Fi(101)"), 10.0});
    ASSERT_TRUE(EsperaFin(&v, 20000));
    EXPECT_EQ(v.valores, (QStringList{QStringLiteral("6"), QStringLiteral("Error")}));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("El mayor número permitido es 10"));
    EXPECT_TRUE(EsperaHilos(20000));
}

// A job that turns off the control with the focus gives it back when it ends, so that the
// keyboard is not left outside the window; unless the student has put it elsewhere meanwhile.
TEST_F(Lectura, ElFocoVuelveAlControlQueSeApago) {
    VentanaDePrueba v;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    // Declared after its parent v, so it is destroyed first; in the other order v would delete an
    // object that lives on the stack.
    Trabajo trabajo(&v);
    const auto lanza = [&](const QList<QWidget*>& apagar) {
        return trabajo.Lanza<int>(
            [](const Trabajo::Encargo& e) {
                while (!e.Parado()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return 0;
            },
            [](int, bool) {}, apagar);
    };
    v.caja->setFocus();
    ASSERT_TRUE(lanza({v.caja, v.boton, v.otra}));
    EXPECT_NE(QApplication::focusWidget(), v.caja);
    trabajo.Detener();
    ASSERT_TRUE(EsperaA([&] { return !trabajo.EnCurso(); }));
    EXPECT_EQ(QApplication::focusWidget(), v.caja);

    // With caja alone turned off, Qt moves the focus to boton. Moving it on to otra stands for the
    // student's choice, which the end of the job must respect.
    ASSERT_TRUE(lanza({v.caja}));
    EXPECT_EQ(QApplication::focusWidget(), v.boton);
    v.otra->setFocus();
    trabajo.Detener();
    ASSERT_TRUE(EsperaA([&] { return !trabajo.EnCurso(); }));
    EXPECT_EQ(QApplication::focusWidget(), v.otra);
}

TEST_F(Lectura, AlCambiarSoloSeEntregaElTextoMasNuevo) {
    VentanaDePrueba v;
    QStringList entregados;
    auto cambia = [&](const QString& texto) {
        v.caja->setText(texto);
        v.LeeAlCambiar(v.caja, {texto}, [&](const QString& valor) { entregados << valor; });
    };
    // Three texts follow one another without waiting. Fi(13) would give 12, but only the last,
    // Fi(11) = 10, may arrive.
    cambia(kFiLargo);
    EXPECT_TRUE(v.Leyendo());
    EXPECT_TRUE(v.caja->isEnabled()) << "a change reading turned its box off";
    cambia(QStringLiteral("Fi(13)"));
    cambia(QStringLiteral("Fi(11)"));
    ASSERT_TRUE(EsperaA([&] { return !v.Leyendo(); }, 20000));
    EXPECT_EQ(entregados, QStringList{QStringLiteral("10")});
    // A value whose text has changed meanwhile is not delivered; a cheap text is at once.
    entregados.clear();
    // Fi(7) would give 6, but the box says "otro" by the time it ends, so it is dropped. 7*3 needs
    // no job, and its 21 is checked without a wait.
    cambia(QStringLiteral("Fi(7)"));
    v.caja->setText(QStringLiteral("otro"));
    ASSERT_TRUE(EsperaA([&] { return !v.Leyendo(); }, 20000));
    cambia(QStringLiteral("7*3"));
    EXPECT_EQ(entregados, QStringList{QStringLiteral("21")});
    EXPECT_TRUE(EsperaHilos(20000));
}

TEST_F(Lectura, CerrarLaVentanaDetieneLaLectura) {
    QPointer<VentanaDePrueba> v = new VentanaDePrueba;
    v->show();
    v->Pulsa({kFiLargo});
    ASSERT_TRUE(v->Leyendo());
    v->close();
    // If closing has already deleted the window, the QPointer is null and this delete does
    // nothing.
    delete v.data();
    EXPECT_TRUE(EsperaHilos(20000)) << "the reading's job went on after its window";
}

// A job that fails delivers as stopped, never as an empty answer, and says why.
TEST_F(Lectura, UnTrabajoQueFallaLoDice) {
    VentanaDePrueba v;
    v.setWindowTitle(QStringLiteral("Prueba"));
    auto* trabajo = new Trabajo(&v);
    struct Caso {
        const char* nombre;
        std::function<int(const Trabajo::Encargo&)> calculo;
        const char* motivo;
    };
    for (const Caso& c : {
             Caso{"excepción",
                  [](const Trabajo::Encargo&) -> int { throw std::runtime_error("sin salida"); },
                  "sin salida"},
             Caso{"fallo de la biblioteca",
                  [](const Trabajo::Encargo& e) {
                      e.Falla(QStringLiteral("La biblioteca no responde."));
                      // The 7 must not pass for an answer: after Falla the delivery still arrives
                      // marked as stopped.
                      return 7;
                  },
                  "La biblioteca no responde."},
         }) {
        SCOPED_TRACE(c.nombre);
        dialogos.mensajes.clear();
        // Empty means not delivered yet, which a plain bool could not tell from a delivery with
        // false. The callback writes to it by reference, so the wait must come before it leaves
        // scope.
        std::optional<bool> detenido;
        ASSERT_TRUE(trabajo->Lanza<int>(c.calculo, [&](int, bool d) { detenido = d; }, {v.caja}));
        ASSERT_TRUE(EsperaA([&] { return detenido.has_value(); }, 10000));
        EXPECT_TRUE(*detenido);
        EXPECT_TRUE(trabajo->Fallido());
        EXPECT_TRUE(v.caja->isEnabled());
        ASSERT_EQ(dialogos.mensajes.size(), 1u);
        EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Critico);
        EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Prueba"));
        EXPECT_EQ(
            dialogos.mensajes[0].texto,
            QStringLiteral("No se ha podido terminar el cálculo.\n") + QString::fromUtf8(c.motivo));
    }
    // A run that ends well is no failure.
    std::optional<int> valor;
    // The same Trabajo has just failed twice, so this also checks that a new run clears Fallido.
    trabajo->Lanza<int>([](const Trabajo::Encargo&) { return 5; }, [&](int r, bool) { valor = r; });
    ASSERT_TRUE(EsperaA([&] { return valor.has_value(); }, 10000));
    EXPECT_EQ(*valor, 5);
    EXPECT_FALSE(trabajo->Fallido());
    EXPECT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_TRUE(EsperaHilos(20000));
}

}  // namespace
