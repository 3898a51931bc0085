/*
 * Drives the Fibonacci window as a user would, writing in its boxes and clicking its buttons, and
 * checks the table, the plot, the clip and the clipboard that result. Each test gets a new window
 * and a temporary session folder from the fixture. Boxes are applied only when a button is
 * clicked, so the helpers write first and click last. What a box does not accept leaves the
 * earlier value standing, and the tests rely on that when they use several values in a row.
 * Positions in the plot are in its design units, not in pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "core/Formato.h"
#include "lessons/fibonacci/FormFibonacci.h"
#include "shell/clsSesion.h"
#include "widgets/Animacion.h"
#include "widgets/MenuImagenLienzo.h"
#include "widgets/Rejilla.h"

namespace {

using Serie = PlanoFibonacci::Serie;
// F(46), the last Fibonacci number within 32 bits and the top of the y scale in this window.
constexpr int32_t kF46 = 1836311903;

// Builds the window after the number engine and the session folder are ready, and destroys it
// while the session still has that folder.
class VentanaFibonacci : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta.path());
        v = std::make_unique<FormFibonacci>();
        v->resize(1280, 860);
        v->show();
        grid = v->findChild<Rejilla*>(QStringLiteral("FlexValores"));
        // A fatal failure in SetUp keeps the test body from running, so no test has to deal with a
        // null grid.
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override {
        v.reset();
        Sesion().setCarpeta(QString());
    }
    void Escribe(const char* caja, const QString& texto) {
        v->findChild<QLineEdit*>(QString::fromUtf8(caja))->setText(texto);
    }
    void Exponencial(const QString& a, const QString& b) {
        Escribe("txtCoeficiente", a);
        Escribe("txtExponente", b);
        v->findChild<QPushButton*>(QStringLiteral("BtnExp"))->click();
    }
    void Zoom(const QString& zoom) {
        Escribe("TxtZoomX", zoom);
        v->findChild<QPushButton*>(QStringLiteral("BtnZoom"))->click();
    }
    // The clip's file name tells the verdict: it contains EUREKA after a hit and ERROR after a
    // miss.
    QString Clip() const {
        return v->findChild<Animacion*>(QStringLiteral("ccrpAnimation"))->Fichero();
    }

    // Declared before the window, so it is destroyed after it and the folder outlasts its user.
    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    std::unique_ptr<FormFibonacci> v;
    // Found inside the window and owned by it: not to be used after v.reset().
    Rejilla* grid = nullptr;
};

TEST_F(VentanaFibonacci, AlAbrirSoloLaSerieDeFibonacci) {
    EXPECT_EQ(v->Plano().EscalaY(), kF46);
    // 46 values and the row of titles.
    ASSERT_EQ(grid->Rows(), 47);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Fibonacci"));
    EXPECT_EQ(grid->TextMatrix(46, 0), QStringLiteral("46"));
    EXPECT_EQ(grid->TextMatrix(46, 1), QStringLiteral("1.836.311.903"));
    EXPECT_EQ(grid->TextMatrix(10, 1), QStringLiteral("55"));
    // Column 2 is the exponential and column 3 its quotient by the Fibonacci number. Both stay
    // blank and the red points stay parked until an exponential is applied.
    for (int n = 1; n <= 46; ++n) {
        EXPECT_EQ(grid->TextMatrix(n, 2), QString());
        EXPECT_EQ(grid->TextMatrix(n, 3), QString());
        EXPECT_EQ(v->Plano().Caja(Serie::Exp, n).top(), PlanoFibonacci::Aparcado);
    }
    // The boxes show 1 and 0,5, but nothing is applied until the button.
    EXPECT_EQ(v->Coeficiente(), 0);
    EXPECT_EQ(v->Exponente(), 0);
}

TEST_F(VentanaFibonacci, UnoYUnMedioHastaN42) {
    Exponencial(QStringLiteral("1"), QStringLiteral("0,5"));
    EXPECT_DOUBLE_EQ(v->Exponente(), 0.5);
    for (int n = 1; n <= 42; ++n) {
        // Adding 0,5 before floor rounds to the nearest whole number: for n = 1, 1,65 + 0,5 = 2,15
        // gives 2; for n = 42 the result is 1.318.815.734.
        const auto esperado = int64_t(std::floor(std::exp(n / 2.0) + 0.5));
        EXPECT_EQ(grid->TextMatrix(n, 2), Formato(esperado, QStringLiteral("#,###,###,###"))) << n;
        EXPECT_NE(grid->TextMatrix(n, 3), QString()) << n;
    }
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("2,00"));   // 2 / 1
    EXPECT_EQ(grid->TextMatrix(10, 3), QStringLiteral("2,69"));  // 148 / 55
    // e^21,5 is about 2.174 million, past the 32-bit limit of 2.147 million, so from n = 43 on
    // there is no value, no quotient and no point.
    for (int n = 43; n <= 46; ++n) {
        EXPECT_EQ(grid->TextMatrix(n, 2), QString()) << n;
        EXPECT_EQ(grid->TextMatrix(n, 3), QString()) << n;
        EXPECT_EQ(v->Plano().Caja(Serie::Exp, n).top(), PlanoFibonacci::Aparcado) << n;
    }
    EXPECT_TRUE(Clip().contains(QStringLiteral("ERROR"), Qt::CaseInsensitive))
        << Clip().toStdString();
}

TEST_F(VentanaFibonacci, EurekaSoloDentroDeUnaMilesima) {
    struct Caso {
        const char *a, *b;
        bool acierto;
    } casos[] = {
        {"0,4472", "0,4812", true}, {"0,45", "0,4812", false}, {"5^(1/2)/5", "0,4812", false}};
    // The cases share one window, so each starts from the α and β the one before left. 0,45 is
    // 0,0028 away from 0,4472, more than the thousandth allowed.
    for (const Caso& c : casos) {
        Exponencial(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ(Clip().contains(QStringLiteral("EUREKA"), Qt::CaseInsensitive), c.acierto) << c.a;
    }
}

TEST_F(VentanaFibonacci, LecturasQueCadaBotonAceptaOIgnora) {
    Exponencial(QStringLiteral("1/2"), QStringLiteral("-1"));  // 1/2 through ADecimal; -1 ignored
    EXPECT_DOUBLE_EQ(v->Coeficiente(), 0.5);
    EXPECT_EQ(v->Exponente(), 0);
    Escribe("txtCoeficiente", QStringLiteral("1/4"));
    Escribe("txtExponente", QStringLiteral("3"));
    Zoom(QStringLiteral("2"));  // the zoom wants whole numbers: 1/4 is ignored, 3 taken
    // α still has the 0,5 read from 1/2 by the other button, while β has gone from 0 to 3: each
    // box is taken or ignored by itself.
    EXPECT_DOUBLE_EQ(v->Coeficiente(), 0.5);
    EXPECT_EQ(v->Exponente(), 3);
    EXPECT_EQ(v->ZoomX(), 2);

    // 11 is over the limit, so it brings a message and α keeps its 0,5. This is the first message
    // recorded, which shows that the -1 and the 1/4 above were dropped in silence.
    Exponencial(QStringLiteral("11"), QStringLiteral("0,5"));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("El mayor número permitido es 10"));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Número demasiado grande"));
    EXPECT_DOUBLE_EQ(v->Coeficiente(), 0.5);
    Zoom(QStringLiteral("xyz"));
    EXPECT_EQ(v->ZoomX(), 2);
}

TEST_F(VentanaFibonacci, ZoomUnoApilaYZoomDeEscalaEntre46Reparte) {
    const double eje = PlanoFibonacci::EjeXX2 - PlanoFibonacci::EjeXX1;
    for (int n = 1; n <= 46; ++n) EXPECT_NEAR(v->Plano().Caja(Serie::Fib, n).left(), 192, 0.001);
    // Each point is centred on its value.
    const QRectF cima = v->Plano().Caja(Serie::Fib, 46);
    EXPECT_NEAR(cima.center().y(), PlanoFibonacci::EjeYY2, 0.001);
    // A box is 1/46 of the axis wide, so at the zoom below, where the step is also 1/46,
    // neighbours stand side by side without covering each other.
    EXPECT_NEAR(cima.width(), eje / 46, 1e-9);

    Zoom(QStringLiteral("1836311903/46"));  // whole division: 39.919.823
    EXPECT_EQ(v->ZoomX(), 39919823);
    for (int n = 1; n <= 46; ++n)
        EXPECT_NEAR(v->Plano().Caja(Serie::Fib, n).left(), 192 + (n - 1) * eje / 46, 0.01) << n;

    // Zero is a valid zoom: all the points share the same x exactly, but their heights still
    // differ.
    Zoom(QStringLiteral("0"));
    for (int n = 1; n <= 46; ++n) EXPECT_EQ(v->Plano().Caja(Serie::Fib, n).left(), 192);
    EXPECT_NE(v->Plano().Caja(Serie::Fib, 46).top(), v->Plano().Caja(Serie::Fib, 45).top());
}

// Where the x axis puts the number n, in design twips.
double XDeMarca(const Lienzo::Eje& eje, double n) {
    // Straight proportion between the two ends: valorDesde falls on desde and valorHasta on hasta.
    // The two values must differ, since their difference is the divisor.
    return eje.desde.x() + (n - eje.valorDesde) / (eje.valorHasta - eje.valorDesde) *
                               (eje.hasta.x() - eje.desde.x());
}

TEST_F(VentanaFibonacci, EjesNumeradosQueSiguenAlZoomYAlTamano) {
    v->MuestraFicha(2);
    // The number of marks depends on the size of the canvas, so the page change has to take effect
    // before they are read.
    QApplication::processEvents();
    Lienzo* plot = v->Plano().PicFibonacci();
    const Lienzo::Id ejeX = v->Plano().EjeNumeradoX();
    const Lienzo::Id ejeY = v->Plano().EjeNumeradoY();
    EXPECT_EQ(plot->EjeDe(ejeX)->nombre, QStringLiteral("n"));
    EXPECT_EQ(plot->EjeDe(ejeY)->nombre, QStringLiteral("F(n)"));
    const MarcasEje y = plot->MarcasDe(ejeY);
    ASSERT_GE(y.valores.size(), 4);
    EXPECT_EQ(y.valores.front(), 0);
    EXPECT_LE(y.valores.back(), kF46);
    // The last mark is a round number rather than F(46) itself; the saved picture below expects
    // 1.800.000.000.
    EXPECT_GT(y.valores.back(), kF46 / 2);
    // Zoom 1: the x axis stands for F(46) steps.
    EXPECT_GE(plot->MarcasDe(ejeX).valores.back(), 1e9);

    Zoom(QStringLiteral("1836311903/46"));
    MarcasEje x = plot->MarcasDe(ejeX);
    EXPECT_LE(x.valores.front(), 5);
    EXPECT_GE(x.valores.back(), 45);
    EXPECT_LE(x.valores.back(), 46);
    // No point stands between two whole n, so a mark such as 2,5 would number nothing.
    for (double n : x.valores) EXPECT_EQ(n, std::floor(n));
    // Each number stands under the centre of its point.
    EXPECT_NEAR(XDeMarca(*plot->EjeDe(ejeX), 10), v->Plano().Caja(Serie::Fib, 10).center().x(),
                0.5);
    // Twice the step of the zoom before, so only about half of the points fit and the numbering
    // ends by 24.
    Zoom(QStringLiteral("1836311903/23"));
    EXPECT_LE(plot->MarcasDe(ejeX).valores.back(), 24);
    // All the n fall on one x, which leaves nothing to number.
    Zoom(QStringLiteral("0"));
    EXPECT_TRUE(plot->MarcasDe(ejeX).valores.isEmpty());

    v->resize(700, 500);
    QApplication::processEvents();
    // y still holds the marks of the 1280 by 860 window. A shorter axis has to carry fewer of
    // them.
    EXPECT_LT(plot->MarcasDe(ejeY).valores.size(), y.valores.size());
}

TEST_F(VentanaFibonacci, LaImagenGuardadaLlevaEjesYLeyenda) {
    v->MuestraFicha(2);
    Exponencial(QStringLiteral("0,4472"), QStringLiteral("0,4812"));
    MenuImagenLienzo* menu = v->Plano().MenuImagen();
    const QString png = carpeta.filePath(QStringLiteral("f.png"));
    const QString svg = carpeta.filePath(QStringLiteral("f.svg"));
    // The ending of the name picks the format: the png is read back as an image, and the svg is
    // searched for its texts.
    ASSERT_TRUE(menu->Guarda(png));
    ASSERT_TRUE(menu->Guarda(svg));
    EXPECT_EQ(QImage(png).size(), v->Plano().PicFibonacci()->size());
    QFile fichero(svg);
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(fichero.readAll());
    // The generator cuts a text where its script changes: "y = ", "α·", "e^(", "β", "x)".
    for (const char* parte : {">Fibonacci<", ">y = <", ">β<", ">F(n)<", ">1.800.000.000<"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte;
}

TEST_F(VentanaFibonacci, CoordenadasBajoElPuntero) {
    auto& plano = v->Plano();
    // At zoom 1 both axes run up to F(46), so the far corner reads the same number on each.
    plano.MuevePuntero({PlanoFibonacci::EjeXX2, PlanoFibonacci::EjeYY2});
    ASSERT_TRUE(plano.ReglasVisibles());
    EXPECT_EQ(plano.TextoLabelX(), QStringLiteral("1.836.311.903"));
    EXPECT_EQ(plano.TextoLabelY(), QStringLiteral("1.836.311.903"));
    plano.MuevePuntero({2238, 2040});  // half way up: the pointer reads half the scale
    EXPECT_EQ(plano.TextoLabelY(), QStringLiteral("918.155.952"));
    plano.MuevePuntero({100, 2000});  // left of the x axis
    EXPECT_FALSE(plano.ReglasVisibles());

    // With zoom 0 no x can be read, so even a point between the axes shows no rulers.
    Zoom(QStringLiteral("0"));
    plano.MuevePuntero({2000, 2000});
    EXPECT_FALSE(plano.ReglasVisibles());
}

TEST_F(VentanaFibonacci, SoloLasCeldasDeDatosSeCopian) {
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    // The signal is emitted by hand with row and column. Column 0 holds n and row 0 the titles, so
    // neither click may touch the clipboard.
    emit grid->Click(5, 0);
    emit grid->Click(0, 2);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
    emit grid->Click(12, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("144"));
}

TEST_F(VentanaFibonacci, ClicDerechoCopiaElGrafico) {
    v->MuestraFicha(2);
    QApplication::clipboard()->clear();
    QStringList opciones;
    // The timer has to be set before the click: the menu holds mouseClick until it closes, so its
    // entries can only be read and triggered from inside that wait. The checks after the click
    // count on this having happened.
    QTimer::singleShot(50, v.get(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* accion : menu->actions()) opciones << accion->text();
        menu->actions().value(0)->trigger();
        menu->close();
    });
    Lienzo* plot = v->Plano().PicFibonacci();
    QTest::mouseClick(plot, Qt::RightButton, {}, plot->rect().center());
    EXPECT_EQ(opciones,
              (QStringList{QStringLiteral("Copiar imagen"), QStringLiteral("Guardar imagen…")}));
    EXPECT_EQ(QApplication::clipboard()->image().size(), plot->grab().size());
}

}  // namespace
