/*
 * Splits a column format string into column entries and first-column captions. Analiza cuts it at
 * the first ";" and hands each entry of the left part to AnalizaColumna, which separates the
 * alignment mark from the caption.
 */
#include "widgets/RejillaFormato.h"

namespace {

RejillaFormato::Columna AnalizaColumna(const QString& entrada) {
    RejillaFormato::Columna columna;
    columna.alineacion = Qt::AlignLeft;
    QString resto = entrada;
    if (!resto.isEmpty()) {
        const QChar marca = resto.front();
        if (marca == u'<' || marca == u'^' || marca == u'>') {
            columna.alineacion = marca == u'<'   ? Qt::AlignLeft
                                 : marca == u'^' ? Qt::AlignHCenter
                                                 : Qt::AlignRight;
            resto.remove(0, 1);
        }
    }
    // For "^n   " this keeps "n   " for measuring and "n" as the caption; only the first character
    // can be a mark.
    columna.medida = resto;
    columna.titulo = resto.trimmed();
    return columna;
}

}  // namespace

RejillaFormato RejillaFormato::Analiza(const QString& formato) {
    RejillaFormato resultado;
    const qsizetype puntoYComa = formato.indexOf(u';');
    const QString parteColumnas = puntoYComa < 0 ? formato : formato.left(puntoYComa);
    // Splitting an empty string yields one empty entry, which would count as a column; the test
    // keeps ";a|b" at zero columns and two row captions.
    if (!parteColumnas.isEmpty()) {
        for (const QString& entrada : parteColumnas.split(u'|'))
            resultado.columnas.append(AnalizaColumna(entrada));
    }
    if (puntoYComa >= 0) {
        for (const QString& entrada : formato.mid(puntoYComa + 1).split(u'|'))
            resultado.filas.append(entrada.trimmed());
    }
    return resultado;
}
