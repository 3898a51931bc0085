#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "spreadsheet/ColVariables.h"

// The sheet of the spreadsheet calculator: what each cell was given (its expression), what it
// showed last (its result), and the named values that other cells may use. A cell is
// evaluated when its expression is entered or recalculated, and only then: other cells that
// used its old value keep their results, and a cell naming itself gets its previous value.
// A name is replaced only whole, where no digit follows it (A1 is not the start of A10).
class HojaCalculo {
public:
    // The evaluator of an expression whose names have been replaced, and the decimal view.
    using Evaluador = std::function<QString(const QString&)>;

    // Row and column counts of the grid, header row and column included.
    explicit HojaCalculo(int filas = 100, int columnas = 26);

    int Filas() const { return filas_; }
    int Columnas() const { return columnas_; }
    bool EsCeldaDatos(int fila, int col) const;

    // The header of column c (1 = "A"), and the name of a cell: column letter, then row.
    static QString Cabecera(int col);
    static QString Nombre(int fila, int col);

    QString Expresion(int fila, int col) const;
    QString Resultado(int fila, int col) const;

    // An edit of the cell has ended with this text; false when it equals the stored
    // expression (nothing is evaluated and the old result stands).
    bool EntraExpresion(int fila, int col, const QString& texto);
    void EvaluaCelda(int fila, int col);
    // The same in steps, so that the evaluation itself can run elsewhere: store the new
    // expression (false when unchanged), the text to evaluate with the names replaced, and
    // the result that the evaluation gave.
    bool CambiaExpresion(int fila, int col, const QString& texto);
    QString PreparaCelda(int fila, int col) const;
    void GuardaResultado(int fila, int col, const QString& resultado);
    // On the current cell; false when it is not a data cell (or nothing is to be done).
    bool Recalcular(int fila, int col);
    bool ValorDecimal(int fila, int col);

    QString SustituyeVariables(const QString& expresion) const;
    static bool EsNumeroSimple(const QString& texto);

    ColVariables& Variables();

    // For tests: what the library would do, replaced.
    void FijaEvaluador(Evaluador evaluador) { evaluador_ = std::move(evaluador); }
    void FijaDecimal(Evaluador decimal) { decimal_ = std::move(decimal); }

private:
    size_t Indice(int fila, int col) const;

    int filas_;
    int columnas_;
    std::vector<QString> expresiones_;
    std::vector<QString> resultados_;
    std::unique_ptr<ColVariables> variables_;
    Evaluador evaluador_;
    Evaluador decimal_;
};
