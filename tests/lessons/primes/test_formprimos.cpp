/*
 * Drives the primes window as a user would, by filling boxes and clicking buttons, and checks what
 * its pages then show: labels, tooltips, grids, colours and recorded dialogs. The fixture gives
 * each of its tests a fresh window and a temporary session folder, and its helpers wait for the
 * work a click starts before anything is read. Tests that stop or close a run queue a timer first,
 * because the helper that starts the run does not return until it is over. The factorization
 * budget is shared by the process, so a test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/AccionesLargas.h"
#include "support/Esperas.h"
#include "support/ImpresionQt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "core/Windows1252.h"
#include "lessons/primes/FormPrimos.h"
#include "shell/clsSesion.h"
#include "widgets/Animacion.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// One window per test, already shown, with dialogs recorded instead of answered by hand. A test
// can therefore count messages from zero and need not undo what it typed.
class VentanaPrimos : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta.path());
        ventana = std::make_unique<FormPrimos>();
        ventana->resize(1280, 860);
        ventana->show();
    }
    void TearDown() override {
        // The order matters: the window goes first, then its threads are waited for, and only then
        // is the session folder cleared. The temporary folder itself outlives all this, since it
        // is removed with the fixture.
        ventana.reset();
        EXPECT_TRUE(EsperaHilos());
        Sesion().setCarpeta(QString());
    }
    template <class W>
    W* Control(const QString& nombre) {
        // The expectation prints the name that was not found, which a crash in the caller would
        // not tell.
        W* w = ventana->findChild<W*>(nombre);
        EXPECT_NE(w, nullptr) << nombre.toStdString();
        return w;
    }
    Rejilla* Grid(const QString& nombre) { return Control<Rejilla>(nombre); }
    QLineEdit* Caja(const QString& nombre) { return Control<QLineEdit>(nombre); }
    // As a click does; a page that has never been shown has no laid-out buttons to aim at.
    // Waits for what the click started, as a user watching the page does.
    void Pulsa(const QString& nombre) {
        Control<QAbstractButton>(nombre)->click();
        EXPECT_TRUE(EsperaFin(ventana.get()));
    }
    // A click while a run is under way (its loop may be below on the stack): no waiting.
    void PulsaYa(const QString& nombre) { Control<QAbstractButton>(nombre)->click(); }
    void Escribe(const QString& caja, const QString& texto) { Caja(caja)->setText(texto); }

    // The cells of one row as text, empty ones included, so a last row holding a single prime
    // compares as {"97", "", "", ""}.
    QStringList Fila(Rejilla* g, int fila) {
        QStringList r;
        for (int c = 0; c < g->Cols(); ++c) r << g->TextMatrix(fila, c);
        return r;
    }
    // Turns the factor grid into "factor/exponent" strings, so 360 reads 2/3, 3/2, 5/1. Row 0
    // holds the headings and is skipped; a grid with only headings gives an empty list.
    QStringList Factores() {
        Rejilla* g = Grid(QStringLiteral("FlexFactores"));
        QStringList r;
        for (int f = 1; f < g->Rows(); ++f) r << g->TextMatrix(f, 0) + u'/' + g->TextMatrix(f, 1);
        return r;
    }
    // Chooses the algorithm before clicking, since the option decides both the method and the
    // largest number accepted. Returns once the run has ended, whether it finished, was refused or
    // was stopped.
    void Factoriza(int algoritmo, const QString& n) {
        Control<QRadioButton>(QStringLiteral("OptAlgoritmo(%1)").arg(algoritmo))->setChecked(true);
        Escribe(QStringLiteral("txtN"), n);
        Pulsa(QStringLiteral("BtnFactoriza"));
    }
    // Option 0 is the page's own sieve and option 1 the library's, which has an upper limit of its
    // own.
    void Criba(const QString& maximo, int tipo = 0) {
        Control<QRadioButton>(QStringLiteral("optTipoCriba(%1)").arg(tipo))->setChecked(true);
        Escribe(QStringLiteral("txtMaxPrimo"), maximo);
        Pulsa(QStringLiteral("BtnCriba"));
    }

    // Members are destroyed in reverse order, so the window, declared last, can never outlive the
    // folder or the dialog recorder.
    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    std::unique_ptr<FormPrimos> ventana;
};

// ---- test page

// The help page's table of π(x) is filled from the library's counts when the student asks.
TEST(PaginaPrimos, ElBotonLlenaLaTablaDePiDeX) {
    // Does without the fixture because the help page must already be in the session folder when
    // the window is built, and the fixture's folder is empty.
    InitBigNum(100);
    QTemporaryDir trabajo;
    QDir(trabajo.path()).mkpath(QStringLiteral("Doc"));
    // The page and its style sheet are copied from the build's Doc folder, found relative to the
    // test program and not to the current directory.
    const QString doc = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Doc/");
    for (const QString& f : {QStringLiteral("Primos.html"), QStringLiteral("quelda.css")})
        QFile::copy(doc + f, trabajo.filePath(QStringLiteral("Doc/") + f));
    Sesion().setCarpeta(trabajo.path());
    {
        FormPrimos ventana;
        auto* boton = ventana.findChild<QPushButton*>(QStringLiteral("cmdTablaPi"));
        auto* pagina = ventana.findChild<QTextBrowser*>(QStringLiteral("wbIntro"));
        ASSERT_TRUE(boton && pagina);
        EXPECT_FALSE(boton->accessibleName().isEmpty());
        // Finds the table by its shape, four columns with π(x) heading the second, so other tables
        // on the page do not matter. The cell's text is read by selecting from its first to its
        // last cursor position. Without such a table the result is an empty string, which fails
        // the comparisons.
        auto celda = [&](int fila, int columna) {
            for (QTextFrame* marco : pagina->document()->rootFrame()->childFrames())
                if (auto* t = qobject_cast<QTextTable*>(marco); t && t->columns() == 4) {
                    QTextCursor c = t->cellAt(fila, columna).firstCursorPosition();
                    c.setPosition(t->cellAt(fila, columna).lastCursorPosition().position(),
                                  QTextCursor::KeepAnchor);
                    if (t->cellAt(0, 1).firstCursorPosition().block().text() ==
                        QStringLiteral("π(x)"))
                        return c.selectedText();
                }
            return QString();
        };
        // Until the button is pressed the cells hold only an ellipsis, which shows that the counts
        // are not written in the page itself.
        EXPECT_EQ(celda(1, 1), QStringLiteral("…"));
        boton->click();
        EXPECT_FALSE(boton->isEnabled());
        // Rows 10^3 … 10^12 come within a moment; the window then closes with the rest under way.
        QTRY_COMPARE_WITH_TIMEOUT(celda(10, 1), QStringLiteral("37.607.912.018"), 60000);
        // Row r stands for 10^(r+2): row 1 is 1000, with 168 primes below it, and row 7 is 10^9.
        // Row 10 was awaited above, and these earlier rows are expected to be filled by then.
        EXPECT_EQ(celda(1, 1), QStringLiteral("168"));
        EXPECT_EQ(celda(1, 2), QStringLiteral("145"));
        EXPECT_EQ(celda(1, 3), QStringLiteral("177"));
        EXPECT_EQ(celda(7, 1), QStringLiteral("50.847.534"));
        EXPECT_EQ(celda(7, 3), QStringLiteral("50.849.234"));
    }
    Sesion().setCarpeta(QString());
}

// Follows the buttons, the label and the light through one session. Each step starts from the
// state the previous one left, so the order of the blocks is part of the test.
TEST_F(VentanaPrimos, EstadosDelTest) {
    auto* esPrimo = Control<QPushButton>(QStringLiteral("cmdEsPrimo"));
    auto* sigPrimo = Control<QPushButton>(QStringLiteral("cmdSigPrimo"));
    auto* etiqueta = Control<QLabel>(QStringLiteral("LabelPrimo"));
    EXPECT_FALSE(esPrimo->isEnabled());
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Introduzca un número para ver si es primo"));

    // Blanks are enough to change the label, which only asks whether the box is empty, but not to
    // enable the buttons.
    Escribe(QStringLiteral("txtNúmero"), QStringLiteral("   "));
    EXPECT_FALSE(esPrimo->isEnabled());
    EXPECT_FALSE(sigPrimo->isEnabled());
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Pulse en el botón para ver si es primo"));

    // 91 = 7 · 13, and it lies between 64 and 127, so the test also writes 7 in the bits box.
    Escribe(QStringLiteral("txtNúmero"), QStringLiteral("91"));
    Pulsa(QStringLiteral("cmdEsPrimo"));
    EXPECT_EQ(esPrimo->text(), QStringLiteral("No es primo"));
    EXPECT_EQ(etiqueta->text(), QStringLiteral("No es primo"));
    EXPECT_EQ(Caja(QStringLiteral("txtNumBits"))->text(), QStringLiteral("7"));

    // The next prime after 91 is 97. Button and light give the verdict, while the label is back at
    // its prompt because the number in the box has changed.
    Pulsa(QStringLiteral("cmdSigPrimo"));
    EXPECT_EQ(Caja(QStringLiteral("txtNúmero"))->text(), QStringLiteral("97"));
    EXPECT_EQ(esPrimo->text(), QStringLiteral("Es primo"));
    EXPECT_EQ(Control<QLabel>(QStringLiteral("imgTestPrimo"))->toolTip(),
              QStringLiteral("Es primo"));
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Pulse en el botón para ver si es primo"));

    // A new number resets the caption and leaves the light alone.
    Escribe(QStringLiteral("txtNúmero"), QStringLiteral("100"));
    EXPECT_EQ(esPrimo->text(), QStringLiteral("¿Es primo?"));
    EXPECT_EQ(Control<QLabel>(QStringLiteral("imgTestPrimo"))->toolTip(),
              QStringLiteral("Es primo"));

    Escribe(QStringLiteral("txtNúmero"), QString());
    EXPECT_FALSE(sigPrimo->isEnabled());
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Introduzca un número para ver si es primo"));
}

// The box is read as every box: an expression, whole and positive; anything else is refused
// without a verdict.
TEST_F(VentanaPrimos, ElTestEvaluaSuCaja) {
    // A null verdict covers two outcomes, told apart by the box: if its text is unchanged the
    // input was refused, otherwise it now holds the next prime.
    struct Caso {
        const char* texto;
        const char* boton;
        const char* numero;     // the box afterwards
        const char* veredicto;  // the label afterwards
    };
    const QString rechazo = QStringLiteral("Introduzca un número entero positivo");
    // φ(7) is 6, so Fi(7)+1 is the prime 7 and stays as typed, while Fi(7)+3 is 9 and the search
    // replaces it with 11. The last case would become the valid (2)+(4) if it were merely wrapped
    // in parentheses, so it checks that the text is read on its own.
    const Caso casos[] = {
        {"2^127-1", "cmdEsPrimo", "2^127-1", "Es primo"},
        {"Fi(7)+1", "cmdEsPrimo", "Fi(7)+1", "Es primo"},
        {"Fi(7)+3", "cmdSigPrimo", "11", nullptr},
        {"2^10", "cmdSigPrimo", "1031", nullptr},
        {"3*5", "cmdEsPrimo", "3*5", "No es primo"},
        {"abc", "cmdSigPrimo", "abc", nullptr},
        {"abc", "cmdEsPrimo", "abc", nullptr},
        {"0", "cmdEsPrimo", "0", nullptr},
        {"-7", "cmdSigPrimo", "-7", nullptr},
        {"1/3", "cmdEsPrimo", "1/3", nullptr},
        {"2)+(4", "cmdEsPrimo", "2)+(4", nullptr},
    };
    for (const Caso& c : casos) {
        Escribe(QStringLiteral("txtNúmero"), QString::fromLatin1(c.texto));
        Pulsa(QString::fromLatin1(c.boton));
        EXPECT_EQ(Caja(QStringLiteral("txtNúmero"))->text(), QString::fromLatin1(c.numero))
            << c.texto;
        const QString etiqueta = Control<QLabel>(QStringLiteral("LabelPrimo"))->text();
        const QString luz = Control<QLabel>(QStringLiteral("imgTestPrimo"))->toolTip();
        // Compares the expected box, not the actual one, which was already checked above. For
        // "2^10" the two texts differ (1031), so the row is a search and the light must say prime.
        const bool refused =
            QString::fromLatin1(c.numero) == QString::fromLatin1(c.texto) && !c.veredicto;
        if (c.veredicto) {
            EXPECT_EQ(etiqueta, QString::fromUtf8(c.veredicto)) << c.texto;
        } else if (refused) {
            EXPECT_EQ(etiqueta, rechazo) << c.texto;
            EXPECT_EQ(luz, QString()) << c.texto << ": a refusal shows no light";
        } else {
            EXPECT_EQ(luz, QStringLiteral("Es primo")) << c.texto;
        }
    }
}

// A factor of 70 digits widens its column; the exponents stay in view beside it.
TEST_F(VentanaPrimos, LasDosColumnasDeFactoresCaben) {
    // The page is brought to the front first so that the grid has its real width when the columns
    // are measured.
    ventana->MuestraFicha(4);
    Factoriza(2, QStringLiteral(
                     "8*1000000000000000000000000000000000000000000000000000000000000000000009"));
    EXPECT_EQ(
        Factores(),
        (QStringList{"2/3",
                     "1000000000000000000000000000000000000000000000000000000000000000000009/1"}));
    auto* g = Grid(QStringLiteral("FlexFactores"));
    // Column widths are in twips and the viewport's in pixels, so one is converted before they are
    // compared.
    const int ancho = PixelesATwips(g->viewport()->width());
    EXPECT_GE(g->ColWidth(0), g->TextWidth(g->TextMatrix(2, 0)));
    EXPECT_GE(g->ColWidth(1), g->TextWidth(QStringLiteral("Exponente")));
    EXPECT_LE(g->ColWidth(0) + g->ColWidth(1), ancho) << "the exponents are out of view";
}

TEST_F(VentanaPrimos, PrimoAleatorioConSusBits) {
    // The count may be an expression: 10*50 asks for 500 bits. The smallest case, 2, can only give
    // 2 or 3.
    for (const char* bits : {"2", "64", "10*50"}) {
        Escribe(QStringLiteral("txtNumBits"), QString::fromLatin1(bits));
        Pulsa(QStringLiteral("cmdNumBits"));
        const std::string n = AWindows1252(Caja(QStringLiteral("txtNúmero"))->text());
        EXPECT_NE(IsPrime(n), 0) << bits;
        // stoi would stop at the asterisk and read 10*50 as 10, hence the separate value.
        EXPECT_EQ(NumBits(n), bits == std::string("10*50") ? 500 : std::stoi(bits)) << bits;
        EXPECT_EQ(Control<QPushButton>(QStringLiteral("cmdEsPrimo"))->text(),
                  QStringLiteral("Es primo"));
    }
}

// The box is read as it changes, a φ as a job: the button follows the newest text, never a
// reading that a newer text has replaced, and the click reads the box again.
TEST_F(VentanaPrimos, ElBotonDeBitsSigueAlTextoMasNuevo) {
    auto* boton = Control<QToolButton>(QStringLiteral("cmdNumBits"));
    Escribe(QStringLiteral("txtNumBits"), QStringLiteral("10"));
    EXPECT_TRUE(boton->isEnabled());
    // Long enough to be still under way when the next line replaces it; the run must already be a
    // job when setText returns.
    Escribe(QStringLiteral("txtNumBits"), kFiLargo);
    EXPECT_TRUE(ventana->Calculando()) << "the typed φ was read on the interface thread";
    // The newer text is out of range, so the button has to be off once everything settles. If the
    // replaced φ reading were delivered late, it could change the button after 2001 had decided
    // it.
    Escribe(QStringLiteral("txtNumBits"), QStringLiteral("2001"));
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_FALSE(boton->isEnabled());
    // φ(11) is 10, so this asks for 100 bits. The button becomes usable only when the reading has
    // been delivered, and the prime found must have that length.
    Escribe(QStringLiteral("txtNumBits"), QStringLiteral("Fi(11)*10"));
    ASSERT_TRUE(EsperaFin(ventana.get()));
    ASSERT_TRUE(boton->isEnabled());
    Pulsa(QStringLiteral("cmdNumBits"));
    EXPECT_EQ(NumBits(AWindows1252(Caja(QStringLiteral("txtNúmero"))->text())), 100);
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaPrimos, BitsInvalidosSoloDevuelvenElFoco) {
    // The 15 written before each click is the witness: a search that ran would have replaced it
    // with a prime. 2001 comes last because the button's state is checked after the loop.
    for (const char* bits : {"0", "-5", "1", "2001"}) {
        Escribe(QStringLiteral("txtNúmero"), QStringLiteral("15"));
        Escribe(QStringLiteral("txtNumBits"), QString::fromLatin1(bits));
        Control<QToolButton>(QStringLiteral("cmdNumBits"))->click();
        EXPECT_EQ(Caja(QStringLiteral("txtNúmero"))->text(), QStringLiteral("15")) << bits;
    }
    // 2001 is beyond the bound: typed, it only turns the button off, with no box.
    EXPECT_TRUE(dialogos.mensajes.empty());
    EXPECT_FALSE(Control<QToolButton>(QStringLiteral("cmdNumBits"))->isEnabled());
}

// ---- sieve page

TEST_F(VentanaPrimos, CribaPropia) {
    struct Caso {
        const char* maximo;
        int filas;
        QStringList primera, ultima;
    };
    // Primes fill the grid four to a row, with the rest of the last row blank. Up to 25 there are
    // 9 primes, so 3 rows with 23 alone in the last; φ(101) is 100, whose 25 primes need 7 rows. A
    // maximum of 1 has no primes and leaves no rows.
    const std::vector<Caso> casos = {
        {"65000", 1624, {"2", "3", "5", "7"}, {"64.997", "", "", ""}},
        {"25", 3, {"2", "3", "5", "7"}, {"23", "", "", ""}},
        {"Fi(101)", 7, {"2", "3", "5", "7"}, {"97", "", "", ""}},
        {"2", 1, {"2", "", "", ""}, {"2", "", "", ""}},
        {"1", 0, {}, {}},
    };
    Rejilla* g = Grid(QStringLiteral("FlexPrimos"));
    for (const Caso& c : casos) {
        Criba(QString::fromLatin1(c.maximo));
        ASSERT_EQ(g->Rows(), c.filas) << c.maximo;
        // With no rows there is no first or last one to read.
        if (c.filas == 0) continue;
        EXPECT_EQ(Fila(g, 0), c.primera) << c.maximo;
        EXPECT_EQ(Fila(g, c.filas - 1), c.ultima) << c.maximo;
    }
    Criba(QStringLiteral("25"));
    EXPECT_EQ(Fila(g, 1), (QStringList{"11", "13", "17", "19"}));
    EXPECT_EQ(Control<QProgressBar>(QStringLiteral("ProgressBar"))->value(), 100);
    EXPECT_EQ(Control<QToolButton>(QStringLiteral("BtnCriba"))->toolTip(),
              QStringLiteral("Realizar la criba"));
}

TEST_F(VentanaPrimos, CribaDeLaBibliotecaYSuLimite) {
    // The same maximum as the first case of the page's own sieve, so both algorithms must agree on
    // the row count and the last prime.
    Criba(QStringLiteral("65000"), 1);
    Rejilla* g = Grid(QStringLiteral("FlexPrimos"));
    EXPECT_EQ(g->Rows(), 1624);
    EXPECT_EQ(g->TextMatrix(1623, 0), QStringLiteral("64.997"));

    // One more than 2147483647, the largest value the message allows.
    Criba(QStringLiteral("2147483648"), 1);
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto,
              QStringLiteral("Con el algoritmo mejorado, el máximo es 2147483647"));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Número demasiado grande"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);
    EXPECT_EQ(g->Rows(), 1624);  // nothing ran
}

TEST_F(VentanaPrimos, EntradaInvalidaDeLaCribaNoHaceNada) {
    // Fills three rows beforehand, so that an invalid entry which cleared the grid or ran a sieve
    // would be noticed.
    Criba(QStringLiteral("25"));
    for (const char* maximo : {"", "abc", "7/2"}) {
        Criba(QString::fromLatin1(maximo));
        EXPECT_EQ(Grid(QStringLiteral("FlexPrimos"))->Rows(), 3) << maximo;
    }
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaPrimos, SegundoClicDetieneLaCriba) {
    // Queued before the sieve starts, and fired by the event loop while Criba waits. It uses the
    // click that does not wait, since the outer call is already waiting for the same run.
    QTimer::singleShot(150, [this] { PulsaYa(QStringLiteral("BtnCriba")); });
    Criba(QStringLiteral("100000000"));
    auto* g = Grid(QStringLiteral("FlexPrimos"));
    EXPECT_GT(g->Rows(), 0);
    // There are 5761455 primes up to 10^8, four to a row. Fewer rows than a full run needs proves
    // it was cut short, and more than zero that the primes found so far are kept.
    EXPECT_LT(g->Rows(), 5761455 / 4);
    EXPECT_EQ(Control<QToolButton>(QStringLiteral("BtnCriba"))->toolTip(),
              QStringLiteral("Realizar la criba"));
    EXPECT_EQ(Control<QProgressBar>(QStringLiteral("ProgressBar"))->value(), 100);
}

// ---- factorization page

TEST_F(VentanaPrimos, AlgoritmosPropios) {
    struct Caso {
        const char* n;
        QStringList filas;
    };
    // 1, 0 and negative numbers give an empty table and no message. 49 checks a repeated factor
    // and 1000000007 a prime, which is its own only factor. Fi(7)*60 is 6 · 60 = 360 and must
    // match the first case.
    const std::vector<Caso> casos = {
        {"360", {"2/3", "3/2", "5/1"}},
        {"1", {}},
        {"0", {}},
        {"-360", {}},
        {"49", {"7/2"}},
        {"1000000007", {"1000000007/1"}},
        {"Fi(7)*60", {"2/3", "3/2", "5/1"}},
        {"2*3*5*7*11*13", {"2/1", "3/1", "5/1", "7/1", "11/1", "13/1"}},
    };
    for (int algoritmo : {0, 1})
        for (const Caso& c : casos) {
            Factoriza(algoritmo, QString::fromLatin1(c.n));
            EXPECT_EQ(Factores(), c.filas) << c.n << " con el algoritmo " << algoritmo;
        }
    EXPECT_TRUE(dialogos.mensajes.empty());
    EXPECT_EQ(Control<QToolButton>(QStringLiteral("BtnFactoriza"))->toolTip(),
              QStringLiteral("Factorizar"));
    // The timer that runs during a factorization must not be left ticking after it.
    EXPECT_FALSE(ventana->findChild<QTimer*>(QStringLiteral("TimerFactorizando"))->isActive());
}

TEST_F(VentanaPrimos, NumeroGrandeSoloConElAvanzado) {
    // 10^15 is just above the bound of the two simple algorithms, so it is refused with a message
    // and the table stays empty.
    Factoriza(1, QStringLiteral("1000000000000000"));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto,
              QStringLiteral("Solo puede dar números grandes con el algoritmo avanzado.\r\n"
                             "Con el algoritmo seleccionado, el máximo es 922337203685477"));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Número demasiado grande"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);
    EXPECT_EQ(Factores(), QStringList());

    Factoriza(0, QStringLiteral("922337203685477"));  // the bound itself is accepted
    EXPECT_EQ(Factores(), (QStringList{"2803/1", "181201/1", "1815959/1"}));
    // The advanced algorithm takes the number refused above, 10^15 = 2^15 · 5^15, and the message
    // count stays at one.
    Factoriza(2, QStringLiteral("1000000000000000"));
    EXPECT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(Factores(), (QStringList{"2/15", "5/15"}));
    // One above the bound, which with the accepted case fixes the limit exactly.
    Factoriza(0, QStringLiteral("922337203685478"));
    EXPECT_EQ(dialogos.mensajes.size(), 2u);
}

TEST_F(VentanaPrimos, AvanzadoIncompletoEnRojo) {
    // 2^3 · 3 · a 40-digit semiprime, with no time to split the last.
    const double presupuesto = PresupuestoFactorizacion();
    FijaPresupuestoFactorizacion(0.001);
    Factoriza(2, QStringLiteral("24*(10^19+51)*(10^20+39)"));
    FijaPresupuestoFactorizacion(presupuesto);
    const QStringList filas = Factores();
    // An assertion and not an expectation, because row 3 is read below. Row 0 is the heading, so
    // the part left unsplit is the third factor.
    ASSERT_EQ(filas.size(), 3) << filas.join(u' ').toStdString();
    EXPECT_EQ(filas.mid(0, 2), (QStringList{"2/3", "3/1"}));
    auto* g = Grid(QStringLiteral("FlexFactores"));
    EXPECT_EQ(g->CellForeColor(3, 0), QColor(192, 0, 0));
    EXPECT_EQ(g->CellForeColor(3, 1), QColor(192, 0, 0));
    EXPECT_EQ(g->CellForeColor(1, 0), QColor(Qt::black));

    // The 5 of 360 falls in the same row 3 that was red, so this checks that the colour does not
    // survive into the next result.
    Factoriza(2, QStringLiteral("360"));
    EXPECT_EQ(Factores(), (QStringList{"2/3", "3/2", "5/1"}));
    EXPECT_EQ(g->CellForeColor(3, 0), QColor(Qt::black));
}

TEST_F(VentanaPrimos, ClicDetieneLaFactorizacion) {
    struct Caso {
        int algoritmo;
        const char* n;
    };
    // A long naive run on a prime, and the library on a 70-digit semiprime.
    for (const Caso& c : {Caso{0, "922337203685461"}, Caso{2, "(10^34+193)*(10^35+69)*4"}}) {
        // Both start with the value opposite to the one expected, so the test also fails if the
        // timer never fires.
        bool cajaActiva = true, botonActivo = false;
        QTimer::singleShot(300, [&] {
            // While either runs (both are jobs) only the stop button of the page answers.
            cajaActiva = Caja(QStringLiteral("txtN"))->isEnabled();
            botonActivo = Control<QToolButton>(QStringLiteral("BtnFactoriza"))->isEnabled();
            PulsaYa(QStringLiteral("BtnFactoriza"));
        });
        Factoriza(c.algoritmo, QString::fromLatin1(c.n));
        EXPECT_TRUE(botonActivo);
        EXPECT_FALSE(cajaActiva);
        EXPECT_TRUE(Caja(QStringLiteral("txtN"))->isEnabled());
        auto* g = Grid(QStringLiteral("FlexFactores"));
        // The stop leaves what had been found. The naive run on a prime has nothing to show, while
        // in the other number the factor 4 appears as a 2 at once, with the 70-digit rest in red
        // below it.
        if (c.algoritmo == 0) {
            EXPECT_EQ(Factores(), QStringList()) << "the prime has no factor below it";
        } else {
            ASSERT_EQ(g->Rows(), 3) << Factores().join(u' ').toStdString();
            EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("2"));
            EXPECT_EQ(g->CellForeColor(2, 0), QColor(192, 0, 0));
        }
        EXPECT_EQ(Control<QToolButton>(QStringLiteral("BtnFactoriza"))->toolTip(),
                  QStringLiteral("Factorizar"));
        EXPECT_FALSE(ventana->findChild<QTimer*>(QStringLiteral("TimerFactorizando"))->isActive());
    }
}

// The library's algorithm tells its stages while it works, the result last; a stop says so.
TEST_F(VentanaPrimos, ElAvanzadoDiceQueHaceMientrasTrabaja) {
    auto* etapa = Control<QLabel>(QStringLiteral("lblEtapa"));
    QStringList vistas;
    QTimer reloj;
    // Samples the label every millisecond and keeps a text only when it differs from the last one
    // kept, so the list is the sequence of stages and not of ticks.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (!etapa->text().isEmpty() && (vistas.isEmpty() || vistas.last() != etapa->text()))
            vistas << etapa->text();
    });
    reloj.start(1);
    // nextprime(10^24+7) · nextprime(3·10^25+11): trial division, ECM, then the sieve.
    Factoriza(2, QStringLiteral("30000000000000000000000277000000000000000000000469"));
    reloj.stop();
    EXPECT_EQ(Factores(), (QStringList{QStringLiteral("1000000000000000000000007/1"),
                                       QStringLiteral("30000000000000000000000067/1")}));
    EXPECT_EQ(etapa->text(), QStringLiteral("Factorización completa"));
    // The stage of the moment is shown while it works (at most every 50 ms), the result last.
    ASSERT_GE(vistas.size(), 2) << vistas.join(QStringLiteral(" | ")).toStdString();
    // The product has 50 digits, and the first stage seen must already name that size.
    EXPECT_TRUE(vistas.first().contains(QStringLiteral(" (50 cifras)")))
        << vistas.join(QStringLiteral(" | ")).toStdString();

    // The factor 4 is found quickly, but the 70-digit rest is still being worked on when the click
    // arrives. The final text must then say stopped and not complete.
    QTimer::singleShot(300, [this] { PulsaYa(QStringLiteral("BtnFactoriza")); });
    Factoriza(2, QStringLiteral("(10^34+193)*(10^35+69)*4"));
    EXPECT_EQ(etapa->text(), QStringLiteral("Factorización detenida"));
}

TEST_F(VentanaPrimos, CerrarDuranteUnaFactorizacion) {
    // The close arrives from the event loop while Factoriza is waiting. The run has to end by
    // itself, or that wait would report a failure, and the window object stays alive for the
    // checks.
    QTimer::singleShot(200, [this] { ventana->close(); });
    Factoriza(0, QStringLiteral("922337203685461"));
    EXPECT_TRUE(ventana->EstaCerrada());
    EXPECT_FALSE(ventana->Calculando());
    EXPECT_TRUE(ventana->isHidden());
}

// ---- questions page

// Plain numbers, and φ read as a job (7 and 2).
TEST_F(VentanaPrimos, CuestionConPrimosPequenos) {
    struct Caso {
        const char *p, *q, *binario;
    };
    // 2 · 3 = 6 is 110 in binary; φ(7)+1 = 7 and φ(3) = 2 give 14, which is 1110. Both are correct
    // products but far shorter than the length asked for, so the animation is the one for a wrong
    // answer.
    for (const Caso& c : {Caso{"2", "3", "110"}, Caso{"Fi(7)+1", "Fi(3)", "1110"}}) {
        Escribe(QStringLiteral("txtPrimo(0)"), QString::fromLatin1(c.p));
        Escribe(QStringLiteral("txtPrimo(1)"), QString::fromLatin1(c.q));
        Pulsa(QStringLiteral("cmdProblema"));
        const QString binario = QString::fromLatin1(c.binario);
        EXPECT_EQ(Control<QPlainTextEdit>(QStringLiteral("txtProducto"))->toPlainText(), binario);
        EXPECT_EQ(Control<QLabel>(QStringLiteral("LabelProducto"))->text(),
                  QStringLiteral("Expresión binaria del producto: %1 dígitos").arg(binario.size()));
        EXPECT_TRUE(Control<Animacion>(QStringLiteral("ccrpAniEureka"))
                        ->Fichero()
                        .startsWith(QStringLiteral("ClipArt/ERROR")));
    }
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaPrimos, NoPrimoSeAvisaAntesDeLeerElSegundo) {
    // 9 is rejected first, so the second box is never evaluated: exactly one message appears,
    // about the 9, and the product label keeps its initial text.
    Escribe(QStringLiteral("txtPrimo(0)"), QStringLiteral("9"));
    Escribe(QStringLiteral("txtPrimo(1)"), QStringLiteral("10^1000000000"));  // would not evaluate
    Pulsa(QStringLiteral("cmdProblema"));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("El número 9 no es primo"));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Solución errónea"));
    EXPECT_EQ(Control<QLabel>(QStringLiteral("LabelProducto"))->text(),
              QStringLiteral("Producto en binario"));
}

TEST_F(VentanaPrimos, RespuestaCorrectaConLaLongitudActual) {
    // The target is asked of the window, as it can be anything from 100 to 200, and the statement
    // shown to the student must quote the same number.
    const int n = ventana->LongitudObjetivo();
    ASSERT_GE(n, 100);
    ASSERT_LE(n, 200);
    const QString enunciado = Control<QLabel>(QStringLiteral("LabelEnunciado1"))->text();
    EXPECT_TRUE(enunciado.endsWith(QStringLiteral("tenga %1 dígitos.").arg(n)))
        << enunciado.toStdString();
    // Two primes of n/2 bits each whose product has exactly n bits.
    std::string p, q, producto;
    // The two bit lengths add up to n + 1, and a product has either that many bits or one fewer,
    // so an attempt may miss n. For n = 101 both primes have 51 bits and the product 101 or 102.
    // It retries until the length is n and the primes differ by at most one decimal digit.
    for (int intento = 0; intento < 200; ++intento) {
        RndPrimo(int16_t((n + 1) / 2), p);
        RndPrimo(int16_t(n / 2 + 1), q);
        ZEval(p + "*" + q, producto);
        if (NumBits(producto) == n && std::abs(int(p.size()) - int(q.size())) < 2) break;
    }
    // Stops here if no attempt gave the right length, so that a failure below can only come from
    // the window.
    ASSERT_EQ(NumBits(producto), n);
    Escribe(QStringLiteral("txtPrimo(0)"), QString::fromStdString(p));
    Escribe(QStringLiteral("txtPrimo(1)"), QString::fromStdString(q));
    Pulsa(QStringLiteral("cmdProblema"));
    EXPECT_EQ(Control<QPlainTextEdit>(QStringLiteral("txtProducto"))->toPlainText().size(), n);
    EXPECT_TRUE(Control<Animacion>(QStringLiteral("ccrpAniEureka"))
                    ->Fichero()
                    .startsWith(QStringLiteral("ClipArt/EUREKA")));
}

}  // namespace
