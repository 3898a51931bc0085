/*
 * Tests the sheet without a window: how names in an expression give way to the values of other
 * cells, when a result changes, and what the decimal view and the headers do. The fixture installs
 * an evaluator that notes each text before passing it to the number library, so a test sees both
 * the substituted text and its result. Values travel between cells through a collection of
 * variables keyed by cell name, which is also tested alone. Evaluation is immediate here, and a
 * change does not spread to other cells until they are recalculated.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Coleccion.h"
#include "spreadsheet/ColVariables.h"
#include "spreadsheet/HojaCalculo.h"

namespace {

struct Celda {
    int fila;
    int col;
};

// A sheet on the real library that records every text handed to the evaluator.
class HojaPrueba : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        // The sheet does not evaluate by itself: it calls this function with the names already
        // replaced, so evaluados holds the text after substitution.
        hoja.FijaEvaluador([this](const QString& s) {
            evaluados.push_back(s);
            return EvaluaExpresion(s, std::nullopt, false);
        });
    }
    void Entra(Celda c, const QString& texto) { hoja.EntraExpresion(c.fila, c.col, texto); }
    QString Resultado(Celda c) { return hoja.Resultado(c.fila, c.col); }

    HojaCalculo hoja;
    std::vector<QString> evaluados;
};

const Celda A1{1, 1}, B1{1, 2}, A10{10, 1}, Y99{99, 25};

struct CasoSustitucion {
    const char* nombre;
    std::vector<std::pair<Celda, const char*>> entradas;  // the last one is checked
    const char* evaluado;
    const char* resultado;
};

TEST_F(HojaPrueba, LosNombresSeSustituyenEnteros) {
    // A value goes in between parentheses, so that it stays one operand whatever surrounds it. It
    // is the exact one: 3,5 enters as (7/2), and (7/2)*2 gives 7. A name without a value stays in
    // the text, and the evaluation then ends in Error.
    const std::vector<CasoSustitucion> casos = {
        {"referencia", {{A1, "2"}, {B1, "A1*A1+1"}}, "(2)*(2)+1", "5"},
        {"fraccion", {{A1, "1/3"}, {B1, "A1+1/6"}}, "(1/3)+1/6", "1/2"},
        {"decimal con coma", {{A1, "3,5"}, {B1, "A1*2"}}, "(7/2)*2", "7"},
        {"mod", {{A1, "17"}, {B1, "A1 mod 5"}}, "(17) mod 5", "2"},
        {"la celda se nombra a si misma", {{A1, "5"}, {A1, "A1+1"}}, "(5)+1", "6"},
        {"celda en blanco", {{B1, "A1+1"}}, "A1+1", "Error"},
        {"celda fallida", {{A1, "2+"}, {B1, "A1+1"}}, "A1+1", "Error"},
        // A name followed by a digit is the start of another name, never a name itself.
        {"A1 antes que A10", {{A1, "7"}, {A10, "3"}, {B1, "A10+A1"}}, "(3)+(7)", "10"},
        {"A10 antes que A1", {{A10, "3"}, {A1, "7"}, {B1, "A10+A1"}}, "(3)+(7)", "10"},
        {"A10 sin valor junto a A1", {{A1, "7"}, {B1, "A10+1"}}, "A10+1", "Error"},
        {"nombres seguidos", {{A1, "7"}, {A10, "3"}, {B1, "A1*A10*A1"}}, "(7)*(3)*(7)", "147"},
        {"minusculas", {{A1, "2"}, {B1, "a1+1"}}, "a1+1", "Error"},
        {"ultima celda", {{Y99, "4"}, {A1, "Y99^2"}}, "(4)^2", "16"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        hoja = HojaCalculo();
        // The new sheet has no evaluator, so SetUp is called again by hand. The texts noted by
        // earlier cases remain, which is why only the last one is checked.
        SetUp();
        for (const auto& [celda, texto] : caso.entradas) Entra(celda, QString::fromUtf8(texto));
        ASSERT_FALSE(evaluados.empty());
        EXPECT_EQ(evaluados.back(), QString::fromUtf8(caso.evaluado));
        EXPECT_EQ(Resultado(caso.entradas.back().first), QString::fromUtf8(caso.resultado));
    }
}

// Random references to rows 1 to 99 of three columns, some of them valued, against the text
// built apart, token by token.
TEST(SustituyeVariables, ReferenciasAlAzarAFilasDeUnoANoventaYNueve) {
    // The fixed seed makes the generator give the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 azar(1999);
    std::uniform_int_distribution<int> fila(1, 99), col(1, 3), moneda(0, 1);
    for (int vuelta = 0; vuelta < 200; ++vuelta) {
        HojaCalculo hoja;
        std::map<QString, QString> valores;
        // There are 297 possible names, so some of the 60 may repeat; the later value then
        // replaces the earlier one, in the sheet as in the map.
        for (int i = 0; i < 60; ++i) {
            const QString nombre = HojaCalculo::Nombre(fila(azar), col(azar));
            const QString valor = QStringLiteral("(%1)").arg(azar() % 1000);
            // The value is stored with its parentheses already on, since substitution copies it as
            // it stands and no evaluator is used here.
            hoja.Variables().Add(nombre, valor);
            valores[nombre] = valor;
        }
        QString expresion, esperado;
        for (int i = 0; i < 40; ++i) {
            const QString nombre = HojaCalculo::Nombre(fila(azar), col(azar));
            const QString separador = moneda(azar) ? QStringLiteral("+") : QStringLiteral("*");
            if (i > 0) expresion += separador, esperado += separador;
            expresion += nombre;
            esperado += valores.count(nombre) ? valores[nombre] : nombre;
        }
        ASSERT_EQ(hoja.SustituyeVariables(expresion), esperado) << expresion.toStdString();
    }
}

TEST_F(HojaPrueba, OtrasCeldasNoSiguenAlCambioHastaQueSeRecalculan) {
    Entra(A1, "2");
    Entra(B1, "A1*A1+1");
    Entra(A1, "3");
    // Still 2*2+1 although A1 is now 3; recalculating further down gives 3*3+1 = 10.
    EXPECT_EQ(Resultado(B1), "5");
    // The same text again is not an edit: nothing is evaluated and the old result stands.
    const size_t antes = evaluados.size();
    EXPECT_FALSE(hoja.EntraExpresion(B1.fila, B1.col, "A1*A1+1"));
    EXPECT_EQ(evaluados.size(), antes);
    EXPECT_EQ(Resultado(B1), "5");
    EXPECT_TRUE(hoja.Recalcular(B1.fila, B1.col));
    EXPECT_EQ(Resultado(B1), "10");
}

TEST_F(HojaPrueba, RecalcularUnaCeldaQueSeNombraLaHaceCrecer) {
    Entra(A1, "5");
    Entra(A1, "A1+1");
    // Each round feeds on the previous value: 5 became 6 on entering A1+1, and then come (6)+1,
    // (7)+1 and (8)+1. The expression itself does not change.
    for (const char* esperado : {"7", "8", "9"}) {
        hoja.Recalcular(A1.fila, A1.col);
        EXPECT_EQ(Resultado(A1), esperado);
    }
    EXPECT_EQ(hoja.Expresion(A1.fila, A1.col), "A1+1");
    EXPECT_EQ(hoja.Variables().Item("A1")->Valor(), "(9)");
}

TEST_F(HojaPrueba, VaciarOFallarQuitaLaVariable) {
    for (const char* texto : {"", "   ", "2+"}) {
        // The 2 is entered before each text, so that there is a variable to lose. A blank text
        // leaves a blank result and a failed one leaves Error.
        Entra(A1, "2");
        ASSERT_EQ(hoja.Variables().Count(), 1);
        Entra(A1, texto);
        EXPECT_EQ(Resultado(A1), QString(texto) == "2+" ? "Error" : "") << texto;
        EXPECT_EQ(hoja.Variables().Count(), 0) << texto;
    }
}

TEST_F(HojaPrueba, ValorDecimalSoloCambiaLoQueNoEsUnNumeroSimple) {
    struct Caso {
        const char* expresion;
        bool cambia;
        const char* resultado;
    };
    // The sign alone makes -12 count as not simple, so the call reports a change although the text
    // stays the same.
    const Caso casos[] = {{"12", false, "12"},           {"7/2", true, "3,5"},
                          {"-12", true, "-12"},          {"-7/4", true, "-1,75"},
                          {"1/3", true, "0,3333333333"}, {"", false, ""}};
    // Ten digits, which is why 1/3 shows ten threes after the comma.
    InitBigNum(10);
    for (const auto& caso : casos) {
        Entra(A1, caso.expresion);
        EXPECT_EQ(hoja.ValorDecimal(A1.fila, A1.col), caso.cambia) << caso.expresion;
        EXPECT_EQ(Resultado(A1), caso.resultado) << caso.expresion;
    }
    // 3,5 is already simple: a second decimal view does nothing.
    Entra(A1, "7/2");
    hoja.ValorDecimal(A1.fila, A1.col);
    EXPECT_FALSE(hoja.ValorDecimal(A1.fila, A1.col));
}

TEST_F(HojaPrueba, LaVistaDecimalDejaElValorExactoParaLasDemas) {
    Entra(A1, "-7/3");
    hoja.ValorDecimal(A1.fila, A1.col);
    EXPECT_TRUE(Resultado(A1).startsWith("-2,333"));
    // Works on -7/3 and not on the decimals on show, so the product is exactly -7.
    Entra(B1, "A1*3");
    EXPECT_EQ(Resultado(B1), "-7");
    hoja.Recalcular(A1.fila, A1.col);
    EXPECT_EQ(Resultado(A1), "-7/3");
}

TEST_F(HojaPrueba, LasCabecerasNoSonCeldasDeDatos) {
    EXPECT_EQ(HojaCalculo::Cabecera(25), "Y");
    EXPECT_EQ(HojaCalculo::Nombre(99, 25), "Y99");
    EXPECT_TRUE(hoja.EsCeldaDatos(99, 25));
    // The four cells lie just outside the data area, one past each side: row 0, column 0, row 100
    // and column 26.
    for (Celda c : {Celda{0, 1}, Celda{1, 0}, Celda{100, 1}, Celda{1, 26}}) {
        EXPECT_FALSE(hoja.EsCeldaDatos(c.fila, c.col));
        EXPECT_FALSE(hoja.Recalcular(c.fila, c.col));
        EXPECT_FALSE(hoja.ValorDecimal(c.fila, c.col));
        EXPECT_FALSE(hoja.EntraExpresion(c.fila, c.col, "1"));
    }
    // The calls were turned away before reaching the evaluator.
    EXPECT_TRUE(evaluados.empty());
}

TEST_F(HojaPrueba, UnResultadoDeCienMilCifrasSeGuardaEntero) {
    Entra(A1, "10^99999");
    EXPECT_EQ(Resultado(A1).size(), 100000);
    Entra(B1, "A1 mod 7");
    EXPECT_EQ(Resultado(B1), "6");  // 10^99999 = 10^(6·16666+3) ≡ 10^3 ≡ 6 (mod 7)
}

TEST(EsNumeroSimple, SoloCifrasPuntosYComas) {
    // The empty text counts as simple too, in line with ValorDecimal leaving an empty cell alone.
    for (const char* si : {"", "12", "3,5", "1.000,25"})
        EXPECT_TRUE(HojaCalculo::EsNumeroSimple(si)) << si;
    for (const char* no : {"-3", "1/2", " 12", "Error"})
        EXPECT_FALSE(HojaCalculo::EsNumeroSimple(no)) << no;
}

TEST(ColVariables, AddSustituyeSinMoverYRemoveAusenteCalla) {
    ColVariables v;
    v.Add("A1", "(1)");
    v.Add("B2", "(2)");
    // Names match without regard to case here, unlike in expressions, where a1 is not A1. The
    // entry keeps its place and its first name, and only the value changes.
    auto repetida = v.Add("a1", "(3)");
    EXPECT_EQ(v.Count(), 2);
    EXPECT_EQ(v.Item(1), repetida);
    EXPECT_EQ(v.Item(1)->Nombre(), "A1");
    EXPECT_EQ(v.Item("A1")->Valor(), "(3)");
    // Removing by an absent name or position is silent, while asking for one with Item throws.
    v.Remove("C3");
    v.Remove(7);
    EXPECT_EQ(v.Count(), 2);
    v.Remove("b2");
    EXPECT_EQ(v.Count(), 1);
    EXPECT_THROW(v.Item("B2"), ErrorColeccion);
    EXPECT_THROW(v.Item(2), ErrorColeccion);
    QStringList orden;
    v.Add("C1", "(4)");
    for (const auto& e : v) orden << e->Nombre();
    // Iteration follows the order of insertion, so C1 goes to the end after B2 has left.
    EXPECT_EQ(orden, QStringList({"A1", "C1"}));
}

}  // namespace
