/*
 * Turns a sheet's expressions into text and back, orders them for evaluation and exports the shown
 * values. Lee parses what Escribe wrote, within the sheet's size, and its cells can go through
 * OrdenDeEvaluacion before they are entered one by one. Csv stands apart from that path: it gets
 * displayed texts through a callback, not expressions. No state is kept between calls.
 */
#include "spreadsheet/FicheroHoja.h"

#include <QHash>
#include <QStringDecoder>

#include "spreadsheet/HojaCalculo.h"

namespace {

// "B12" → row 12, column 2, when the sheet has such a cell.
bool LeeNombre(const QString& nombre, int filas, int columnas, int& fila, int& col) {
    if (nombre.size() < 2 || nombre[1] == u'0') return false;
    col = nombre[0].unicode() - u'A' + 1;
    bool numero = false;
    fila = nombre.mid(1).toInt(&numero);
    // toInt alone would also take a sign or blanks, as in "A+5"; a number too large for an int
    // fails in toInt instead.
    const bool cifras = std::all_of(nombre.begin() + 1, nombre.end(),
                                    [](QChar c) { return c >= u'0' && c <= u'9'; });
    return numero && cifras && col >= 1 && col < columnas && fila >= 1 && fila < filas;
}

// The cell names an expression mentions: a capital letter and the whole run of digits after
// it, as the sheet replaces them.
QStringList NombresEn(const QString& expresion) {
    QStringList nombres;
    for (qsizetype i = 0; i + 1 < expresion.size(); ++i) {
        if (expresion[i] < u'A' || expresion[i] > u'Z' || !expresion[i + 1].isDigit()) continue;
        qsizetype fin = i + 1;
        while (fin < expresion.size() && expresion[fin].isDigit()) ++fin;
        nombres << expresion.mid(i, fin - i);
        // The loop's own increment then lands just after the digits: "A1+B12" gives A1 and B12.
        i = fin - 1;
    }
    return nombres;
}

QString CampoCsv(QString texto) {
    static const QString especiales = QStringLiteral(",;\"\r\n");
    if (std::none_of(texto.begin(), texto.end(), [](QChar c) { return especiales.contains(c); }))
        return texto;
    // Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b".
    texto.replace(u'"', QStringLiteral("\"\""));
    return u'"' + texto + u'"';
}

}  // namespace

// Nothing is escaped, so an expression must hold no line break: Lee would split it there.
QByteArray FicheroHoja::Escribe(const std::vector<CeldaHoja>& celdas) {
    QString texto;
    for (const CeldaHoja& c : celdas)
        texto += HojaCalculo::Nombre(c.fila, c.col) + u'=' + c.expresion + u'\n';
    return texto.toUtf8();
}

LecturaHoja FicheroHoja::Lee(const QByteArray& bytes, int filas, int columnas) {
    LecturaHoja lectura;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError()) {
        lectura.utf8 = false;
        return lectura;
    }
    // A byte order mark left in front would become part of the first cell's name and get that line
    // ignored.
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    QHash<QString, size_t> posicion;
    for (QString linea : texto.split(u'\n')) {
        if (linea.endsWith(u'\r')) linea.chop(1);
        if (linea.trimmed().isEmpty()) continue;
        // Only the first sign divides the line: "A1=B1=2" gives A1 the expression "B1=2".
        const qsizetype igual = linea.indexOf(u'=');
        int fila = 0, col = 0;
        if (igual < 0 || !LeeNombre(linea.left(igual).trimmed(), filas, columnas, fila, col)) {
            ++lectura.lineasIgnoradas;
            continue;
        }
        // The expression exactly as it was typed: its blanks count.
        CeldaHoja celda{fila, col, linea.mid(igual + 1)};
        const QString nombre = HojaCalculo::Nombre(fila, col);
        if (auto it = posicion.find(nombre); it != posicion.end()) {
            // A repeated cell keeps the place of its first line: A1=1, B1=2, A1=3 gives A1=3, then
            // B1=2.
            lectura.celdas[*it] = std::move(celda);
        } else {
            posicion.insert(nombre, lectura.celdas.size());
            lectura.celdas.push_back(std::move(celda));
        }
    }
    return lectura;
}

std::vector<CeldaHoja> FicheroHoja::OrdenDeEvaluacion(std::vector<CeldaHoja> celdas) {
    const size_t n = celdas.size();
    QHash<QString, size_t> indice;
    for (size_t i = 0; i < n; ++i)
        indice.insert(HojaCalculo::Nombre(celdas[i].fila, celdas[i].col), i);
    // A cell that names itself gets its own previous value: no dependency on itself.
    std::vector<std::vector<size_t>> nombra(n);
    for (size_t i = 0; i < n; ++i)
        for (const QString& nombre : NombresEn(celdas[i].expresion))
            if (auto it = indice.find(nombre); it != indice.end() && *it != i)
                nombra[i].push_back(*it);
    std::vector<bool> hecha(n, false);
    std::vector<CeldaHoja> orden;
    orden.reserve(n);
    // Each round restarts from the first cell and takes the earliest one whose named cells are all
    // done. With A1=B1+1, B1=C1, C1=2, the rounds pick C1, B1 and A1.
    while (orden.size() < n) {
        size_t elegida = n;
        for (size_t i = 0; i < n && elegida == n; ++i)
            if (!hecha[i] &&
                std::all_of(nombra[i].begin(), nombra[i].end(), [&](size_t j) { return hecha[j]; }))
                elegida = i;
        // A cycle: its first cell in the given order is evaluated with what there is.
        for (size_t i = 0; i < n && elegida == n; ++i)
            if (!hecha[i]) elegida = i;
        hecha[elegida] = true;
        // Moving the cell out is harmless to later rounds, which read only the indices in nombra
        // and the marks in hecha.
        orden.push_back(std::move(celdas[elegida]));
    }
    return orden;
}

// mostrado is called twice for cells inside the final area, once to measure and once to write, so
// it must give the same text both times.
QByteArray FicheroHoja::Csv(const std::function<QString(int, int)>& mostrado, int filas,
                            int columnas) {
    // Both stay 0 for a sheet that shows nothing, and the result is then empty. With texts only in
    // B1 and A3 they end as 3 and 2, so three rows of two fields are written, the middle one just
    // a comma.
    int ultimaFila = 0, ultimaCol = 0;
    for (int f = 1; f < filas; ++f)
        for (int c = 1; c < columnas; ++c)
            if (!mostrado(f, c).isEmpty()) ultimaFila = f, ultimaCol = std::max(ultimaCol, c);
    QString texto;
    for (int f = 1; f <= ultimaFila; ++f) {
        QStringList campos;
        for (int c = 1; c <= ultimaCol; ++c) campos << CampoCsv(mostrado(f, c));
        texto += campos.join(u',') + QStringLiteral("\r\n");
    }
    return texto.toUtf8();
}
