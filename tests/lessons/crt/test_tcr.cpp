/*
 * Drives the remainder-system window as a user would and checks the table, the answer box and the
 * verdict. The fixture builds a window with a fixed random seed; tests propose a system or write
 * rows directly, then press the solve or check button. Expected solutions come from RestoChino or
 * from small systems worked by hand. Checking needs a proposed system first, since until then the
 * answer is closed and its button disabled. One last test calls SistemaTCR without a window.
 */
#include <gtest/gtest.h>

#include "support/Esperas.h"

#include "support/ImpresionQt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Aleatorio.h"
#include "core/Dialogos.h"
#include "lessons/crt/FormTCR.h"
#include "lessons/crt/SistemaTCR.h"
#include "shell/clsSesion.h"
#include "widgets/Animacion.h"
#include "widgets/Rejilla.h"

namespace {

class TCR : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta.path());
        // A fixed seed makes the proposed systems the same in each run; TearDown has to release
        // it, as it outlives the fixture.
        FijaSemillaAleatoria(1812);
        ventana = std::make_unique<FormTCR>();
        ventana->resize(1280, 860);
        ventana->show();
        rejilla = ventana->findChild<Rejilla*>(QStringLiteral("FlexTCR"));
        numero = ventana->findChild<QLineEdit*>(QStringLiteral("txtNumEcuaciones"));
        solucion = ventana->findChild<QPlainTextEdit*>(QStringLiteral("txtSol1"));
        comprobar = ventana->findChild<QPushButton*>(QStringLiteral("cmdSol1"));
        // The four pointers belong to the window and are valid only until TearDown resets it. A
        // missing child stops here, before a test body can use a null pointer.
        ASSERT_TRUE(rejilla && numero && solucion && comprobar);
    }
    void TearDown() override {
        // The window goes first, then its threads are waited for, and only then are the seed and
        // the session folder reset, so that no work still running sees them change.
        ventana.reset();
        EXPECT_TRUE(EsperaHilos());
        LiberaSemillaAleatoria();
        Sesion().setCarpeta(QString());
    }
    void Pulsa(const char* boton) {
        // The name must be that of an existing QPushButton, because the result is used without a
        // null check. A disabled button ignores the click.
        ventana->findChild<QPushButton*>(QString::fromUtf8(boton))->click();
    }
    void Propone(const QString& k) {
        numero->setText(k);
        Pulsa("cmdProblema1");
    }
    // Editable and white, or read-only and grey, with the check button along.
    void EsperaRespuesta(bool abierta) {
        EXPECT_EQ(comprobar->isEnabled(), abierta);
        EXPECT_EQ(solucion->isReadOnly(), !abierta);
        // The expected colour is taken from the window's own palette, so the check holds under a
        // dark theme too.
        const QColor fondo = ventana->palette().color(abierta ? QPalette::Base : QPalette::Button);
        EXPECT_EQ(solucion->palette().color(QPalette::Base), fondo);
    }
    // Returns the file name of the clip shown for the verdict, which contains EUREKA for a right
    // answer and ERROR for a wrong one. The wait uses EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    QString Comprueba(const QString& respuesta) {
        solucion->setPlainText(respuesta);
        comprobar->click();
        EXPECT_TRUE(EsperaFin(ventana.get()));
        return ventana->findChild<Animacion*>(QStringLiteral("ccrpAnimation"))->Fichero();
    }
    // Counts rows with text in at least one cell, skipping the headings in row 0. A cell with only
    // blanks counts as filled.
    int FilasLlenas() const {
        int n = 0;
        for (int f = 1; f < rejilla->Rows(); ++f)
            if (!rejilla->TextMatrix(f, 0).isEmpty() || !rejilla->TextMatrix(f, 1).isEmpty()) ++n;
        return n;
    }

    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    std::unique_ptr<FormTCR> ventana;
    Rejilla* rejilla = nullptr;
    QLineEdit* numero = nullptr;
    QPlainTextEdit* solucion = nullptr;
    QPushButton* comprobar = nullptr;
};

TEST_F(TCR, EstadoInicial) {
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Teorema Chino del resto"));
    EXPECT_EQ(numero->text(), QStringLiteral("2"));
    // One heading row and 50 for congruences, more than the 12 that can be proposed, so rows can
    // also be typed further down.
    EXPECT_EQ(rejilla->Rows(), 51);
    EXPECT_EQ(rejilla->TextMatrix(0, 0), QStringLiteral("n da resto"));
    EXPECT_EQ(rejilla->TextMatrix(0, 1), QStringLiteral("al dividirlo entre"));
    EXPECT_EQ(FilasLlenas(), 0);
    EXPECT_TRUE(solucion->toPlainText().isEmpty());
    EsperaRespuesta(false);
}

TEST_F(TCR, UnaCongruenciaYSuSolucion) {
    Propone(QStringLiteral("1"));
    EXPECT_EQ(FilasLlenas(), 1);
    const int64_t m = rejilla->TextMatrix(1, 1).toLongLong();
    const int64_t r = rejilla->TextMatrix(1, 0).toLongLong();
    // A 3-bit prime (5 or 7) times a 4-bit one (11 or 13).
    EXPECT_TRUE(m == 55 || m == 65 || m == 77 || m == 91) << m;
    // A remainder of 0 is never proposed, so the range runs from 1 to m - 1.
    EXPECT_GE(r, 1);
    EXPECT_LT(r, m);
    EsperaRespuesta(true);
    Pulsa("cmdResolver1");
    // With a single congruence the least solution is the remainder itself.
    EXPECT_EQ(solucion->toPlainText(), QString::number(r));
    EsperaRespuesta(false);
    // Solving closed the answer; a new proposal has to open it again and clear the old solution.
    Propone(QStringLiteral("1"));
    EsperaRespuesta(true);
    EXPECT_TRUE(solucion->toPlainText().isEmpty());
}

TEST_F(TCR, DoceCongruenciasVacianElRestoDeLaTabla) {
    // These rows lie past the twelve to be proposed, from the first one after them to the last of
    // the table, and must be emptied so that solving does not read them.
    for (int f : {13, 40, 50}) {
        rejilla->setTextMatrix(f, 0, QStringLiteral("3"));
        rejilla->setTextMatrix(f, 1, QStringLiteral("7"));
    }
    Propone(QStringLiteral("12"));
    EXPECT_EQ(FilasLlenas(), 12);
    for (int i = 1; i <= 12; ++i) {
        const int64_t m = rejilla->TextMatrix(i, 1).toLongLong();
        const int64_t r = rejilla->TextMatrix(i, 0).toLongLong();
        EXPECT_GE(r, 1) << i;
        EXPECT_LT(r, m) << i;
        EXPECT_LE(NumBits(std::to_string(m)), 29) << i;
        // Each pair of moduli must be coprime, which is what guarantees that the system has a
        // solution.
        for (int j = 1; j < i; ++j)
            EXPECT_EQ(Mcd(QString::number(m), rejilla->TextMatrix(j, 1)), QStringLiteral("1"))
                << i << "," << j;
    }
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(TCR, CuentasRechazadasNoTocanLaTabla) {
    rejilla->setTextMatrix(5, 0, QStringLiteral("1"));
    rejilla->setTextMatrix(5, 1, QStringLiteral("4"));
    for (const char* k : {"0", "-3", "5/2", "dos", "", "13"}) {
        Propone(QString::fromUtf8(k));
        // The one filled row is row 5, written above; a count that is refused must neither clear
        // it nor add others.
        EXPECT_EQ(FilasLlenas(), 1) << k;
        EXPECT_EQ(rejilla->TextMatrix(5, 1), QStringLiteral("4")) << k;
        EsperaRespuesta(false);
    }
    // Only the count above 12 has a message: the wrapper's bound.
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("El mayor número permitido es 12"));
}

TEST_F(TCR, ResolverSinFilasCompletasNoHaceNada) {
    Pulsa("cmdResolver1");
    EXPECT_TRUE(solucion->toPlainText().isEmpty());
    Propone(QStringLiteral("2"));
    // Blanks the modulus of row 1 and the remainder of row 2, so both rows are incomplete and a
    // cell of spaces is shown to count as empty.
    for (int f = 1; f <= 2; ++f) rejilla->setTextMatrix(f, f % 2, QStringLiteral("  "));
    Pulsa("cmdResolver1");
    EXPECT_TRUE(solucion->toPlainText().isEmpty());
    EsperaRespuesta(true);
}

// Rows 3 and 7 ask for n = 2 mod 3 and n = 3 mod 5, whose least solution is 8. Solving reads what
// is in the table, with gaps between rows and blanks around numbers allowed, and needs no earlier
// proposal.
TEST_F(TCR, ResolverLeeLasFilasTecleadas) {
    rejilla->setTextMatrix(3, 0, QStringLiteral("2"));
    rejilla->setTextMatrix(3, 1, QStringLiteral("3"));
    rejilla->setTextMatrix(7, 0, QStringLiteral(" 3 "));
    rejilla->setTextMatrix(7, 1, QStringLiteral("5"));
    rejilla->setTextMatrix(9, 0, QStringLiteral("1"));  // incomplete: skipped
    Pulsa("cmdResolver1");
    EXPECT_EQ(solucion->toPlainText(), QStringLiteral("8"));
    // The new row asks for remainder 1 modulo 6, hence 1 modulo 3, which contradicts the remainder
    // 2 in row 3.
    rejilla->setTextMatrix(9, 1, QStringLiteral("6"));  // shares 3 with row 3
    Pulsa("cmdResolver1");
    EXPECT_EQ(solucion->toPlainText(), kError);
}

TEST_F(TCR, ComprobacionDeLaSolucion) {
    Propone(QStringLiteral("3"));
    QStringList r, m;
    for (int f = 1; f <= 3; ++f) r << rejilla->TextMatrix(f, 0), m << rejilla->TextMatrix(f, 1);
    const QString s = RestoChino(r, m);
    EXPECT_TRUE(Comprueba(s).contains(QStringLiteral("EUREKA")));
    EXPECT_TRUE(Comprueba(s + QStringLiteral("+0")).contains(QStringLiteral("EUREKA")));
    // Adding the product of the moduli leaves each remainder unchanged, so this is another
    // solution.
    const QString otra = EvaluaExpresion(s + QStringLiteral("+") + m.join(u'*'));
    EXPECT_TRUE(Comprueba(otra).contains(QStringLiteral("EUREKA")));  // every solution counts
    EXPECT_TRUE(
        Comprueba(EvaluaExpresion(s + QStringLiteral("+1"))).contains(QStringLiteral("ERROR")));
    EXPECT_TRUE(Comprueba(QString()).contains(QStringLiteral("ERROR")));
    EsperaRespuesta(true);
}

// The help page's system, typed with expressions: all 23 + 105·t are solutions, and the
// verdict names the least.
TEST_F(TCR, TodasLasSolucionesYExpresionesEnLaTabla) {
    // The proposal is there to open the answer and enable the check button; its three rows are
    // then overwritten.
    Propone(QStringLiteral("3"));
    // The pairs are remainder and modulus, and the expressions evaluate to 3 modulo 5 and 2 modulo
    // 7. Since 3·5·7 is 105, the answers 128 and -82 are 23 plus and minus one period.
    const char* filas[][2] = {{"2", "3"}, {"2^2-1", "4+1"}, {"2", "4*2-1"}};
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c)
            rejilla->setTextMatrix(f + 1, c, QString::fromUtf8(filas[f][c]));
    auto* veredicto = ventana->findChild<QLabel*>(QStringLiteral("lblVeredicto"));
    ASSERT_NE(veredicto, nullptr);
    struct Caso {
        const char* respuesta;
        bool acierto;
    };
    for (const Caso c :
         {Caso{"23", true}, Caso{"128", true}, Caso{"23+105*10^30", true}, Caso{"-82", true},
          Caso{"24", false}, Caso{"23/2", false}, Caso{"", false}}) {
        const QString clip = Comprueba(QString::fromUtf8(c.respuesta));
        EXPECT_EQ(clip.contains(QStringLiteral("EUREKA")), c.acierto) << c.respuesta;
        EXPECT_EQ(veredicto->text(),
                  c.acierto ? QStringLiteral("Es solución. La menor no negativa es 23; todas son "
                                             "23 + 105·t, con t entero.")
                            : QStringLiteral("No es solución del sistema."))
            << c.respuesta;
    }
    Pulsa("cmdResolver1");
    EXPECT_EQ(solucion->toPlainText(), QStringLiteral("23"));
    // Solving must also remove the verdict left by the last check.
    EXPECT_TRUE(veredicto->text().isEmpty());
}

TEST_F(TCR, SistemaSinSolucionNuncaAcierta) {
    Propone(QStringLiteral("1"));
    rejilla->setTextMatrix(2, 0, QStringLiteral("1"));
    // Two rows now share a modulus, so the moduli are not coprime.
    rejilla->setTextMatrix(2, 1, rejilla->TextMatrix(1, 1));
    // Text that does not evaluate gives "Error", the same text as the unsolvable system.
    EXPECT_TRUE(Comprueba(QStringLiteral("hola")).contains(QStringLiteral("ERROR")));
}

TEST(SistemaTCR, ModulosDePrimosDistintos) {
    InitBigNum(100);
    FijaSemillaAleatoria(3);
    const SistemaTCR s = SistemaTCR::Propone(4);
    // Released before the first assertion, because a failed ASSERT returns at once and would leave
    // the seed fixed for later tests.
    LiberaSemillaAleatoria();
    ASSERT_EQ(s.Ecuaciones(), 4);
    // 3 + 10 bits, 4 + 9, 5 + 8, 6 + 7: every modulus has 12 or 13 bits.
    for (int i = 0; i < 4; ++i) {
        // A product of a p-bit and a q-bit number has p + q - 1 or p + q bits, and p + q is 13 in
        // each pair.
        const int bits = NumBits(std::to_string(s.Modulo(i)));
        EXPECT_TRUE(bits == 12 || bits == 13) << s.Modulo(i);
    }
}

}  // namespace
