#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// The classic grid's column format string: "|" between columns; a leading "<", "^" or ">"
// aligns a column left, centred or right; the rest is the caption of the column in the first
// row, whose blanks count for the column's width ("^n      |>Fi(n)"). After a ";" come the
// captions of the first column, row by row from row 0, also separated by "|".
class RejillaFormato {
public:
    struct Columna {
        Qt::Alignment alineacion;  // left when the entry has no mark
        QString titulo;            // the caption without its surrounding blanks
        QString medida;            // the caption as written, blanks included, for the width
    };

    static RejillaFormato Analiza(const QString& formato);

    QList<Columna> columnas;
    QStringList filas;
};
