/*
 * Drives the window that builds f(n) = alfa·f(n−1) + beta·f(n−2) modulo m, looks for its period
 * and shows the values in a grid and a plot. Funcion fills in the boxes, clicks the button and
 * waits; the tests then compare the result boxes, cells, point colours and axis marks with values
 * worked out by hand. Messages collect in a recorder, so a test can count them, and one that
 * expects several clears the list in between. Point n of the plot and row n of the grid both stand
 * for f(n).
 */
#include <gtest/gtest.h>

#include <tuple>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "lessons/recursion/FormRecursion2.h"
#include "shell/clsSesion.h"
#include "support/Esperas.h"
#include "widgets/Rejilla.h"

namespace {

// GoogleTest builds a new fixture for each test, so no sequence carries over. Member order
// matters: the folder and the message recorder are declared before the window, so they exist while
// it is built and outlive it.
class VentanaRecursion2 : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta.path());
        v.resize(1280, 860);
        v.show();
        grid = v.findChild<Rejilla*>(QStringLiteral("FlexValores"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use grid
        // without checking it.
        ASSERT_NE(grid, nullptr);
    }
    // The temporary folder is deleted with the fixture, so the session must stop pointing at it
    // first.
    void TearDown() override { Sesion().setCarpeta(QString()); }

    // Names are matched exactly, including case and accents, and the prefixes vary (txtAlfa but
    // TxtBeta). A misspelt name gives null.
    QLineEdit* Caja(const char* nombre) {
        return v.findChild<QLineEdit*>(QString::fromUtf8(nombre));
    }
    // Sets all five boxes on every call, so a test doesn't depend on what the window loaded or an
    // earlier call left. The texts may be expressions or invalid input; the function doesn't check
    // that the window accepted them.
    void Funcion(const char* alfa, const char* beta, const char* f1, const char* f2,
                 const char* modulo) {
        Caja("txtAlfa")->setText(QString::fromUtf8(alfa));
        Caja("TxtBeta")->setText(QString::fromUtf8(beta));
        Caja("TxtF1")->setText(QString::fromUtf8(f1));
        Caja("txtF2")->setText(QString::fromUtf8(f2));
        Caja("txtMódulo")->setText(QString::fromUtf8(modulo));
        v.findChild<QPushButton*>(QStringLiteral("cmdFunción"))->click();
        // A box that calls Fi is read apart: the sequence comes later.
        EXPECT_TRUE(EsperaFin(&v));
    }
    QTabWidget* dialogo() { return v.findChild<QTabWidget*>(QStringLiteral("TabFunción")); }
    const Lienzo::Figura* Punto(int i) { return v.Plano()->FiguraDe(v.PuntoFuncion(i)); }
    // Takes plot units, not pixels, so the tests hold whatever size the plot has on screen.
    void MuevePuntero(QPointF logico) {
        const QPointF pixel = v.Plano()->APixeles(logico);
        QMouseEvent mover(QEvent::MouseMove, pixel, v.Plano()->mapToGlobal(pixel), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v.Plano(), &mover);
    }

    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    FormRecursion2 v;
    Rejilla* grid = nullptr;
};

TEST_F(VentanaRecursion2, CargaSinCalcular) {
    EXPECT_EQ(Caja("txtMódulo")->text(), QStringLiteral("10"));
    // Row 0 is the heading, and the other 250 rows are n = 1 to 250.
    EXPECT_EQ(grid->Rows(), 251);
    EXPECT_EQ(grid->TextMatrix(250, 0), QStringLiteral("250"));
    EXPECT_TRUE(grid->TextMatrix(1, 1).isEmpty());
    EXPECT_FALSE(Punto(0)->visible);
}

TEST_F(VentanaRecursion2, FibonacciModuloDiez) {
    Funcion("1", "1", "1", "1", "10");
    EXPECT_EQ(Caja("txtInicioPeriodo")->text(), QStringLiteral("1"));
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("60"));
    // f(7) = 13, which is 3 modulo 10.
    EXPECT_EQ(grid->TextMatrix(7, 1), QStringLiteral("3"));
    // A period starting at 1 with length 60 begins again at 61, 121, 181 and 241, the last start
    // within 250 rows. Just those cells are coloured; the next line checks their neighbours.
    for (int fila : {1, 61, 121, 181, 241})
        EXPECT_TRUE(grid->CellBackColor(fila, 1).isValid()) << fila;
    for (int fila : {2, 60, 62, 240}) EXPECT_FALSE(grid->CellBackColor(fila, 1).isValid()) << fila;
    // f(1) = 1 of m − 1 = 9 steps up from the axis; f(60) = 0 sits on it.
    const double paso = (FormRecursion2::Y1 - FormRecursion2::Y2) / 9;
    EXPECT_NEAR(Punto(1)->caja.center().y(), FormRecursion2::Y1 - paso, 1);
    EXPECT_NEAR(Punto(60)->caja.center().y(), FormRecursion2::Y1, 1);
    EXPECT_EQ(Punto(1)->caja.width(), 100);
    EXPECT_EQ(Punto(1)->relleno, QColor(0, 0, 255));
    EXPECT_EQ(Punto(60)->relleno, QColor(176, 90, 0));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion2, ModuloUnoNoColocaPuntosNiReglas) {
    // Modulo 1 every value is 0 and m − 1 = 0 leaves no vertical scale to place points on. The
    // points are therefore parked above the top edge, at negative y, and the rules stay hidden
    // even with the pointer inside the plot.
    Funcion("1", "1", "1", "1", "1");
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(100, 1), QStringLiteral("0"));
    for (int i = 1; i <= 250; ++i) ASSERT_LT(Punto(i)->caja.top(), 0) << i;
    MuevePuntero({5000, 5000});
    EXPECT_FALSE(v.Plano()->LineaDe(v.Regla(true))->visible);
    EXPECT_FALSE(v.Plano()->LineaDe(v.Regla(false))->visible);
}

TEST_F(VentanaRecursion2, ReglasSiguenAlPuntero) {
    Funcion("1", "1", "1", "1", "10");
    MuevePuntero({13500, 7300});
    EXPECT_TRUE(v.Plano()->LineaDe(v.Regla(false))->visible);
    MuevePuntero({200, 7300});  // left of the axis
    EXPECT_FALSE(v.Plano()->LineaDe(v.Regla(false))->visible);
}

TEST_F(VentanaRecursion2, BetaCeroEmpiezaElPeriodoEnCuatro) {
    // The values run 1, 2, 4, then 8 mod 8 = 0, and with beta 0 they stay 0. The period thus
    // starts at n = 4 with length 1, and the three points before it get their own colour.
    Funcion("2", "0", "1", "2", "8");
    EXPECT_EQ(Caja("txtInicioPeriodo")->text(), QStringLiteral("4"));
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("1"));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Punto(i)->relleno, QColor(0, 128, 0)) << i;
    EXPECT_NE(Punto(4)->relleno, QColor(0, 128, 0));
}

TEST_F(VentanaRecursion2, ModuloQueDesbordaAvisaDePeriodoGrande) {
    // f(46) = 1,836,311,903 is below the modulus, but f(46) + f(45) = 2,971,215,073 exceeds the
    // 32-bit maximum of 2,147,483,647. Row 47 then shows the marker −1000 with digit grouping, its
    // point is parked off the plot, and the period box reads 0, meaning none was found.
    Funcion("1", "1", "1", "1", "2000000000");
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto,
              QStringLiteral("El periodo es mayor que el conjunto de valores que se examina."));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Periodo grande"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);
    EXPECT_EQ(grid->TextMatrix(46, 1), QStringLiteral("1.836.311.903"));
    EXPECT_EQ(grid->TextMatrix(47, 1), QStringLiteral("-1.000"));
    EXPECT_LT(Punto(47)->caja.top(), 0);
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("0"));
}

TEST_F(VentanaRecursion2, EntradasInvalidas) {
    // A modulus that is no number or not above 0 clears the window silently; a fraction or
    // one beyond 32 bits also clears it, and says why instead of cutting it.
    struct Caso {
        const char* modulo;
        bool mensaje;
    };
    for (const Caso& c : {Caso{"", false}, Caso{"abc", false}, Caso{"0", false}, Caso{"-3", false},
                          Caso{"7,5", true}, Caso{"2^40", true}}) {
        // A valid sequence is calculated first in every round, so the checks below show that the
        // bad modulus cleared it and not that the window was empty all along.
        Funcion("1", "1", "1", "1", "10");
        dialogos.mensajes.clear();
        Caja("txtMódulo")->setText(QString::fromUtf8(c.modulo));
        v.findChild<QPushButton*>(QStringLiteral("cmdCalcular"))->click();
        EXPECT_EQ(v.Sucesion().Periodo(), 0) << c.modulo;
        EXPECT_EQ(v.Sucesion().Modulo(), 0) << c.modulo;
        EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("0")) << c.modulo;
        // Row 61 matters most: it starts the second period modulo 10, so it was coloured before
        // the clearing. Rows 1 and 250 are the two ends.
        for (int i : {1, 7, 61, 250}) {
            EXPECT_TRUE(grid->TextMatrix(i, 1).isEmpty()) << c.modulo << " " << i;
            EXPECT_FALSE(grid->CellBackColor(i, 1).isValid()) << c.modulo << " " << i;
            EXPECT_LT(Punto(i)->caja.top(), 0) << c.modulo << " " << i;
        }
        EXPECT_TRUE(v.Plano()->MarcasDe(v.EjeNumerado(Qt::Vertical)).valores.isEmpty());
        // ASSERT, because the next check indexes the first message.
        ASSERT_EQ(dialogos.mensajes.size(), c.mensaje ? 1u : 0u) << c.modulo;
        if (c.mensaje) {
            EXPECT_EQ(
                dialogos.mensajes[0].texto,
                QStringLiteral("El módulo debe ser un número entero entre 1 y 2.147.483.647."));
        }
    }
    // A coefficient that does not evaluate stops the function unaccepted.
    dialogos.mensajes.clear();
    // The last bad modulus left Modulo() at 0, so a 0 here shows that the valid 10 typed beside
    // the broken coefficient was not taken.
    Funcion("1", "x+", "1", "1", "10");
    EXPECT_EQ(v.Sucesion().Modulo(), 0);
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion2, EjesNumeradosDeNYDeFDeN) {
    // Brings up the page with the plot and lets it settle before the axes are read.
    dialogo()->setCurrentIndex(1);
    QApplication::processEvents();
    Funcion("1", "1", "1", "1", "10");
    Lienzo* plot = v.Plano();
    const Lienzo::Eje* ejeX = plot->EjeDe(v.EjeNumerado(Qt::Horizontal));
    EXPECT_EQ(ejeX->nombre, QStringLiteral("n"));
    EXPECT_EQ(plot->EjeDe(v.EjeNumerado(Qt::Vertical))->nombre, QStringLiteral("f(n)"));
    const MarcasEje y = plot->MarcasDe(v.EjeNumerado(Qt::Vertical));
    ASSERT_FALSE(y.valores.isEmpty());
    EXPECT_EQ(y.valores.front(), 0);
    EXPECT_EQ(y.valores.back(), 9);  // m − 1
    const MarcasEje x = plot->MarcasDe(v.EjeNumerado(Qt::Horizontal));
    ASSERT_FALSE(x.valores.isEmpty());
    // The last mark is bounded rather than fixed, which leaves the spacing of the marks free as
    // long as they reach near the last point, 250.
    EXPECT_GT(x.valores.back(), 200);
    EXPECT_LE(x.valores.back(), 250);
    // The number 100 stands under the centre of point 100.
    const double x100 = ejeX->desde.x() + (100 - ejeX->valorDesde) /
                                              (ejeX->valorHasta - ejeX->valorDesde) *
                                              (ejeX->hasta.x() - ejeX->desde.x());
    EXPECT_NEAR(x100, Punto(100)->caja.center().x(), 0.5);
    Funcion("1", "1", "1", "1", "1");  // m = 1: no range of values
    EXPECT_TRUE(plot->MarcasDe(v.EjeNumerado(Qt::Vertical)).valores.isEmpty());
}

TEST_F(VentanaRecursion2, ModuloComoExpresion) {
    Funcion("1", "1", "1", "1", "2^5");
    EXPECT_EQ(v.Sucesion().Modulo(), 32);
    // The tooltip adds the value when the box holds an expression; a plain number, as below, is
    // shown alone. The period of Fibonacci modulo 2^k is 3·2^(k−1), so 48 for 32.
    EXPECT_EQ(Caja("txtMódulo")->toolTip(), QStringLiteral("2^5=32"));
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("48"));
    Caja("txtMódulo")->setText(QStringLiteral("10"));
    v.findChild<QPushButton*>(QStringLiteral("cmdCalcular"))->click();
    EXPECT_EQ(Caja("txtMódulo")->toolTip(), QStringLiteral("10"));
}

// Fi(11) = 10 in a box gives what 10 typed there gives: Fibonacci modulo 10 has period 60.
TEST_F(VentanaRecursion2, FiEnUnaCajaDaLoMismoQueSuValor) {
    // Each round puts the call in a different box: the modulus is Fi(11) = 10, or a coefficient or
    // starting value is Fi(11) − 9 = 1. All three reduce to Fibonacci modulo 10.
    for (const auto& [alfa, f2, modulo] :
         {std::tuple{"1", "1", "Fi(11)"}, {"Fi(11)-9", "1", "10"}, {"1", "Fi(11)-9", "10"}}) {
        Funcion(alfa, "1", "1", f2, modulo);
        EXPECT_EQ(v.Sucesion().Modulo(), 10) << alfa << " " << f2 << " " << modulo;
        EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("60"));
    }
    EXPECT_EQ(Caja("txtMódulo")->toolTip(), QStringLiteral("10"));
    Caja("txtMódulo")->setText(QStringLiteral("Fi(11)"));
    v.findChild<QPushButton*>(QStringLiteral("cmdCalcular"))->click();
    // This click doesn't go through Funcion, so it needs its own wait: a modulus that calls Fi is
    // also read apart.
    ASSERT_TRUE(EsperaFin(&v));
    EXPECT_EQ(Caja("txtMódulo")->toolTip(), QStringLiteral("Fi(11)=10"));
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("60"));
    // A coefficient that calls Fi and fails leaves the last sequence in place.
    Funcion("1", "Fi(x+)", "1", "1", "7");
    // The 7 typed beside the failing coefficient is dropped with it, so the modulus is still 10.
    EXPECT_EQ(v.Sucesion().Modulo(), 10);
    EXPECT_TRUE(dialogos.mensajes.empty());
}

// There is a single modulus box, moved between pages 1 and 2 as they are shown. Page 3 doesn't
// claim it, so it stays on page 2 until page 1 comes back.
TEST_F(VentanaRecursion2, ElPanelDelModuloSigueALaPagina) {
    auto* dialogo = v.findChild<QTabWidget*>(QStringLiteral("TabFunción"));
    QWidget* modulo = Caja("txtMódulo");
    dialogo->setCurrentIndex(2);
    EXPECT_TRUE(dialogo->widget(2)->isAncestorOf(modulo));
    dialogo->setCurrentIndex(3);
    EXPECT_TRUE(dialogo->widget(2)->isAncestorOf(modulo));
    dialogo->setCurrentIndex(1);
    EXPECT_TRUE(dialogo->widget(1)->isAncestorOf(modulo));
}

TEST_F(VentanaRecursion2, ClicCopiaSoloCeldasDeDatos) {
    Funcion("1", "1", "1", "1", "10");
    // A known text is put on the clipboard first, so a handler that copies nothing can't pass on
    // leftovers. f(5) = 5 is the value expected in its place.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    grid->setRow(5);
    grid->setCol(1);
    // The signal is emitted by hand after setting the current cell to the same place, so the cell
    // and the signal's arguments agree.
    emit grid->Click(5, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5"));
}

TEST_F(VentanaRecursion2, ImagenDelPlanoEnPngYSvgOAvisoSiNoSePuede) {
    Funcion("1", "1", "1", "1", "10");
    for (const char* nombre : {"plano.png", "plano.svg"}) {
        const QString ruta = carpeta.filePath(QString::fromUtf8(nombre));
        ASSERT_TRUE(v.GuardaImagen(ruta)) << nombre;
        EXPECT_GT(QFileInfo(ruta).size(), 0) << nombre;
    }
    EXPECT_TRUE(dialogos.mensajes.empty());
    // The legend of the colours and the axes' names go into the picture.
    QFile svg(carpeta.filePath(QStringLiteral("plano.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(svg.readAll());
    // The angle brackets match a text element's whole content, so the axis names must stand alone;
    // a bare "n" would be found almost anywhere in the SVG.
    for (const char* parte : {"antes del periodo", "periodo siguiente", ">f(n)<", ">n<"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte;
    // The intermediate folders were never created, so saving must fail, return false and give
    // exactly one message with the path.
    const QString mala = carpeta.filePath(QStringLiteral("no/hay/carpeta.png"));
    EXPECT_FALSE(v.GuardaImagen(mala));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto,
              QStringLiteral("No se ha podido guardar la imagen en ") + mala);
}

}  // namespace
