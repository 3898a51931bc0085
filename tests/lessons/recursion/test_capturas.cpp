// Pictures of both windows with worked cases, for looking at: skipped unless QUELDA_CAPTURAS
// names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "lessons/recursion/FormRecursion2.h"
#include "lessons/recursion/FormRecursion3.h"
#include "shell/clsSesion.h"
#include "support/Esperas.h"
#include "widgets/Rejilla.h"

namespace {

// Unset and set to nothing both give an empty string, so either one skips the tests.
QString Destino() {
    return qEnvironmentVariable("QUELDA_CAPTURAS");
}

// Several rounds of events are run because handling one, such as a layout, can post others, such
// as a repaint. EXPECT lets the remaining pictures be taken when one can't be saved.
void Guarda(QWidget& v, const QString& nombre) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(v.grab().save(QDir(Destino()).filePath(nombre + QStringLiteral(".png"))));
}

// T must match the control's class as well as its name: findChild returns null otherwise, and
// setText would then be called on null.
template <class T>
void Escribe(QWidget& v, const char* nombre, const char* texto) {
    v.findChild<T*>(QString::fromUtf8(nombre))->setText(QString::fromUtf8(texto));
}

TEST(CapturasRecursion, RecursionModular) {
    if (Destino().isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
    QDir().mkpath(Destino());
    InitBigNum(100);
    GrabadorDialogos dialogos;
    Sesion().setCarpeta(qEnvironmentVariable("QUELDA_CARPETA", QDir::tempPath()));
    FormRecursion2 v;
    v.resize(1280, 860);
    v.show();
    auto* dialogo = v.findChild<QTabWidget*>(QStringLiteral("TabFunción"));
    Guarda(v, QStringLiteral("recursion2_funcion"));
    v.findChild<QPushButton*>(QStringLiteral("cmdFunción"))->click();
    dialogo->setCurrentIndex(1);
    QApplication::processEvents();
    // The position is given in the plot's logical units and turned into widget pixels, as a real
    // mouse event would carry it. sendEvent delivers it before returning, so the plot has reacted
    // by the time the picture is taken.
    const QPointF pixel = v.Plano()->APixeles(QPointF(9000, 6000));
    QMouseEvent mover(QEvent::MouseMove, pixel, v.Plano()->mapToGlobal(pixel), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.Plano(), &mover);
    Guarda(v, QStringLiteral("recursion2_representacion"));
    Escribe<QLineEdit>(v, "txtAlfa", "2");
    Escribe<QLineEdit>(v, "TxtBeta", "3");
    Escribe<QLineEdit>(v, "txtMódulo", "97");
    // With plain numbers in the boxes the sequence is ready when click() returns, so there is no
    // wait here.
    v.findChild<QPushButton*>(QStringLiteral("cmdFunción"))->click();
    Guarda(v, QStringLiteral("recursion2_representacion97"));
    dialogo->setCurrentIndex(2);
    Guarda(v, QStringLiteral("recursion2_valores"));
    dialogo->setCurrentIndex(3);
    Guarda(v, QStringLiteral("recursion2_cuestiones"));
    Sesion().setCarpeta(QString());
}

TEST(CapturasRecursion, FuncionesRecursivas) {
    if (Destino().isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
    QDir().mkpath(Destino());
    InitBigNum(100);
    GrabadorDialogos dialogos;
    Sesion().setCarpeta(qEnvironmentVariable("QUELDA_CARPETA", QDir::tempPath()));
    FormRecursion3 v;
    v.resize(1280, 860);
    v.show();
    auto* dialogo = v.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    Escribe<QLineEdit>(v, "TxtX", "3");
    Escribe<QLineEdit>(v, "TxtY", "8");
    // Each run is a job: the picture waits for it to deliver.
    const auto pulsa = [&v](const char* boton) {
        v.findChild<QPushButton*>(QString::fromUtf8(boton))->click();
        EXPECT_TRUE(EsperaFin(&v));
    };
    // The time is printed for information and checked against no limit. It covers the click, the
    // job and the delivery of its result.
    QElapsedTimer reloj;
    reloj.start();
    pulsa("cmdAck");
    std::printf("Ack(3, 8): %lld ms\n", static_cast<long long>(reloj.elapsed()));
    Escribe<QLineEdit>(v, "TxtX", "2");
    Escribe<QLineEdit>(v, "TxtY", "3");
    pulsa("cmdAck");
    Guarda(v, QStringLiteral("recursion3_ackermann"));
    Escribe<QLineEdit>(v, "TxtX", "3");
    Escribe<QLineEdit>(v, "TxtY", "3");
    pulsa("cmdAck");
    // Puts the first data row and column at the corner of the view, so the picture doesn't depend
    // on where the table was scrolled.
    v.findChild<Rejilla*>(QStringLiteral("FlexAck"))->setTopRow(1);
    v.findChild<Rejilla*>(QStringLiteral("FlexAck"))->setLeftCol(1);
    Guarda(v, QStringLiteral("recursion3_ackermann_tabla"));
    dialogo->setCurrentIndex(1);
    // Nothing has been typed for this run or the first palindrome run: both start from the values
    // already in the window's boxes.
    pulsa("cmdHail");
    Guarda(v, QStringLiteral("recursion3_hailstone"));
    dialogo->setCurrentIndex(2);
    pulsa("cmdCap");
    Guarda(v, QStringLiteral("recursion3_capicuas"));
    Escribe<QLineEdit>(v, "TxtCapInicial", "89");
    pulsa("cmdCap");
    Guarda(v, QStringLiteral("recursion3_capicuas89"));
    Escribe<QLineEdit>(v, "TxtCapInicial", "196");
    QPushButton* cap = v.findChild<QPushButton*>(QStringLiteral("cmdCap"));
    cap->click();
    // 196 reaches no known palindrome, so a second click on the same button has to stop the run.
    // It is scheduled before EsperaFin, whose wait lets the timer fire; pulsa would wait first and
    // never get to the stop.
    QTimer::singleShot(1500, cap, [cap] { cap->click(); });
    EXPECT_TRUE(EsperaFin(&v));
    Guarda(v, QStringLiteral("recursion3_capicuas196"));
    Sesion().setCarpeta(QString());
}

TEST(CapturasRecursion, PaginasDeAyuda) {
    if (Destino().isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está definida";
    const QString doc = qEnvironmentVariable("QUELDA_DOC");
    if (doc.isEmpty()) GTEST_SKIP() << "QUELDA_DOC no está definida";
    for (const QString& pagina : {QStringLiteral("Recursión2"), QStringLiteral("Recursión3")}) {
        QTextBrowser vista;
        // grab() takes just the widget's own area and doesn't scroll, so this height decides how
        // much of the help page gets into the picture.
        vista.resize(1000, 1800);
        vista.setSource(QUrl::fromLocalFile(QDir(doc).filePath(pagina + QStringLiteral(".html"))));
        vista.show();
        Guarda(vista, QStringLiteral("ayuda_") + pagina);
    }
}

}  // namespace
