/*
 * Drives a real units window by filling boxes, emitting grid signals and clicking buttons, then
 * reads the results back from the same controls. Calculations go on after the handler returns, so
 * the tests wait with EsperaFin before reading what they produce. Messages are recorded in
 * dialogos instead of being inspected on screen, and the verdict on an answer is read from the
 * file name of an animation. The fixture fixes the random seed, and Cuestion1 and Cuestion3 extend
 * it with the steps of their own question. The ProblemaInversos tests need no window and check the
 * problem generator directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "support/AccionesLargas.h"
#include "support/Esperas.h"
#include "support/ImpresionQt.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Aleatorio.h"
#include "core/Dialogos.h"
#include "core/Moneda.h"
#include "lessons/units/FormUnidades.h"
#include "lessons/units/ProblemaInversos.h"
#include "shell/clsSesion.h"
#include "widgets/Animacion.h"
#include "widgets/Rejilla.h"

namespace {

class Unidades : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta.path());
        // The seed is set before the window is built, so that what the constructor draws at random
        // is already under its control.
        FijaSemillaAleatoria(20261218);
        ventana = std::make_unique<FormUnidades>();
        ventana->resize(1280, 860);
        ventana->show();
    }
    void TearDown() override {
        // The window goes first, then its threads are awaited, and only then are the seed and the
        // session folder given back. The folder has to be cleared here because carpeta deletes its
        // directory when the fixture is destroyed.
        ventana.reset();
        EXPECT_TRUE(EsperaHilos());
        LiberaSemillaAleatoria();
        Sesion().setCarpeta(QString());
    }
    template <class T>
    T* Control(const QString& nombre) {
        T* w = ventana->findChild<T*>(nombre);
        // A missing control is reported by name and null is still returned: the ASSERT_ macros
        // cannot be used in a function that returns a value.
        EXPECT_NE(w, nullptr) << nombre.toStdString();
        return w;
    }
    QLineEdit* Caja(const char* nombre) { return Control<QLineEdit>(QString::fromUtf8(nombre)); }
    QString Clip(const char* nombre) {
        return Control<Animacion>(QString::fromUtf8(nombre))->Fichero();
    }

    QTemporaryDir carpeta;
    GrabadorDialogos dialogos;
    std::unique_ptr<FormUnidades> ventana;
};

// Checks a·b ≡ 1 (mod n) with the program's own evaluator and compares text. For example, 3, 5 and
// n = 14 give 15 mod 14 = 1.
bool EsInverso(const QString& a, const QString& b, int64_t n) {
    return EvaluaExpresion(QStringLiteral("(%1*%2) mod %3").arg(a, b).arg(n)) ==
           QStringLiteral("1");
}

TEST_F(Unidades, TitulosSinFicheroDeIdioma) {
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Unidades en Zn"));
    auto* tabs = Control<QTabBar>(QStringLiteral("tsTema"));
    const QStringList esperados = {QStringLiteral("Introducción"),
                                   QStringLiteral("Función de Euler"), QStringLiteral("Cuestión1"),
                                   QStringLiteral("Cuestión2"), QStringLiteral("Cuestión3")};
    // The count is fatal because the loop below indexes five titles.
    ASSERT_EQ(tabs->count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i), esperados[i]);
    EXPECT_EQ(ventana->FichaActual(), 1);
    // The size question keeps its design caption when the language file has no text for it.
    EXPECT_EQ(Control<QLabel>(QStringLiteral("Label7(0)"))->text(),
              QStringLiteral("¿De qué tamaño quieres el problema?        Nº de bits = "));
}

// ---- φ table ----

TEST_F(Unidades, TablaFiEscribeSoloLaColumnaDeFi) {
    auto* rejilla = Control<Rejilla>(QStringLiteral("FlexEulerFi"));
    ASSERT_EQ(rejilla->Rows(), 50);
    EXPECT_EQ(rejilla->TextMatrix(0, 1), QStringLiteral("Fi(n)"));
    // The text goes into column col, but the φ is always expected in column 1. A null fi means
    // that the expected text is whatever FiEuler gives for 1.
    struct Caso {
        int fila, col;
        const char* texto;
        const char* fi;
    };
    // The third case fixes the order of operations: (45 mod 7)·5 = 15 and φ(15) = 8, while 45 mod
    // 35 = 10 would give 4. In the sixth, the gcd is 12 and φ(12) = 4. The seventh, pasted raw
    // between the brackets of Fi(), would read Fi(2)+(4) and yield a number instead of the error
    // mark.
    const Caso casos[] = {
        {1, 0, "2^10", "512"},
        {2, 0, "1", nullptr},  // what the library says: no convention here
        {3, 0, "45 mod 7 * 5", "8"},
        {4, 1, "36", "12"},  // a number typed into the φ column is replaced
        {5, 0, "hola", "¡UF!"},
        {6, 0, "mcd(36,48)", "4"},  // inside a function's brackets the comma separates
        {7, 0, "2)+(4", "¡UF!"},    // the text cannot close the evaluator's own bracket
    };
    for (const auto& c : casos) {
        rejilla->setTextMatrix(c.fila, c.col, QString::fromUtf8(c.texto));
        emit rejilla->AfterEdit(c.fila, c.col);
        EXPECT_TRUE(EsperaFin(ventana.get()));
        const QString fi = c.fi ? QString::fromUtf8(c.fi) : FiEuler(QStringLiteral("1"));
        EXPECT_EQ(rejilla->TextMatrix(c.fila, 1), fi) << c.texto;
    }
    // Column 0 must keep the expression as typed, not its value.
    EXPECT_EQ(rejilla->TextMatrix(1, 0), QStringLiteral("2^10"));
    EXPECT_EQ(rejilla->TextMatrix(3, 0), QStringLiteral("45 mod 7 * 5"));

    // Cells entered one after another, without waiting, are all computed, in turn.
    const std::pair<const char*, const char*> seguidas[] = {
        {"12", "4"}, {"97", "96"}, {"2^32", "2147483648"}};
    // There is no wait inside the loop, so later edits arrive while earlier ones may be pending.
    // The single wait afterwards has to cover all three; the last is φ(2^32) = 2^31 = 2147483648.
    for (int i = 0; i < 3; ++i) {
        rejilla->setTextMatrix(10 + i, 0, QString::fromLatin1(seguidas[i].first));
        emit rejilla->AfterEdit(10 + i, 0);
    }
    EXPECT_TRUE(EsperaFin(ventana.get()));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rejilla->TextMatrix(10 + i, 1), QString::fromLatin1(seguidas[i].second))
            << seguidas[i].first;

    // Row 1 held 512 until now; emptying the number must also empty its φ rather than mark an
    // error.
    rejilla->setTextMatrix(1, 0, QString());
    emit rejilla->AfterEdit(1, 0);
    EXPECT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(rejilla->TextMatrix(1, 1), QString());
    // Bad input in the table is shown in the cell itself, so not even \"hola\" may have raised a
    // message.
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(Unidades, TablaFiMarcaUFCuandoSeAcabaElPresupuesto) {
    const PresupuestoDePrueba presupuesto(0.2);
    auto* rejilla = Control<Rejilla>(QStringLiteral("FlexEulerFi"));
    // Both factors are large Mersenne primes, so the factorization cannot finish within so small a
    // budget and the cell gets the error mark.
    rejilla->setTextMatrix(1, 0, QStringLiteral("(2^127-1)*(2^107-1)"));
    emit rejilla->AfterEdit(1, 0);
    EXPECT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(rejilla->TextMatrix(1, 1), QStringLiteral("¡UF!"));
    // The page is usable again afterwards.
    EXPECT_TRUE(rejilla->isEnabled());
    EXPECT_TRUE(Control<QTabBar>(QStringLiteral("tsTema"))->isEnabled());
}

TEST_F(Unidades, CerrarDuranteUnFiLargoLoDetiene) {
    // The budget is raised so that it does not run out first: what ends the job here must be the
    // closing of the window.
    const PresupuestoDePrueba presupuesto(120);
    auto* rejilla = Control<Rejilla>(QStringLiteral("FlexEulerFi"));
    rejilla->setTextMatrix(1, 0, QStringLiteral("(2^127-1)*(2^107-1)"));
    emit rejilla->AfterEdit(1, 0);
    // The handler has returned: the window serves its events while φ is computed.
    EXPECT_TRUE(ventana->Calculando());
    EXPECT_FALSE(rejilla->isEnabled());
    // Events are served meanwhile; the job is still far from its end.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ventana->Calculando());
    EXPECT_TRUE(ventana->close());  // at once, and the job hears the stop
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(EsperaHilos(10000)) << "the factorization did not see the stop";
    // Closing only hides the window. The fixture still owns it, so the grid can be read.
    EXPECT_EQ(rejilla->TextMatrix(1, 1), QString()) << "a stopped job delivers nothing";
}

// ---- question 2 ----

TEST_F(Unidades, Cuestion2ConCuatroYSeis) {
    Caja("TxtA")->setText(QStringLiteral("4"));
    Caja("TxtB")->setText(QStringLiteral("2*3"));
    Control<QPushButton>(QStringLiteral("cmdSol2"))->click();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    // With a = 4 and b = 6, φ(a) = φ(b) = 2, the gcd is 2, φ(24) = 8 and φ(2) = 1. The two
    // products are the sides of φ(ab)·φ(d) = φ(a)·φ(b)·d, where d is the gcd: 8·1 and 2·2·2.
    const std::pair<const char*, const char*> esperados[] = {
        {"TxtFiA", "2"},   {"TxtFiB", "2"},         {"TxtMCD", "2"},         {"TxtFiAB", "8"},
        {"TxtFiMCD", "1"}, {"txtProducto(0)", "8"}, {"txtProducto(1)", "8"},
    };
    for (const auto& [caja, valor] : esperados)
        EXPECT_EQ(Caja(caja)->text(), QString::fromUtf8(valor)) << caja;
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(Unidades, Cuestion2UsaElConvenioDeFiDeUno) {
    Caja("TxtA")->setText(QStringLiteral("1"));
    Caja("TxtB")->setText(QStringLiteral("1"));
    Control<QPushButton>(QStringLiteral("cmdSol2"))->click();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    // Question 2 takes φ(1) = 1, so with a = b = 1 each box must show 1. The table instead shows
    // what FiEuler returns for 1.
    for (const char* caja :
         {"TxtFiA", "TxtFiB", "TxtMCD", "TxtFiAB", "TxtFiMCD", "txtProducto(0)", "txtProducto(1)"})
        EXPECT_EQ(Caja(caja)->text(), QStringLiteral("1")) << caja;
}

TEST_F(Unidades, Cuestion2ConAVacioAvisaYNoEscribe) {
    Caja("TxtB")->setText(QStringLiteral("6"));
    Control<QPushButton>(QStringLiteral("cmdSol2"))->click();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("Error evaluando la expresión"));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Critico);
    // A failure in a leaves all the results blank, even φ(b), although b = 6 is valid.
    for (const char* caja :
         {"TxtFiA", "TxtFiB", "TxtMCD", "TxtFiAB", "TxtFiMCD", "txtProducto(0)", "txtProducto(1)"})
        EXPECT_TRUE(Caja(caja)->text().isEmpty()) << caja;
    EXPECT_TRUE(Control<QPushButton>(QStringLiteral("cmdSol2"))->isEnabled());
}

// ---- question 1 ----

class Cuestion1 : public Unidades {
protected:
    void SetUp() override {
        // The base SetUp must run first, since it builds the window from which the grid and the
        // modulus are taken.
        Unidades::SetUp();
        rejilla = Control<Rejilla>(QStringLiteral("FlexInversos"));
        n = ventana->ModuloProblema1().ParteEntera();
    }
    // Sets the box from code and emits the signal an edit would send, so that the window applies
    // its rule of a single marked row before the test goes on.
    void Marca(int fila, bool marcada) {
        rejilla->setCellChecked(fila, 0, marcada ? MarcaCelda::Marcada : MarcaCelda::Desmarcada);
        emit rejilla->AfterEdit(fila, 0);
        EXPECT_TRUE(EsperaFin(ventana.get()));
    }
    // n written as the product of its two primes.
    QString ComoProducto() const {
        // Trial division up to the square root: the first divisor found is the smaller prime, so
        // 35 would give \"5*7\". The text is empty if n has no such divisor.
        for (int64_t d = 2; d * d <= n; ++d)
            if (n % d == 0) return QStringLiteral("%1*%2").arg(d).arg(n / d);
        return {};
    }
    // Types an answer, presses the button and returns the clip then loaded, whose name contains
    // EUREKA or ERROR.
    QString Comprueba(const QString& respuesta) {
        Caja("TxtN")->setText(respuesta);
        Control<QPushButton>(QStringLiteral("cmdSol1"))->click();
        EXPECT_TRUE(EsperaFin(ventana.get()));
        return Clip("ccrpAnimation(1)");
    }
    Rejilla* rejilla = nullptr;
    int64_t n = 0;
};

TEST_F(Cuestion1, UnaSolaFilaErronea) {
    ASSERT_GE(ventana->FilaErronea, 1);
    ASSERT_LE(ventana->FilaErronea, 3);
    EXPECT_GT(n, 750 * 750);
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(rejilla->CellChecked(f, 0), MarcaCelda::Desmarcada);
        // The two sides must agree in each row: the product is 1 modulo n in every row except the
        // wrong one.
        EXPECT_EQ(EsInverso(rejilla->TextMatrix(f, 1), rejilla->TextMatrix(f, 2), n),
                  f != ventana->FilaErronea)
            << "fila " << f;
    }
}

TEST_F(Cuestion1, ComprobacionDeLaRespuesta) {
    const int erronea = ventana->FilaErronea;
    // Picks a row other than the wrong one: 1 gives 2, 2 gives 3 and 3 gives 1.
    const int correcta = erronea % 3 + 1;
    EXPECT_TRUE(Comprueba(ComoProducto()).contains(QStringLiteral("ERROR"))) << "sin marca";
    Marca(correcta, true);
    EXPECT_TRUE(Comprueba(ComoProducto()).contains(QStringLiteral("ERROR")))
        << "par correcto marcado";
    // Marking a second row must clear the first, so the correct row marked above loses its mark
    // without being touched.
    Marca(erronea, true);
    EXPECT_EQ(rejilla->CellChecked(correcta, 0), MarcaCelda::Desmarcada);
    EXPECT_EQ(rejilla->Row(), erronea);
    EXPECT_TRUE(Comprueba(ComoProducto()).contains(QStringLiteral("EUREKA")));
    // The right mark is not enough: the modulus must match too. The last check below covers the
    // reverse, the right modulus with no row marked.
    EXPECT_TRUE(Comprueba(QString::number(n + 1)).contains(QStringLiteral("ERROR")));
    EXPECT_TRUE(Comprueba(QString()).contains(QStringLiteral("ERROR")));
    Marca(erronea, false);
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(rejilla->CellChecked(f, 0), MarcaCelda::Desmarcada);
    EXPECT_TRUE(Comprueba(QString::number(n)).contains(QStringLiteral("ERROR")));
}

TEST_F(Cuestion1, LaBarraEspaciadoraMarcaUnaSolaFila) {
    for (int fila : {1, 3}) {
        rejilla->Select(fila, 0);
        // No signal is emitted by hand here: the key press alone has to make the grid and the
        // window keep only the latest mark.
        QTest::keyClick(rejilla, Qt::Key_Space);
    }
    EXPECT_EQ(rejilla->CellChecked(1, 0), MarcaCelda::Desmarcada);
    EXPECT_EQ(rejilla->CellChecked(3, 0), MarcaCelda::Marcada);
}

TEST(ProblemaInversos, MismaSemillaMismoProblema) {
    InitBigNum(100);
    FijaSemillaAleatoria(7);
    const ProblemaInversos a = ProblemaInversos::Plantea();
    // Seeding again restarts the random sequence; without it the second problem would continue
    // from where the first stopped.
    FijaSemillaAleatoria(7);
    const ProblemaInversos b = ProblemaInversos::Plantea();
    LiberaSemillaAleatoria();
    EXPECT_EQ(a.Modulo(), b.Modulo());
    EXPECT_EQ(a.FilaErronea(), b.FilaErronea());
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(a.Fila(f).elemento, b.Fila(f).elemento);
}

// Every modulus that fits a generated table, found apart: the divisors of the gcd of the right
// rows' products minus one, above every entry, that leave the wrong row wrong.
std::vector<int64_t> ModulosQueEncajan(const ProblemaInversos& p) {
    // A right row has e·i ≡ 1 modulo n, so n divides e·i − 1 and therefore the gcd g. Starting
    // from 0 works because gcd(0, x) = x. With right rows 3·5 and 2·4, g = gcd(14, 7) = 7; if the
    // wrong row is 3·4, its 11 is not a multiple of 7, and 7 is the only modulus that fits.
    int64_t g = 0, mayor = 0, erroneo = 0;
    for (int f = 1; f <= 3; ++f) {
        const int64_t e = p.Fila(f).elemento.toLongLong(), i = p.Fila(f).inverso.toLongLong();
        mayor = std::max({mayor, e, i});
        if (f == p.FilaErronea())
            erroneo = e * i - 1;
        else
            g = std::gcd(g, e * i - 1);
    }
    std::vector<int64_t> modulos;
    auto Prueba = [&](int64_t d) {
        // Entries are residues, so a modulus must exceed the largest of them. One that divided the
        // wrong row's value would make that row right.
        if (d > mayor && erroneo % d != 0) modulos.push_back(d);
    };
    // Divisors come in pairs d and g/d, so the search can stop at the square root. The test on d·d
    // keeps a square root from entering twice: for 36, 6 is added once.
    for (int64_t d = 1; d * d <= g; ++d) {
        if (g % d != 0) continue;
        Prueba(d);
        if (d * d != g) Prueba(g / d);
    }
    return modulos;
}

TEST(ProblemaInversos, SoloSuModuloEncajaEnLaTabla) {
    InitBigNum(100);
    for (uint32_t semilla = 1; semilla <= 300; ++semilla) {
        FijaSemillaAleatoria(semilla);
        const ProblemaInversos p = ProblemaInversos::Plantea();
        // Comparing with a one-element list demands both that the generated modulus fits and that
        // no other one does.
        ASSERT_EQ(ModulosQueEncajan(p), std::vector<int64_t>{p.Modulo()}) << "semilla " << semilla;
    }
    LiberaSemillaAleatoria();
}

// ---- question 3 ----

class Cuestion3 : public Unidades {
protected:
    // There is no wait here: the tests read the new problem as soon as the click returns, so
    // posing one from a plain number must be complete by then.
    void Plantea(const QString& bits) {
        Caja("txtNumBits")->setText(bits);
        Control<QPushButton>(QStringLiteral("cmdProb3"))->click();
    }
    QString Comprueba(const QString& e) {
        Caja("txtExponente")->setText(e);
        Control<QPushButton>(QStringLiteral("cmdSol3"))->click();
        EXPECT_TRUE(EsperaFin(ventana.get()));
        return Clip("ccrpAnimation(3)");
    }
    QString Modulo() { return Caja("txtMódulo")->text(); }
};

TEST_F(Cuestion3, TamanosAdmitidos) {
    for (int bits : {6, 40, 125}) {
        Plantea(QString::number(bits));
        const QString n = Modulo(), m = Caja("txtM")->text(), inverso = Caja("txtInversoM")->text();
        // The modulus may fall one bit short of the size asked for. The size of m uses integer
        // division: 6, 40 and 125 bits give 2, 19 and 61.
        EXPECT_GE(NumBits(n.toStdString()), bits - 1) << bits;
        EXPECT_LE(NumBits(n.toStdString()), bits) << bits;
        EXPECT_EQ(NumBits(m.toStdString()), bits / 2 - 1) << bits;
        EXPECT_EQ(EvaluaExpresion(QStringLiteral("(%1*%2) mod %3").arg(m, inverso, n)),
                  QStringLiteral("1"))
            << bits;
    }
    EXPECT_TRUE(dialogos.mensajes.empty());
}

// At 6 bits p and q are 5 and 7, never the same prime twice; the exponent box takes an
// expression.
TEST_F(Cuestion3, SeisBitsConPrimosDistintosYExponenteComoExpresion) {
    // Each round draws a new problem, so repeating it tests that the primes stay distinct. φ(35) =
    // 4·6 = 24, which makes 4*6-1 = 23 the exponent that turns m into its inverse.
    for (int i = 0; i < 8; ++i) {
        Plantea(QStringLiteral("6"));
        ASSERT_EQ(Modulo(), QStringLiteral("35")) << i;
        EXPECT_TRUE(Comprueba(QStringLiteral("4*6-1")).contains(QStringLiteral("EUREKA"))) << i;
    }
    // The exponent 8 fails for either two-bit m: 2^8 leaves 11 modulo 35 and the inverse of 2 is
    // 18; 3^8 leaves 16 and the inverse of 3 is 12.
    EXPECT_TRUE(Comprueba(QStringLiteral("2^3")).contains(QStringLiteral("ERROR")));
}

TEST_F(Cuestion3, TamanosRechazadosDejanElProblema) {
    Plantea(QStringLiteral("30"));
    const QString antes = Modulo();
    Plantea(QStringLiteral("5"));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("El tamaño mímimo es 6 bits"));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Tamaño mínimo"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);
    Plantea(QStringLiteral("126"));
    ASSERT_EQ(dialogos.mensajes.size(), 2u);
    EXPECT_EQ(dialogos.mensajes[1].texto, QStringLiteral("El mayor número permitido es 125"));
    // Text that is not a number is refused without a message, so the count stays at two, and the
    // modulus must still be that of the 30-bit problem.
    Plantea(QStringLiteral("tres"));
    EXPECT_EQ(dialogos.mensajes.size(), 2u);
    EXPECT_EQ(Modulo(), antes);
}

TEST_F(Cuestion3, ElExponenteFiMenosUnoAcierta) {
    Plantea(QStringLiteral("40"));
    const QString fi = FiEuler(Modulo());
    // An empty φ would turn the expression below into \"-1\", so the test stops here instead.
    ASSERT_FALSE(fi.isEmpty());
    EXPECT_TRUE(
        Comprueba(EvaluaExpresion(fi + QStringLiteral("-1"))).contains(QStringLiteral("EUREKA")));
    // Exponent 1 would need m² ≡ 1 modulo n. Here m has 19 bits, so m² is below 2^38, while n has
    // at least 39 bits; m² is thus smaller than n and not 1.
    EXPECT_TRUE(Comprueba(QStringLiteral("1")).contains(QStringLiteral("ERROR")));
    EXPECT_TRUE(Comprueba(QStringLiteral("x")).contains(QStringLiteral("ERROR")));
}

}  // namespace
