/*
 * Checks the text format of a sheet, one name=expression line per cell, in both directions, and
 * two results derived from cells: the order in which they have to be evaluated and the CSV of the
 * shown values. The calls take and return byte arrays and cell lists, so no window or disk takes
 * part. Two small helpers reduce what comes back to vectors and lists of names that can be
 * compared whole.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <map>
#include <vector>

#include "spreadsheet/FicheroHoja.h"

namespace {

// Both counts include the header row and column, so data cells run from A1 to Y99; that is why
// A100 and Z1 are refused below.
constexpr int kFilas = 100, kColumnas = 26;

std::vector<CeldaHoja> Lee(const QByteArray& texto, int* ignoradas = nullptr) {
    const LecturaHoja lectura = FicheroHoja::Lee(texto, kFilas, kColumnas);
    EXPECT_TRUE(lectura.utf8);
    if (ignoradas) *ignoradas = lectura.lineasIgnoradas;
    return lectura.celdas;
}

// Column 1 gives A, so row 10 of column 1 reads A10.
QStringList Nombres(const std::vector<CeldaHoja>& celdas) {
    QStringList nombres;
    for (const CeldaHoja& c : celdas) nombres << QChar(u'A' + c.col - 1) + QString::number(c.fila);
    return nombres;
}

TEST(FicheroHoja, LoEscritoSeLeeIgualConSusBlancosYSusIguales) {
    const std::vector<CeldaHoja> celdas = {
        {1, 1, "2^100"},        {1, 2, " A1 mod 7 "}, {2, 1, "1/3+1/6"},
        {3, 3, "mcd(84; 120)"}, {4, 1, "año=π"},      {99, 25, "Y98*2"},
    };
    const QByteArray texto = FicheroHoja::Escribe(celdas);
    EXPECT_EQ(QString::fromUtf8(texto),
              "A1=2^100\nB1= A1 mod 7 \nA2=1/3+1/6\nC3=mcd(84; 120)\n"
              "A4=año=π\nY99=Y98*2\n");
    EXPECT_EQ(Lee(texto), celdas);
}

TEST(FicheroHoja, UnFicheroEscritoAManoSeLeeLineaALinea) {
    int ignoradas = -1;
    // A BOM, CR LF ends, blank lines, blanks around the name, a repeated cell (the last wins).
    const auto celdas =
        Lee("\xEF\xBB\xBF"
            "A1=1\r\n\r\n  B2 =2\r\n   \nA1=3\n",
            &ignoradas);
    // A1 comes out once, ahead of B2, with the text of its last line.
    EXPECT_EQ(celdas, (std::vector<CeldaHoja>{{1, 1, "3"}, {2, 2, "2"}}));
    EXPECT_EQ(ignoradas, 0);

    // Each of these lines is refused and counted; the good line between them still counts.
    for (const char* mala : {"a1=2", "Z1=2", "A0=2", "A100=2", "A01=2", "AA1=2", "A1x=2", "=2",
                             "sin igual", "1A=2", "Ñ1=2"}) {
        const auto leidas = Lee(QByteArray(mala) + "\nB1=5\n", &ignoradas);
        EXPECT_EQ(ignoradas, 1) << mala;
        EXPECT_EQ(leidas, (std::vector<CeldaHoja>{{1, 2, "5"}})) << mala;
    }
}

TEST(FicheroHoja, UnFicheroQueNoEsUtf8NoSeLee) {
    // "año" in Windows-1252.
    const LecturaHoja lectura = FicheroHoja::Lee("A1=2\nB1=a\xF1o\n", kFilas, kColumnas);
    EXPECT_FALSE(lectura.utf8);
    EXPECT_TRUE(lectura.celdas.empty());
}

TEST(FicheroHoja, CadaCeldaSeEvaluaDespuesDeLasQueNombra) {
    struct Caso {
        const char* nombre;
        QByteArray fichero;
        QStringList orden;
    };
    // Cells keep the file's order unless one names a later cell, which then goes first: A1=B1+1,
    // B1=C1+1, C1=5 gives C1, B1, A1. A cycle has no valid order, so its cells stay as the file
    // has them.
    const std::vector<Caso> casos = {
        {"independientes en el orden del fichero", "B1=2\nA1=1\nA2=3\n", {"B1", "A1", "A2"}},
        {"una referencia hacia abajo", "B1=A2*2\nA2=3\n", {"A2", "B1"}},
        {"una cadena", "A1=B1+1\nB1=C1+1\nC1=5\n", {"C1", "B1", "A1"}},
        {"nombres enteros: A10 no es A1", "A1=A10+1\nA10=4\n", {"A10", "A1"}},
        {"A1 seguido de cifra no es A1", "B1=A10\nA1=2\n", {"B1", "A1"}},
        {"una celda que no está en el fichero", "A1=C7+1\nB1=2\n", {"A1", "B1"}},
        {"la celda que se nombra a sí misma", "A1=A1+1\nB1=A1\n", {"A1", "B1"}},
        {"un ciclo, en el orden del fichero", "A1=B1\nB1=A1\nC1=A1+B1\n", {"A1", "B1", "C1"}},
        {"minúsculas no son nombres", "A1=b1\nB1=1\n", {"A1", "B1"}},
        {"dentro de una función", "A1=mcd(B1; B2)\nB1=4\nB2=6\n", {"B1", "B2", "A1"}},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(Nombres(FicheroHoja::OrdenDeEvaluacion(Lee(caso.fichero))), caso.orden)
            << caso.nombre;
}

TEST(FicheroHoja, ElCsvLlevaLosValoresMostradosHastaLaUltimaCeldaConAlgo) {
    const std::map<std::pair<int, int>, QString> mostrados = {
        {{1, 1}, "1024"},          {{1, 3}, "1/3"},      {{2, 2}, "0,333333"}, {{3, 1}, "Error"},
        {{3, 2}, "dijo \"hola\""}, {{4, 3}, "mcd(4;6)"}, {{3, 3}, "-7/3"},
    };
    const auto mostrado = [&](int f, int c) {
        const auto it = mostrados.find({f, c});
        return it == mostrados.end() ? QString() : it->second;
    };
    // The table stops at row 4 and column 3, the last ones with text. A comma, a semicolon or a
    // quote puts the field in quotes, and inner quotes are doubled.
    EXPECT_EQ(FicheroHoja::Csv(mostrado, kFilas, kColumnas),
              "1024,,1/3\r\n"
              ",\"0,333333\",\r\n"
              "Error,\"dijo \"\"hola\"\"\",-7/3\r\n"
              ",,\"mcd(4;6)\"\r\n");
    EXPECT_EQ(FicheroHoja::Csv([](int, int) { return QString(); }, kFilas, kColumnas), "");
    // A lone x in Y99 needs the 99 data rows, hence 99 line ends.
    EXPECT_EQ(FicheroHoja::Csv([](int f, int c) { return f == 99 && c == 25 ? "x" : ""; }, kFilas,
                               kColumnas)
                  .count("\r\n"),
              99);
}

}  // namespace
