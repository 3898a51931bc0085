#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "lessons/recursion/FormRecursion2.h"
#include "shell/clsSesion.h"
#include "widgets/MenuImagenLienzo.h"
#include "widgets/Rejilla.h"

namespace {

class VentanaRecursion2 : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta.path());
        v.resize(1280, 860);
        v.show();
        grid = v.findChild<Rejilla*>(QStringLiteral("FlexValores"));
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override { Sesion().setCarpeta(QString()); }

    QLineEdit* Caja(const char* nombre) {
        return v.findChild<QLineEdit*>(QString::fromUtf8(nombre));
    }
    void Funcion(const char* alfa, const char* beta, const char* f1, const char* f2,
                 const char* modulo) {
        Caja("txtAlfa")->setText(QString::fromUtf8(alfa));
        Caja("TxtBeta")->setText(QString::fromUtf8(beta));
        Caja("TxtF1")->setText(QString::fromUtf8(f1));
        Caja("txtF2")->setText(QString::fromUtf8(f2));
        Caja("txtMódulo")->setText(QString::fromUtf8(modulo));
        v.findChild<QPushButton*>(QStringLiteral("cmdFunción"))->click();
    }
    const Lienzo::Figura* Punto(int i) { return v.Plano()->FiguraDe(v.PuntoFuncion(i)); }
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
    EXPECT_EQ(grid->Rows(), 251);
    EXPECT_EQ(grid->TextMatrix(250, 0), QStringLiteral("250"));
    EXPECT_TRUE(grid->TextMatrix(1, 1).isEmpty());
    EXPECT_FALSE(Punto(0)->visible);
}

TEST_F(VentanaRecursion2, FibonacciModuloDiez) {
    Funcion("1", "1", "1", "1", "10");
    EXPECT_EQ(Caja("txtInicioPeriodo")->text(), QStringLiteral("1"));
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("60"));
    EXPECT_EQ(grid->TextMatrix(7, 1), QStringLiteral("3"));
    for (int fila : {1, 61, 121, 181, 241})
        EXPECT_TRUE(grid->CellBackColor(fila, 1).isValid()) << fila;
    for (int fila : {2, 60, 62, 240}) EXPECT_FALSE(grid->CellBackColor(fila, 1).isValid()) << fila;
    // f(1) = 1 of m − 1 = 9 steps up from the axis; f(60) = 0 sits on it.
    const double paso = (FormRecursion2::Y1 - FormRecursion2::Y2) / 9;
    EXPECT_NEAR(Punto(1)->caja.center().y(), FormRecursion2::Y1 - paso, 1);
    EXPECT_NEAR(Punto(60)->caja.center().y(), FormRecursion2::Y1, 1);
    EXPECT_EQ(Punto(1)->caja.width(), 100);
    EXPECT_EQ(Punto(1)->relleno, QColor(0, 0, 255));
    EXPECT_EQ(Punto(60)->relleno, QColor(235, 140, 0));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion2, ModuloUnoNoColocaPuntosNiReglas) {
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
    Funcion("2", "0", "1", "2", "8");
    EXPECT_EQ(Caja("txtInicioPeriodo")->text(), QStringLiteral("4"));
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("1"));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Punto(i)->relleno, QColor(0, 170, 0)) << i;
    EXPECT_NE(Punto(4)->relleno, QColor(0, 170, 0));
}

TEST_F(VentanaRecursion2, ModuloQueDesbordaAvisaDePeriodoGrande) {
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
    Funcion("1", "1", "1", "1", "10");
    // A modulus that is no number, or not above 0, clears the period silently.
    for (const char* modulo : {"", "abc", "0", "-3"}) {
        Caja("txtMódulo")->setText(QString::fromUtf8(modulo));
        v.findChild<QPushButton*>(QStringLiteral("cmdCalcular"))->click();
        EXPECT_EQ(v.Sucesion().Periodo(), 0) << modulo;
        EXPECT_EQ(v.Sucesion().Modulo(), 0) << modulo;
        EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("0")) << modulo;
    }
    // A coefficient that does not evaluate stops the function unaccepted.
    Funcion("1", "x+", "1", "1", "10");
    EXPECT_EQ(v.Sucesion().Modulo(), 0);
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion2, ModuloComoExpresion) {
    Funcion("1", "1", "1", "1", "2^5");
    EXPECT_EQ(v.Sucesion().Modulo(), 32);
    EXPECT_EQ(Caja("txtMódulo")->toolTip(), QStringLiteral("2^5=32"));
    EXPECT_EQ(Caja("TxtPeriodo")->text(), QStringLiteral("48"));
    Caja("txtMódulo")->setText(QStringLiteral("10"));
    v.findChild<QPushButton*>(QStringLiteral("cmdCalcular"))->click();
    EXPECT_EQ(Caja("txtMódulo")->toolTip(), QStringLiteral("10"));
}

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
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    grid->setRow(5);
    grid->setCol(1);
    emit grid->Click(5, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5"));
}

TEST_F(VentanaRecursion2, ImagenDelPlanoSeGuardaEnPng) {
    Funcion("1", "1", "1", "1", "10");
    MenuImagenLienzo menu(v.Plano());
    const QString ruta = carpeta.filePath(QStringLiteral("plano.png"));
    ASSERT_TRUE(menu.GuardaImagen(ruta));
    QImage imagen(ruta);
    EXPECT_FALSE(imagen.isNull());
}

}  // namespace
