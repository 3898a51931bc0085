/*
 * Drives the FormRecursion3 window as a user would: it fills boxes found by object name, clicks a
 * button, waits with EsperaFin for the run to be delivered, and then reads the grids, labels,
 * tooltips and recorded dialogs. A run is still pending when its click returns, so results are
 * checked after the wait, while the stop and close tests act before it. Every test has its own
 * window, temporary folder and dialog recorder. The recorder keeps adding to one list, so loops
 * that expect a single message clear it before each case.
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
#include "support/Esperas.h"
#include "widgets/Rejilla.h"

namespace {

class VentanaRecursion3 : public testing::Test {
protected:
    // InitBigNum and the session folder come before the window, so that it is built with both
    // already in place. The two grid pointers belong to the window and are valid only while it
    // lives.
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
        // The window deletes itself if a test closes it. The QPointer is then null, and deleting
        // null does nothing, so the window is not deleted twice.
        delete v.data();
        // The temporary folder is removed when the fixture is destroyed, just after this, so the
        // session must stop pointing to it.
        Sesion().setCarpeta(QString());
    }

    // T defaults to the text box, the commonest control here. A name with no child of type T gives
    // null, which the callers dereference, so both must match the form exactly.
    template <class T = QLineEdit>
    T* Control(const char* nombre) {
        return v->findChild<T*>(QString::fromUtf8(nombre));
    }
    // A click on the button, and the run it starts delivered.
    void Pulsa(const char* boton) {
        // The ASSERT below leaves only this helper when the wait fails; the calling test goes on
        // to its next line.
        Control<QPushButton>(boton)->click();
        ASSERT_TRUE(EsperaFin(v));
    }
    void Ack(const char* x, const char* y, const char* maximo = "5000") {
        Control("TxtX")->setText(QString::fromUtf8(x));
        Control("TxtY")->setText(QString::fromUtf8(y));
        Control("txtMaxAck")->setText(QString::fromUtf8(maximo));
        Pulsa("cmdAck");
    }
    // Row 0 and column 0 hold the headings, so the value for (x, y) is one further on in both
    // directions, and the row comes first: (2, 3) is TextMatrix(4, 3).
    QString CeldaAck(int x, int y) { return ack->TextMatrix(y + 1, x + 1); }

    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    QPointer<FormRecursion3> v;
    Rejilla* ack = nullptr;
    Rejilla* hail = nullptr;
};

TEST_F(VentanaRecursion3, AckermannLlenaLaRejilla) {
    EXPECT_EQ(ack->Rows(), 5000);
    EXPECT_EQ(ack->Cols(), 100);
    // Headings start at 0, so column 3 is x = 2 and row 4 is y = 3.
    EXPECT_EQ(ack->TextMatrix(0, 3), QStringLiteral("2"));
    EXPECT_EQ(ack->TextMatrix(4, 0), QStringLiteral("3"));
    Ack("2", "3");
    // Ack(2, y) = 2y + 3, so y = 3 gives 9, and the cell of the requested result is the one
    // highlighted.
    EXPECT_EQ(ack->TextMatrix(4, 3), QStringLiteral("9"));
    EXPECT_EQ(ack->CellBackColor(4, 3), QColor(0, 255, 255));
    EXPECT_EQ(Control("txtAck")->text().left(4), QStringLiteral("Ack("));
    EXPECT_EQ(Control<QLabel>("lblTiempoAck")->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(Control<QPushButton>("cmdAck")->toolTip(), QStringLiteral("Calcular"));

    // A new run starts from an empty grid: the earlier value and highlight are gone.
    Ack("3", "3");
    // Ack(3, y) = 2^(y+3) - 3, so y = 3 gives 61. The recursion gets there through Ack(2, 29),
    // Ack(1, 59) and Ack(0, 60), all 61, which is why y = 60 is the last row filled.
    EXPECT_EQ(CeldaAck(3, 3), QStringLiteral("61"));
    EXPECT_EQ(CeldaAck(0, 60), QStringLiteral("61"));
    EXPECT_EQ(CeldaAck(1, 59), QStringLiteral("61"));
    EXPECT_TRUE(CeldaAck(0, 61).isEmpty()) << "no y beyond 60 is reached";
    EXPECT_FALSE(ack->CellBackColor(4, 3).isValid());
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion3, MaximoSuperadoSeRinde) {
    Ack("3", "1", "10");
    // A fatal check, because indexing an empty list on the next line would be undefined behaviour.
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("Demasiados cálculos."));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Me rindo"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Exclamacion);
    // Ack(3, 0) is 5, so Ack(3, 1) waits for Ack(2, 5). Both were begun and unfinished when the
    // maximum of 10 ended the run, and each keeps a 0.
    EXPECT_EQ(CeldaAck(2, 5), QStringLiteral("0"));
    EXPECT_EQ(CeldaAck(3, 1), QStringLiteral("0"));
    EXPECT_EQ(Control<QPushButton>("cmdAck")->toolTip(), QStringLiteral("Calcular"));
    // 0 counts as not computed: the next run with room enough finds the value.
    Ack("3", "1");
    EXPECT_EQ(CeldaAck(3, 1), QStringLiteral("13"));
}

TEST_F(VentanaRecursion3, XGrandeHaceCrecerLaRejilla) {
    Ack("99", "0", "10");
    // x = 99 goes in column 100, one past the last of the initial 100 columns, so the grid needs
    // 101. The maximum of 10 then ends the run, hence the single dialog.
    EXPECT_EQ(ack->Cols(), 101);
    EXPECT_EQ(ack->TextMatrix(0, 100), QStringLiteral("99"));
    EXPECT_EQ(dialogos.mensajes.size(), 1u);
}

TEST_F(VentanaRecursion3, RejillaDesmesuradaSeRehusa) {
    // With the maximum raised, the grid's size is the limit: 50,002 rows of 100 columns.
    Ack("1", "50000", "1000000");
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("Demasiados cálculos."));
    // Widening before the multiplication keeps the product of two int sizes from overflowing.
    EXPECT_LE(int64_t(ack->Rows()) * ack->Cols(), FormRecursion3::CeldasMaximas);
}

TEST_F(VentanaRecursion3, ArgumentosNoValidosSeRechazan) {
    // A fraction, a failure or a value beyond 32 bits, typed or as an expression's value.
    for (const char* malo : {"-1", "abc", "", "1,5", "5/2", "10^30", "2-3"}) {
        // Without this the messages of earlier cases would add up and the count of 1 would fail
        // from the second case on.
        dialogos.mensajes.clear();
        Ack(malo, "2");
        ASSERT_EQ(dialogos.mensajes.size(), 1u) << malo;
        EXPECT_EQ(dialogos.mensajes[0].texto,
                  QStringLiteral("x e y deben ser enteros no negativos."));
        EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Ackermann"));
        EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);
        EXPECT_TRUE(CeldaAck(0, 2).isEmpty()) << malo << ": nothing ran";
    }
    // The boxes take expressions, as every box of the program does.
    dialogos.mensajes.clear();
    // The values are 2, 3 and 5000, the same run as Ack("2", "3"), so the cell must hold 9 again.
    Ack("1+1", "2^2-1", "10*500");
    EXPECT_EQ(CeldaAck(2, 3), QStringLiteral("9"));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion3, AckermannSeDetieneConUnSegundoClic) {
    // The whole of the largest run the grid allows takes milliseconds on the worker: the
    // stop comes right after the start, before the run can deliver.
    Control("TxtX")->setText(QStringLiteral("3"));
    // Ack(3, 12) = 2^15 - 3 = 32765, and reaching it takes y up to 32764.
    Control("TxtY")->setText(QStringLiteral("12"));
    Control("txtMaxAck")->setText(QStringLiteral("100000"));
    auto* boton = Control<QPushButton>("cmdAck");
    boton->click();
    // No events are processed between the clicks, so the run cannot be delivered in between and
    // the second click surely finds it pending.
    ASSERT_TRUE(v->Calculando()) << "the run delivered inside its click";
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Detener cálculo"));
    boton->click();
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Calcular")) << "the stop shows at once";
    boton->click();  // while it winds down: nothing
    ASSERT_TRUE(EsperaFin(v));
    // An empty cell was never reached and a 0 was left unfinished. Any other value would mean that
    // the run got to its end despite the stop.
    EXPECT_TRUE(CeldaAck(3, 12).isEmpty() || CeldaAck(3, 12) == QStringLiteral("0"));
    EXPECT_FALSE(v->findChild<QTimer*>(QStringLiteral("TimerAck"))->isActive());
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Calcular"));
    EXPECT_TRUE(dialogos.mensajes.empty());
    // Nothing was left started by the third click.
    QCoreApplication::processEvents();
    // A run that the third click had queued would have started while the events above were
    // processed.
    EXPECT_FALSE(v->Calculando());
}

TEST_F(VentanaRecursion3, Hailstone) {
    // The start is evaluated first; the label repeats it as typed.
    struct Caso {
        const char* inicio;
        int iteraciones;
        const char* segundo;  // h(1)
    };
    // Even numbers are halved and odd ones go to 3n + 1. A start of 1 is not taken as the end: it
    // goes 4, 2, 1 in 3 steps. The text 5%1+4 is worth 4 and contains %1, a placeholder of
    // QString::arg, so a label built with chained arg() calls would come out altered.
    for (const Caso& c : {Caso{"27", 111, "82"}, Caso{"26+1", 111, "82"}, Caso{"1", 3, "4"},
                          Caso{"2", 1, "1"}, Caso{"5%1+4", 2, "2"}}) {
        Control("TxtInicial")->setText(QString::fromUtf8(c.inicio));
        Pulsa("cmdHail");
        // There is no heading row: row 0 holds the start and row i the value after i steps, with
        // the step number in column 0. For 27 that is 112 rows, the last numbered 111.
        EXPECT_EQ(hail->Rows(), c.iteraciones + 1) << c.inicio;
        EXPECT_EQ(hail->TextMatrix(1, 1), QString::fromUtf8(c.segundo)) << c.inicio;
        EXPECT_EQ(hail->TextMatrix(c.iteraciones, 1), QStringLiteral("1"));
        EXPECT_EQ(hail->TextMatrix(c.iteraciones, 0), QString::number(c.iteraciones));
        EXPECT_EQ(Control<QLabel>("LabelHail")->text(),
                  QStringLiteral("Con ") + QString::fromUtf8(c.inicio) +
                      QStringLiteral(" se llega a 1 en ") + QString::number(c.iteraciones) +
                      QStringLiteral(" iteraciones."));
    }
    EXPECT_EQ(hail->TextMatrix(0, 1), QStringLiteral("4"));  // 5%1+4's value
    Control("TxtInicial")->setText(QStringLiteral("27"));
    Pulsa("cmdHail");
    EXPECT_EQ(hail->TextMatrix(0, 1), QStringLiteral("27"));
    // 9232 is the highest value of the sequence of 27, reached at step 77.
    EXPECT_EQ(hail->TextMatrix(77, 1), QStringLiteral("9232"));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRecursion3, HailstoneQueEntraEnUnCicloSinUno) {
    struct Caso {
        const char* inicio;
        QStringList valores;  // up to the first repeated one
    };
    // The same rule on zero and negative numbers: 0 halves to 0; -1 gives 3(-1) + 1 = -2 and then
    // -1; -5 gives -14, -7, -20, -10 and -5. None passes through 1, so the run must end at the
    // first repeated value, which is listed too.
    const Caso casos[] = {{"0", {"0", "0"}},
                          {"-1", {"-1", "-2", "-1"}},
                          {"-5", {"-5", "-14", "-7", "-20", "-10", "-5"}}};
    for (const Caso& c : casos) {
        Control("TxtInicial")->setText(QString::fromUtf8(c.inicio));
        Pulsa("cmdHail");
        ASSERT_EQ(hail->Rows(), c.valores.size()) << c.inicio;
        for (int i = 0; i < c.valores.size(); ++i)
            EXPECT_EQ(hail->TextMatrix(i, 1), c.valores[i]) << c.inicio << " " << i;
        EXPECT_EQ(Control<QLabel>("LabelHail")->text(),
                  QStringLiteral("La sucesión entra en un ciclo que no pasa por 1."));
        EXPECT_EQ(Control<QPushButton>("cmdHail")->toolTip(), QStringLiteral("Calcular"));
    }
}

TEST_F(VentanaRecursion3, HailstoneRehusaLoQueNoEsEntero) {
    Control("TxtInicial")->setText(QStringLiteral("27"));
    // This valid run leaves 27 in row 0 as a witness: a refused start must keep the grid but empty
    // the label.
    Pulsa("cmdHail");
    for (const char* malo : {"1/3", "abc", "", "2,5"}) {
        dialogos.mensajes.clear();
        Control("TxtInicial")->setText(QString::fromUtf8(malo));
        // Clicked directly instead of through Pulsa, so that Calculando() is checked before any
        // event is processed.
        Control<QPushButton>("cmdHail")->click();
        EXPECT_FALSE(v->Calculando()) << malo << ": nothing runs";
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
    auto* boton = Control<QPushButton>("cmdHail");
    boton->click();
    // The rows come while it runs, each numbered.
    ASSERT_TRUE(EsperaA([&] { return !hail->TextMatrix(3, 1).isEmpty(); }));
    EXPECT_TRUE(v->Calculando());
    EXPECT_EQ(hail->TextMatrix(3, 0), QStringLiteral("3"));
    boton->click();
    ASSERT_TRUE(EsperaFin(v));
    // Rows fill from the top, so the first blank value marks the end of what the run left; the
    // bound covers a grid filled to its last row.
    int filas = 0;
    while (filas < hail->Rows() && !hail->TextMatrix(filas, 1).isEmpty()) ++filas;
    EXPECT_GT(filas, 3);
    // A complete run would have 100,001 rows: the start and its 100,000 halvings.
    EXPECT_LT(filas, 100001);
    // The stopped run leaves its rows and no more: the grid is no longer than they are,
    // or than before the run.
    EXPECT_EQ(hail->Rows(), std::max(filas, 50));
    EXPECT_TRUE(Control<QLabel>("LabelHail")->text().isEmpty());
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Calcular"));
}

TEST_F(VentanaRecursion3, Capicuas) {
    auto* final = Control<QPlainTextEdit>("TxtCapFinal");
    QStringList vistos;
    // Records the text at each change, in order. The later runs of this test add to the list too,
    // so it is checked before they start.
    QObject::connect(final, &QPlainTextEdit::textChanged, final,
                     [&] { vistos << final->toPlainText(); });
    Pulsa("cmdCap");
    // The box shows the sums as they come, at the window's pace: some of them, in order,
    // and the palindrome last.
    const QStringList sumas{"176", "847", "1595", "7546", "14003", "44044"};
    // The signal may come more than once for the same text, and a repeat would fail the order
    // check below.
    vistos.removeDuplicates();
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_EQ(vistos.last(), QStringLiteral("44044"));
    qsizetype desde = 0;
    for (const QString& visto : vistos) {
        // The search begins after the previous match, so a sum out of order gives -1 just as an
        // unknown text does. After 847, at index 1, the search starts at 2 and a late 176 is not
        // found.
        const qsizetype i = sumas.indexOf(visto, desde);
        EXPECT_GE(i, desde) << visto.toStdString() << " out of order or not a sum";
        desde = i + 1;
    }
    EXPECT_EQ(final->palette().color(QPalette::Text), QColor(192, 0, 0));
    EXPECT_EQ(Control<QLabel>("lblCapProgreso")->text(),
              QStringLiteral("Iteraciones: 6    Cifras: 5"));
    struct Caso {
        const char* inicio;
        const char* capicua;
    };
    // 7 is a palindrome already and stays as it is, 10 + 01 gives 11 in one step, and 89 needs 24
    // steps.
    for (const Caso& c : {Caso{"7", "7"}, Caso{"10", "11"}, Caso{"89", "8813200023188"}}) {
        Control("TxtCapInicial")->setText(QString::fromUtf8(c.inicio));
        Pulsa("cmdCap");
        EXPECT_EQ(final->toPlainText(), QString::fromUtf8(c.capicua)) << c.inicio;
    }
}

TEST_F(VentanaRecursion3, CapicuaDe196SeDetiene) {
    // No palindrome is known to come from 196, so the run lasts until it is stopped.
    Control("TxtCapInicial")->setText(QStringLiteral("196"));
    auto* final = Control<QPlainTextEdit>("TxtCapFinal");
    auto* progreso = Control<QLabel>("lblCapProgreso");
    static const QRegularExpression patron(
        QStringLiteral("^Iteraciones: ([0-9.]+)    Cifras: ([0-9.]+)$"));
    // Dots separate thousands, so "1.234" is read as 1234. A label not yet in the expected form
    // gives -1, which keeps the wait below going.
    const auto iteraciones = [&] {
        QRegularExpressionMatch m = patron.match(progreso->text());
        return m.hasMatch() ? m.captured(1).remove(u'.').toInt() : -1;
    };
    QPushButton* boton = Control<QPushButton>("cmdCap");
    boton->click();
    // The label and the box say how far it has got while it goes.
    ASSERT_TRUE(EsperaA([&] { return iteraciones() > 10; }));
    // The label and the box are read with no events processed in between, so both belong to the
    // same update.
    const QRegularExpressionMatch m = patron.match(progreso->text());
    EXPECT_EQ(m.captured(2).remove(u'.').toInt(), final->toPlainText().size())
        << "the digits counted are those of the number on show";
    boton->click();
    ASSERT_TRUE(EsperaFin(v));
    const QString s = final->toPlainText();
    EXPECT_GT(s.size(), 10);
    // The stopped run leaves its last number on show, not a palindrome and therefore not in the
    // red of a finished search.
    EXPECT_NE(s, FormRecursion3::Invierte(s));
    EXPECT_GE(iteraciones(), 10);
    EXPECT_NE(final->palette().color(QPalette::Text), QColor(192, 0, 0));
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Calcular"));
}

TEST_F(VentanaRecursion3, CapicuaVacioDesactivaElBoton) {
    // Blanks alone count as an empty start.
    Control("TxtCapInicial")->setText(QStringLiteral("  "));
    EXPECT_FALSE(Control<QPushButton>("cmdCap")->isEnabled());
    Control("TxtCapInicial")->setText(QStringLiteral("12"));
    EXPECT_TRUE(Control<QPushButton>("cmdCap")->isEnabled());
}

TEST_F(VentanaRecursion3, CerrarDuranteUnCalculoLoTermina) {
    // Closed right after the click, while the run is still on its way: the window goes at
    // once, and its job's thread ends soon after.
    for (const char* boton : {"cmdHail", "cmdCap", "cmdAck"}) {
        // Each button gets a window of its own, because closing it destroys it. The QPointer
        // turning null is what shows that it has gone.
        QPointer<FormRecursion3> ventana = new FormRecursion3;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->show();
        const auto escribe = [&](const char* caja, const char* texto) {
            ventana->findChild<QLineEdit*>(QString::fromUtf8(caja))->setText(texto);
        };
        // All the boxes get long inputs, whichever button is pressed, so that each of the three
        // runs is still pending at the close.
        escribe("TxtInicial", "2^100000");
        escribe("TxtCapInicial", "196");
        escribe("TxtX", "3");
        escribe("TxtY", "12");
        escribe("txtMaxAck", "100000");
        ventana->findChild<QPushButton*>(QString::fromUtf8(boton))->click();
        EXPECT_TRUE(ventana->Calculando()) << boton;
        ventana->close();
        // Deletion on close is deferred to the event loop, so it has to be waited for.
        EXPECT_TRUE(EsperaA([&] { return ventana.isNull(); }, 3000)) << boton;
    }
    // The window may go before its worker does; waiting here keeps a thread from running on into
    // the next test.
    EXPECT_TRUE(EsperaHilos());
    EXPECT_TRUE(dialogos.mensajes.empty());
}

}  // namespace
