/*
 * Drives the recursion window through its own controls and checks the table, the plot, the buttons
 * and the delivered counts against known Fibonacci numbers. The fixture opens a new window for
 * each test; Ejecuta and Exponencial fill the boxes, click and wait for the delivery, so the
 * checks after them see finished work. The tests of a run in progress click the button themselves
 * and wait with EsperaA or EsperaFin. In all of them FibC(x), the times FibR is called with x,
 * comes to F(n − x + 1) for a complete run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "core/Formato.h"
#include "lessons/fibonacci/FormRecursion1.h"
#include "shell/clsSesion.h"
#include "support/Esperas.h"
#include "widgets/Rejilla.h"

namespace {

using Serie = PlanoFibonacci::Serie;

// Holds one visible window with its own temporary folder and a recorder for the dialogs it raises.
// The window is made after the number engine and the session's folder are set.
class VentanaRecursion : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta.path());
        v = std::make_unique<FormRecursion1>();
        v->resize(1280, 860);
        v->show();
        grid = v->findChild<Rejilla*>(QStringLiteral("FlexValores"));
        boton = v->findChild<QPushButton*>(QStringLiteral("BtnFibR"));
        ASSERT_TRUE(grid && boton);
    }
    void TearDown() override {
        // The window goes first, while the session still names its folder; the folder itself is
        // removed later, with the fixture's members.
        v.reset();
        Sesion().setCarpeta(QString());
    }
    void Escribe(const char* caja, const QString& texto) {
        v->findChild<QLineEdit*>(QString::fromUtf8(caja))->setText(texto);
    }
    // Starts FibR(n) and waits for its delivery.
    void Ejecuta(const QString& n) {
        Escribe("TxtN", n);
        boton->click();
        // Has to succeed also when the click starts nothing, as the test of rejected values comes
        // through here with "0" and "abc".
        EXPECT_TRUE(EsperaFin(v.get()));
    }
    // Waits as Ejecuta does, because a text that calls Fi is read apart and the values arrive
    // after the click. Plain numbers go the same way.
    void Exponencial(const QString& a, const QString& b) {
        Escribe("txtCoeficiente", a);
        Escribe("txtExponente", b);
        v->findChild<QPushButton*>(QStringLiteral("BtnExp"))->click();
        EXPECT_TRUE(EsperaFin(v.get()));
    }
    // −1 stands for no delivered run, which no real count can be mistaken for.
    int64_t Llamadas() const { return v->Cuentas() ? v->Cuentas()->llamadas : -1; }
    // Tooltip and Tag change together: "Calcular FibR" with "0" at rest, "Detener cálculo" with
    // "1" while a run can be stopped.
    bool EnReposo() const {
        return boton->toolTip() == QStringLiteral("Calcular FibR") &&
               boton->property("Tag").toString() == QStringLiteral("0");
    }

    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    std::unique_ptr<FormRecursion1> v;
    Rejilla* grid = nullptr;
    QPushButton* boton = nullptr;
};

TEST_F(VentanaRecursion, CincoCuentaCincoTresDosUnoUno) {
    Ejecuta(QStringLiteral("5"));
    // One call for each count in column 1: 5 + 3 + 2 + 1 + 1 = 12.
    EXPECT_EQ(Llamadas(), 12);
    // A heading row and one row for each x from 1 to 5. Column 0 holds x, column 1 FibC(x), column
    // 2 the exponential and column 3 F(x), so columns 1 and 3 run in opposite directions.
    ASSERT_EQ(grid->Rows(), 6);
    const char* cuentas[] = {"5", "3", "2", "1", "1"};
    const char* fibonacci[] = {"1", "1", "2", "3", "5"};
    for (int x = 1; x <= 5; ++x) {
        EXPECT_EQ(grid->TextMatrix(x, 0), QString::number(x));
        EXPECT_EQ(grid->TextMatrix(x, 1), QString::fromUtf8(cuentas[x - 1]));
        EXPECT_EQ(grid->TextMatrix(x, 3), QString::fromUtf8(fibonacci[x - 1]));
        EXPECT_NE(v->Plano().Caja(Serie::Fib, x).top(), PlanoFibonacci::Aparcado);
    }
    // Points past the run's n stay parked: with n = 5 the sixth has no place on the plot.
    EXPECT_EQ(v->Plano().Caja(Serie::Fib, 6).top(), PlanoFibonacci::Aparcado);
    EXPECT_TRUE(EnReposo());
}

TEST_F(VentanaRecursion, UnoEsUnaLlamadaEnLaCimaALaIzquierda) {
    Ejecuta(QStringLiteral("1"));
    EXPECT_EQ(Llamadas(), 1);
    EXPECT_EQ(v->Plano().EscalaY(), 1);
    EXPECT_EQ(v->ZoomX(), 0);  // 1/3 rounded
    const QRectF punto = v->Plano().Caja(Serie::Fib, 1);
    // A zoom of 0 gives x no width, so the point stays at the left end of the axis. Its height is
    // FibC(1) = 1 against a scale of 1, which is the very top.
    EXPECT_EQ(punto.left(), PlanoFibonacci::EjeXX1);
    EXPECT_EQ(punto.center().y(), PlanoFibonacci::EjeYY2);
    // With no zoom there is no x to read: the pointer shows nothing.
    auto& plano = v->Plano();
    plano.MuevePuntero({1000, 1000});
    EXPECT_FALSE(plano.ReglasVisibles());
}

TEST_F(VentanaRecursion, VeinteYLaExponencialQueCoincide) {
    Ejecuta(QStringLiteral("20"));
    EXPECT_EQ(v->Plano().EscalaY(), 6765);
    // The zoom is F(n)/(n + 2) rounded: here 6765/22 = 307,5, and 1/3 in the test of n = 1.
    EXPECT_EQ(v->ZoomX(), 308);  // 307,5 to even
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblZoomX"))->text(), QStringLiteral("308"));
    EXPECT_EQ(Llamadas(), 17710);  // F(22) − 1
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("6.765"));

    Exponencial(QStringLiteral("0,44721"), QStringLiteral("0,48121"));
    // The exponential is taken at n − x + 1, so it falls as the counts do: row 1 has
    // 0,44721·e^(0,48121·20) = 6765, the same as FibC(1). Equal text in every row means the fit is
    // exact once rounded.
    for (int x = 1; x <= 20; ++x) EXPECT_EQ(grid->TextMatrix(x, 2), grid->TextMatrix(x, 1)) << x;
    // Each red point lands on its green one.
    EXPECT_NEAR(v->Plano().Caja(Serie::Exp, 1).center().y(),
                v->Plano().Caja(Serie::Fib, 1).center().y(), 1e-9);

    Exponencial(QStringLiteral("0,4472"), QStringLiteral("0,4812"));
    // One decimal fewer in α and β already shows: row 1 falls two short of the count beside it,
    // which must stay as the run left it.
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("6.763"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("6.765"));

    // A new run hides the red points but keeps the column.
    Ejecuta(QStringLiteral("20"));
    EXPECT_EQ(v->Plano().Caja(Serie::Exp, 1).top(), PlanoFibonacci::Aparcado);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("6.763"));
}

TEST_F(VentanaRecursion, PuntosSueltosYEjesDeLaEjecucion) {
    Ejecuta(QStringLiteral("30"));  // the window opened with 20: the points follow the run's n
    Lienzo* plot = v->Plano().PicFibonacci();
    for (int x = 1; x < 30; ++x) {
        // Boxes are compared in pixels, since a gap in the plot's own units could still vanish
        // when drawn.
        const QRectF a = plot->APixeles(v->Plano().Caja(Serie::Fib, x));
        const QRectF b = plot->APixeles(v->Plano().Caja(Serie::Fib, x + 1));
        EXPECT_LT(a.right(), b.left()) << x << ": a gap between neighbours";
    }
    const Lienzo::Eje* ejeX = plot->EjeDe(v->Plano().EjeNumeradoX());
    const Lienzo::Eje* ejeY = plot->EjeDe(v->Plano().EjeNumeradoY());
    EXPECT_EQ(ejeX->nombre, QStringLiteral("x"));
    EXPECT_EQ(ejeY->nombre, QStringLiteral("FibC(x)"));
    EXPECT_EQ(ejeY->valorHasta, 832040);  // F(30)
    // Where the axis puts the value 3, by linear interpolation between its two ends. It must agree
    // with the centre of the third point, or the numbers under the axis would not match the points
    // above them.
    const double x3 = ejeX->desde.x() + (3 - ejeX->valorDesde) /
                                            (ejeX->valorHasta - ejeX->valorDesde) *
                                            (ejeX->hasta.x() - ejeX->desde.x());
    EXPECT_NEAR(x3, v->Plano().Caja(Serie::Fib, 3).center().x(), 0.5);
    const MarcasEje marcas = plot->MarcasDe(v->Plano().EjeNumeradoX());
    ASSERT_FALSE(marcas.valores.isEmpty());
    // The last mark has to reach n, so that the numbering covers the whole run.
    EXPECT_GE(marcas.valores.back(), 30);
}

TEST_F(VentanaRecursion, LasCuentasCrecenALaVistaYElSegundoClicLasConserva) {
    auto* txtN = v->findChild<QLineEdit*>(QStringLiteral("TxtN"));
    auto* btnExp = v->findChild<QPushButton*>(QStringLiteral("BtnExp"));
    // 40 is the largest n allowed and takes 267914295 calls, long enough to look at the window and
    // stop the run before it ends.
    Escribe("TxtN", QStringLiteral("40"));
    boton->click();
    // FibC(40) = 1 reaches the table while the run goes on, and n and the exponential wait.
    ASSERT_TRUE(EsperaA([&] { return grid->TextMatrix(40, 1) == QStringLiteral("1"); }));
    // FibC(40) is F(1) = 1, final from the first descent to x = 40, so this point comes with
    // nearly all the calls still to be made.
    EXPECT_TRUE(v->Calculando());
    // The table is already filling, but Cuentas() stays null until the delivery: the live counts
    // reach the window by another way.
    EXPECT_EQ(v->Cuentas(), nullptr);
    EXPECT_NE(v->Plano().Caja(Serie::Fib, 40).top(), PlanoFibonacci::Aparcado);
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Detener cálculo"));
    EXPECT_EQ(boton->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_FALSE(txtN->isEnabled());
    EXPECT_FALSE(btnExp->isEnabled());
    // The button stays enabled because it is now the one that stops the run.
    EXPECT_TRUE(boton->isEnabled() && grid->isEnabled());

    boton->click();
    EXPECT_TRUE(EnReposo());  // at once, before the run has unwound
    // The button is at rest before the run has ended, so the counts can be read only after this
    // wait.
    ASSERT_TRUE(EsperaFin(v.get()));
    EXPECT_TRUE(EnReposo());
    EXPECT_GT(Llamadas(), 0);
    EXPECT_LT(Llamadas(), 267914295);  // F(42) − 1 would be the whole run
    EXPECT_EQ(grid->TextMatrix(40, 1), QStringLiteral("1"));
    // The delivery draws the counts where the run stopped, past the last ones shown live.
    EXPECT_EQ(grid->TextMatrix(1, 1),
              Formato(int64_t(v->Cuentas()->fibC[1]), QStringLiteral("#,###,###,###")));
    // The boxes come back with the delivery, and a stopped run gives them back like a complete
    // one.
    EXPECT_TRUE(txtN->isEnabled() && btnExp->isEnabled());
    // The next run starts afresh.
    Ejecuta(QStringLiteral("5"));
    EXPECT_EQ(Llamadas(), 12);
}

TEST_F(VentanaRecursion, LoQueNoEsUnNDe1A40NoArranca) {
    for (const char* n : {"0", "2,5", "-3", "abc", "", "41"}) {
        // Nothing starts, so the window never gets counts and the button never leaves its rest
        // look.
        Ejecuta(QString::fromUtf8(n));
        EXPECT_EQ(v->Cuentas(), nullptr) << n;
        EXPECT_TRUE(EnReposo()) << n;
    }
    // The recorder has gathered the dialogs of all six attempts, so a single message means the
    // other five were turned down in silence.
    ASSERT_EQ(dialogos.mensajes.size(), 1u);  // only 41 says why
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("El mayor número permitido es 40"));
    // A bad α keeps the exponential as it was.
    Exponencial(QStringLiteral("nada"), QStringLiteral("0,5"));
    EXPECT_EQ(v->Expo(1), 0);
}

TEST_F(VentanaRecursion, CerrarDuranteUnaEjecucionLaParaYCierra) {
    Escribe("TxtN", QStringLiteral("40"));
    boton->click();
    ASSERT_TRUE(v->Calculando());
    // The window hides at once while the run is still unwinding. The fixture keeps the object
    // alive, so the delivery can be awaited and its partial count read.
    v->close();
    EXPECT_FALSE(v->isVisible());
    ASSERT_TRUE(EsperaFin(v.get()));
    EXPECT_LT(Llamadas(), 267914295);
}

// A text that calls Fi is read apart, and gives what its value would give typed in.
TEST_F(VentanaRecursion, UnaEntradaConFiDaLoMismoQueSuValor) {
    Ejecuta(QStringLiteral("Fi(7)"));  // 6
    EXPECT_EQ(Llamadas(), 20);         // F(8) − 1
    // Six rows and the heading, as for a typed 6.
    EXPECT_EQ(grid->Rows(), 7);
    // Fi(7)/12 = 6/12 = 1/2, so this and the next call must give the same exponential. TxtN still
    // holds Fi(7), hence row 1 is taken at 6: ½·e^(½·6) = 10,04, which rounds to 10.
    Exponencial(QStringLiteral("Fi(7)/12"), QStringLiteral("1/2"));
    const int32_t conFi = v->Expo(1);
    Exponencial(QStringLiteral("1/2"), QStringLiteral("1/2"));
    EXPECT_EQ(v->Expo(1), conFi);
    EXPECT_EQ(conFi, 10);  // ½·e³
    EXPECT_TRUE(dialogos.mensajes.empty());
}

// There is a single PanelN and a single PanelAjuste for both pages, and each change of page moves
// them into the one on show. Going 1, 0, 1 checks the move in both directions.
TEST_F(VentanaRecursion, LosPanelesDeEntradaSiguenALaPagina) {
    auto* dialogo = v->findChild<QTabWidget*>(QStringLiteral("TabFibonacci"));
    auto* panelN = v->findChild<QWidget*>(QStringLiteral("PanelN"));
    auto* ajuste = v->findChild<QWidget*>(QStringLiteral("PanelAjuste"));
    for (int pagina : {1, 0, 1}) {
        dialogo->setCurrentIndex(pagina);
        // Lets the change of page settle before visibility is asked.
        QApplication::processEvents();
        EXPECT_TRUE(dialogo->widget(pagina)->isAncestorOf(panelN)) << pagina;
        EXPECT_TRUE(dialogo->widget(pagina)->isAncestorOf(ajuste)) << pagina;
        EXPECT_TRUE(panelN->isVisible() && ajuste->isVisible()) << pagina;
    }
}

}  // namespace
