/*
 * Tests the window with three recursive calculations: Ackermann's function in a grid, the
 * hailstone sequence and the search for palindromes by adding a number to its reverse. The button
 * that starts a run also stops it, and its click returns only when the run ends, while events are
 * still handled inside. A test that interrupts a run must therefore queue the second click or the
 * close before making the first one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "lessons/recursion/FormRecursion3.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

namespace {

// The window lives on the heap and deletes itself when closed, so it is held by a QPointer, which
// turns null at that moment. The grid pointers have no such protection and are valid only while
// the window is.
class VentanaRecursion3 : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta.path());
        v = new FormRecursion3;
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->resize(1280, 860);
        v->show();
        ack = v->findChild<Rejilla*>(QStringLiteral("FlexAck"));
        hail = v->findChild<Rejilla*>(QStringLiteral("FlexHail"));
    }
    void TearDown() override {
        // Null if the test has already closed the window, and deleting null does nothing.
        delete v.data();
        Sesion().setCarpeta(QString());
    }

    // Line edits are the common case, so T is given only for the other controls.
    template <class T = QLineEdit>
    T* Control(const char* nombre) {
        return v->findChild<T*>(QString::fromUtf8(nombre));
    }
    // Returns with the run finished, given up or stopped, so the grid can be read at once. The
    // default maximum is ample for the small cases; tests of the limits pass their own.
    void Ack(const char* x, const char* y, const char* maximo = "5000") {
        Control("TxtX")->setText(QString::fromUtf8(x));
        Control("TxtY")->setText(QString::fromUtf8(y));
        Control("txtMaxAck")->setText(QString::fromUtf8(maximo));
        Control<QPushButton>("cmdAck")->click();
    }
    // Row 0 and column 0 carry the values of y and x, hence the + 1 in both; y goes down and x
    // across.
    QString CeldaAck(int x, int y) { return ack->TextMatrix(y + 1, x + 1); }
    // A click on the button while its run goes on, after some milliseconds.
    void PulsaLuego(const char* boton, int ms) {
        QPushButton* b = Control<QPushButton>(boton);
        // The button is also the timer's context, so the click is dropped if the window is
        // destroyed before the time is up.
        QTimer::singleShot(ms, b, [b] { b->click(); });
    }

    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    QPointer<FormRecursion3> v;
    Rejilla* ack = nullptr;
    Rejilla* hail = nullptr;
};

TEST_F(VentanaRecursion3, AckermannLlenaLaRejilla) {
    EXPECT_EQ(ack->Rows(), 5000);
    EXPECT_EQ(ack->Cols(), 100);
    EXPECT_EQ(ack->TextMatrix(0, 3), QStringLiteral("2"));
    EXPECT_EQ(ack->TextMatrix(4, 0), QStringLiteral("3"));
    Ack("2", "3");
    EXPECT_EQ(ack->TextMatrix(4, 3), QStringLiteral("9"));
    EXPECT_EQ(ack->CellBackColor(4, 3), QColor(0, 255, 255));
    EXPECT_EQ(Control("txtAck")->text().left(4), QStringLiteral("Ack("));
    EXPECT_EQ(Control<QLabel>("lblTiempoAck")->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(Control<QPushButton>("cmdAck")->toolTip(), QStringLiteral("Calcular"));

    // A new run starts from an empty grid: the earlier value and highlight are gone.
    Ack("3", "3");
    // Ack(3, 3) = 2^6 - 3 = 61. The recursion comes down to Ack(1, 59) and Ack(0, 60), which have
    // the same value.
    EXPECT_EQ(CeldaAck(3, 3), QStringLiteral("61"));
    EXPECT_EQ(CeldaAck(0, 60), QStringLiteral("61"));
    EXPECT_EQ(CeldaAck(1, 59), QStringLiteral("61"));
    EXPECT_TRUE(CeldaAck(0, 61).isEmpty()) << "no y beyond 60 is reached";
    EXPECT_FALSE(ack->CellBackColor(4, 3).isValid());
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion3, MaximoSuperadoSeRinde) {
    Ack("3", "1", "10");
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("Demasiados cálculos."));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Me rindo"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Exclamacion);
    // Ack(3, 1) calls Ack(2, Ack(3, 0)) = Ack(2, 5). Both were still waiting for a result when the
    // maximum of 10 was passed, and a pending cell shows 0.
    EXPECT_EQ(CeldaAck(2, 5), QStringLiteral("0"));
    EXPECT_EQ(CeldaAck(3, 1), QStringLiteral("0"));
    EXPECT_EQ(Control<QPushButton>("cmdAck")->toolTip(), QStringLiteral("Calcular"));
    // 0 counts as not computed: the next run with room enough finds the value.
    Ack("3", "1");
    EXPECT_EQ(CeldaAck(3, 1), QStringLiteral("13"));
}

TEST_F(VentanaRecursion3, XGrandeHaceCrecerLaRejilla) {
    // x = 99 goes in column 100, one more than the initial 100 columns hold. The low maximum ends
    // the run soon, after the grid has grown.
    Ack("99", "0", "10");
    EXPECT_EQ(ack->Cols(), 101);
    EXPECT_EQ(ack->TextMatrix(0, 100), QStringLiteral("99"));
    EXPECT_EQ(dialogos.mensajes.size(), 1u);
}

TEST_F(VentanaRecursion3, RejillaDesmesuradaSeRehusa) {
    // With the maximum raised, the grid's size is the limit: 50,002 rows of 100 columns.
    Ack("1", "50000", "1000000");
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("Demasiados cálculos."));
    // Multiplied in 64 bits, so the product cannot overflow whatever the size of the grid.
    EXPECT_LE(int64_t(ack->Rows()) * ack->Cols(), FormRecursion3::CeldasMaximas);
}

TEST_F(VentanaRecursion3, ArgumentosNoValidosSeRechazan) {
    // A negative, a text that is no number, an empty box and a fraction get the same answer.
    for (const char* malo : {"-1", "abc", "", "1,5"}) {
        dialogos.mensajes.clear();
        Ack(malo, "2");
        ASSERT_EQ(dialogos.mensajes.size(), 1u) << malo;
        EXPECT_EQ(dialogos.mensajes[0].texto,
                  QStringLiteral("x e y deben ser enteros no negativos."));
        EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Ackermann"));
        EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);
    }
    dialogos.mensajes.clear();
    Ack("1", "1", "mucho");  // a maximum that is no number: nothing at all
    EXPECT_TRUE(dialogos.mensajes.empty());
    EXPECT_TRUE(CeldaAck(1, 1).isEmpty());
    Ack("1", "1", "1e30");  // a number, but beyond 32 bits: said, not ignored
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto,
              QStringLiteral("El mayor número permitido es 2147483647"));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Número demasiado grande"));
    EXPECT_TRUE(CeldaAck(1, 1).isEmpty());
}

TEST_F(VentanaRecursion3, AckermannSeDetieneConUnSegundoClic) {
    // Must come before Ack, which does not return until the run ends. Ack(3, 12) = 32765 is far
    // from finished after 150 ms.
    PulsaLuego("cmdAck", 150);
    Ack("3", "12", "100000");
    // Depending on where the click caught it, the cell is untouched or pending, but never holds a
    // value.
    EXPECT_TRUE(CeldaAck(3, 12).isEmpty() || CeldaAck(3, 12) == QStringLiteral("0"));
    // The clock that times the run must stop with it, and a stop asked for by the user gives no
    // message.
    EXPECT_FALSE(v->findChild<QTimer*>(QStringLiteral("TimerAck"))->isActive());
    EXPECT_EQ(Control<QPushButton>("cmdAck")->toolTip(), QStringLiteral("Calcular"));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion3, Hailstone) {
    // The start is evaluated first; the label repeats it as typed.
    struct Caso {
        const char* inicio;
        int iteraciones;
        const char* segundo;  // h(1)
    };
    // From 1 the sequence goes 4, 2, 1, so it takes 3 iterations and not 0. In the last case 5%1
    // is 0 and the start is 4; its text also contains %1, the placeholder of QString::arg, which
    // the label must show as typed.
    for (const Caso& c : {Caso{"27", 111, "82"}, Caso{"26+1", 111, "82"}, Caso{"1", 3, "4"},
                          Caso{"2", 1, "1"}, Caso{"5%1+4", 2, "2"}}) {
        Control("TxtInicial")->setText(QString::fromUtf8(c.inicio));
        Control<QPushButton>("cmdHail")->click();
        // Row 0 holds the start, so there is one row more than iterations.
        EXPECT_EQ(hail->Rows(), c.iteraciones + 1) << c.inicio;
        EXPECT_EQ(hail->TextMatrix(1, 1), QString::fromUtf8(c.segundo)) << c.inicio;
        EXPECT_EQ(hail->TextMatrix(c.iteraciones, 1), QStringLiteral("1"));
        EXPECT_EQ(Control<QLabel>("LabelHail")->text(),
                  QStringLiteral("Con ") + QString::fromUtf8(c.inicio) +
                      QStringLiteral(" se llega a 1 en ") + QString::number(c.iteraciones) +
                      QStringLiteral(" iteraciones."));
    }
    EXPECT_EQ(hail->TextMatrix(0, 1), QStringLiteral("4"));  // 5%1+4's value
    Control("TxtInicial")->setText(QStringLiteral("27"));
    Control<QPushButton>("cmdHail")->click();
    EXPECT_EQ(hail->TextMatrix(0, 1), QStringLiteral("27"));
    // 9232 is the highest value on the way down from 27.
    EXPECT_EQ(hail->TextMatrix(77, 1), QStringLiteral("9232"));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion3, HailstoneQueEntraEnUnCicloSinUno) {
    struct Caso {
        const char* inicio;
        QStringList valores;  // up to the first repeated one
    };
    // An odd number goes to 3n + 1 and an even one to n / 2: -5 gives -14, then -7, -20, -10 and
    // -5 again. The repeated value is written as well, so it counts among the rows.
    const Caso casos[] = {{"0", {"0", "0"}},
                          {"-1", {"-1", "-2", "-1"}},
                          {"-5", {"-5", "-14", "-7", "-20", "-10", "-5"}}};
    for (const Caso& c : casos) {
        Control("TxtInicial")->setText(QString::fromUtf8(c.inicio));
        Control<QPushButton>("cmdHail")->click();
        ASSERT_EQ(hail->Rows(), c.valores.size()) << c.inicio;
        for (int i = 0; i < c.valores.size(); ++i)
            EXPECT_EQ(hail->TextMatrix(i, 1), c.valores[i]) << c.inicio << " " << i;
        EXPECT_EQ(Control<QLabel>("LabelHail")->text(),
                  QStringLiteral("La sucesión entra en un ciclo que no pasa por 1."));
        EXPECT_EQ(Control<QPushButton>("cmdHail")->toolTip(), QStringLiteral("Calcular"));
    }
}

TEST_F(VentanaRecursion3, HailstoneRehusaLoQueNoEsEntero) {
    // A good run first, so that the 27 left in row 0 shows that the rejected starts did not touch
    // the grid. The label, on the other hand, is cleared.
    Control("TxtInicial")->setText(QStringLiteral("27"));
    Control<QPushButton>("cmdHail")->click();
    for (const char* malo : {"1/3", "abc", "", "2,5"}) {
        dialogos.mensajes.clear();
        Control("TxtInicial")->setText(QString::fromUtf8(malo));
        Control<QPushButton>("cmdHail")->click();
        ASSERT_EQ(dialogos.mensajes.size(), 1u) << malo;
        EXPECT_EQ(dialogos.mensajes[0].texto,
                  QStringLiteral("El número inicial debe ser un entero."));
        EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Hailstone"));
        EXPECT_EQ(hail->TextMatrix(0, 1), QStringLiteral("27")) << malo << ": nothing ran";
        EXPECT_TRUE(Control<QLabel>("LabelHail")->text().isEmpty()) << malo;
    }
}

TEST_F(VentanaRecursion3, HailstoneLargoSeDetiene) {
    Control("TxtInicial")->setText(QStringLiteral("2^100000"));  // 100.000 halvings
    PulsaLuego("cmdHail", 100);
    Control<QPushButton>("cmdHail")->click();
    // More than two rows show that the run had got going before it was stopped. The empty label
    // shows that no end was announced.
    EXPECT_GT(hail->Rows(), 2);
    EXPECT_TRUE(Control<QLabel>("LabelHail")->text().isEmpty());
    EXPECT_EQ(Control<QPushButton>("cmdHail")->toolTip(), QStringLiteral("Calcular"));
}

TEST_F(VentanaRecursion3, Capicuas) {
    auto* final = Control<QPlainTextEdit>("TxtCapFinal");
    QStringList vistos;
    // Collects each number as it appears, since after the click only the last would be left to
    // read.
    QObject::connect(final, &QPlainTextEdit::textChanged, final,
                     [&] { vistos << final->toPlainText(); });
    Control<QPushButton>("cmdCap")->click();
    // The signal may come more than once with the same text, so only the distinct ones count.
    vistos.removeDuplicates();
    // 176 + 671 = 847, 847 + 748 = 1595, and so on up to 14003 + 30041 = 44044, which reads the
    // same backwards.
    EXPECT_EQ(vistos, (QStringList{"176", "847", "1595", "7546", "14003", "44044"}));
    EXPECT_EQ(final->palette().color(QPalette::Text), QColor(192, 0, 0));
    // The start counts as the first iteration: six numbers, five additions.
    EXPECT_EQ(Control<QLabel>("lblCapProgreso")->text(),
              QStringLiteral("Iteraciones: 6    Cifras: 5"));
    struct Caso {
        const char* inicio;
        const char* capicua;
    };
    // 7 is a palindrome already and needs no addition, 10 + 01 = 11 needs one, and 89 is a long
    // climb.
    for (const Caso& c : {Caso{"7", "7"}, Caso{"10", "11"}, Caso{"89", "8813200023188"}}) {
        Control("TxtCapInicial")->setText(QString::fromUtf8(c.inicio));
        Control<QPushButton>("cmdCap")->click();
        EXPECT_EQ(final->toPlainText(), QString::fromUtf8(c.capicua)) << c.inicio;
    }
}

TEST_F(VentanaRecursion3, CapicuaDe196SeDetiene) {
    Control("TxtCapInicial")->setText(QStringLiteral("196"));
    auto* final = Control<QPlainTextEdit>("TxtCapFinal");
    auto* progreso = Control<QLabel>("lblCapProgreso");
    // What the label says while the run goes on, at the moment of the stop click.
    QString enMarcha, numeroEnMarcha;
    QPushButton* boton = Control<QPushButton>("cmdCap");
    // Captures locals by reference, which holds because the timer fires inside the click below,
    // before the test goes on. The texts are copied before stopping, as the stop may change them.
    QTimer::singleShot(300, boton, [&] {
        enMarcha = progreso->text();
        numeroEnMarcha = final->toPlainText();
        boton->click();
    });
    boton->click();
    static const QRegularExpression patron(
        QStringLiteral("^Iteraciones: ([0-9.]+)    Cifras: ([0-9.]+)$"));
    const QRegularExpressionMatch m = patron.match(enMarcha);
    ASSERT_TRUE(m.hasMatch()) << enMarcha.toStdString();
    // The label groups its digits with points, which toInt would not accept.
    EXPECT_GT(m.captured(1).remove(u'.').toInt(), 10);
    // The digits counted are those of the number on show, or of the one just before it.
    EXPECT_NEAR(m.captured(2).remove(u'.').toInt(), numeroEnMarcha.size(), 1);
    const QString s = final->toPlainText();
    EXPECT_GT(s.size(), 10);
    // Stopped halfway, the number on show is no palindrome and must not have the colour of one.
    EXPECT_NE(s, FormRecursion3::Invierte(s));
    EXPECT_NE(final->palette().color(QPalette::Text), QColor(192, 0, 0));
    EXPECT_EQ(Control<QPushButton>("cmdCap")->toolTip(), QStringLiteral("Calcular"));
}

TEST_F(VentanaRecursion3, CapicuaVacioDesactivaElBoton) {
    // Blanks alone count as empty.
    Control("TxtCapInicial")->setText(QStringLiteral("  "));
    EXPECT_FALSE(Control<QPushButton>("cmdCap")->isEnabled());
    Control("TxtCapInicial")->setText(QStringLiteral("12"));
    EXPECT_TRUE(Control<QPushButton>("cmdCap")->isEnabled());
}

TEST_F(VentanaRecursion3, CerrarDuranteUnCalculoLoTermina) {
    for (const char* boton : {"cmdHail", "cmdCap", "cmdAck"}) {
        // The close in each round destroys the window, so each button needs a new one.
        SetUp();
        // The slow inputs of the three calculations are all set, so whichever button comes up
        // starts a run that is still going when the close arrives.
        Control("TxtInicial")->setText(QStringLiteral("2^100000"));
        Control("TxtCapInicial")->setText(QStringLiteral("196"));
        Control("TxtX")->setText(QStringLiteral("3"));
        Control("TxtY")->setText(QStringLiteral("12"));
        Control("txtMaxAck")->setText(QStringLiteral("100000"));
        // A second QPointer to the same window, which lets the timer and the checks find out that
        // it is gone.
        QPointer<FormRecursion3> ventana = v;
        QTimer::singleShot(150, ventana, [ventana] { ventana->close(); });
        Control<QPushButton>(boton)->click();
        // A window with WA_DeleteOnClose is deleted by a later event and not inside close(), so
        // events are handled until the pointer turns null, for 20 rounds at most.
        for (int i = 0; i < 20 && ventana; ++i) QApplication::processEvents();
        EXPECT_TRUE(ventana.isNull()) << boton;
    }
}

}  // namespace
