#pragma once
#include <functional>
#include <vector>

#include <QByteArray>
#include <QString>

// The sheet on disk: one "cell=expression" line per cell that holds an expression, in UTF-8,
// row by row; and the values a sheet shows, as CSV for other spreadsheets.
struct CeldaHoja {
    int fila = 0;
    int col = 0;
    QString expresion;
    bool operator==(const CeldaHoja&) const = default;
};

struct LecturaHoja {
    std::vector<CeldaHoja> celdas;  // in the file's order, one per cell (the last line wins)
    int lineasIgnoradas = 0;        // not blank and not of the form cell=expression
    bool utf8 = true;               // false: the file is not UTF-8 and nothing was read
};

namespace FicheroHoja {

// Cell names as the sheet writes them: a column letter from A, a row from 1, no leading zero;
// the sheet's size, header row and column included.
QByteArray Escribe(const std::vector<CeldaHoja>& celdas);
LecturaHoja Lee(const QByteArray& bytes, int filas, int columnas);

// The cells in an order that evaluates every cell after the cells it names, so that a sheet
// comes back with the values it had; among cells that do not depend on each other, and
// around a cycle, the given order stands.
std::vector<CeldaHoja> OrdenDeEvaluacion(std::vector<CeldaHoja> celdas);

// Rows 1.. and columns 1.. up to the last cell that shows something, comma-separated with
// CR LF line ends; a field with a comma, a semicolon, a quote or a line break is quoted.
QByteArray Csv(const std::function<QString(int, int)>& mostrado, int filas, int columnas);

}  // namespace FicheroHoja
