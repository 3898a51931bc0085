/*
 * Writes numbers as text following a small pattern, and seconds as hours, minutes and seconds.
 * Each Formato overload splits its value into a sign and strings of decimal digits; Compone then
 * reads the pattern, rounds, pads, groups and adds the sign. Rounding digits rather than binary
 * values gives the overloads one common rule. Separators come from the default QLocale, and an
 * unknown pattern throws std::invalid_argument.
 */
#include "core/Formato.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <QLocale>

namespace {

// What a pattern of '#', '0', ',' and an optional '.' followed by zeros asks for.
struct Patron {
    int minimoEnteras = 0;
    bool agrupa = false;
    int decimales = 0;
};

// A magnitude as decimal digits, before rounding: entera has no sign, fraccion may be empty.
struct Cifras {
    bool negativo = false;
    QString entera;
    QString fraccion;
};

[[noreturn]] void PatronDesconocido(const QString& patron) {
    throw std::invalid_argument("patrón de formato desconocido: " + patron.toStdString());
}

// "#,##0.00" gives one minimum digit, grouping and two decimals. A '#' asks for nothing, and the
// position of the comma does not matter. ".00" is accepted, while an empty pattern, "0." and
// "0.0#" throw.
Patron AnalizaPatron(const QString& patron) {
    Patron p;
    const qsizetype punto = patron.indexOf(u'.');
    const QString entera = punto < 0 ? patron : patron.left(punto);
    if (entera.isEmpty() && punto < 0) PatronDesconocido(patron);
    for (const QChar c : entera) {
        if (c == u'0')
            ++p.minimoEnteras;
        else if (c == u',')
            p.agrupa = true;
        else if (c != u'#')
            PatronDesconocido(patron);
    }
    if (punto < 0) return p;
    const QString decimales = patron.mid(punto + 1);
    if (decimales.isEmpty() || decimales.count(u'0') != decimales.size()) PatronDesconocido(patron);
    p.decimales = int(decimales.size());
    return p;
}

// Adds one unit in the last place of a digit string; "999" becomes "1000".
QString Incrementa(QString cifras) {
    for (qsizetype i = cifras.size() - 1; i >= 0; --i) {
        if (cifras[i] != u'9') {
            cifras[i] = QChar(cifras[i].unicode() + 1);
            return cifras;
        }
        cifras[i] = u'0';
    }
    return u'1' + cifras;
}

// Half away from zero, as the classic Format: only the magnitude is rounded.
void Redondea(Cifras& c, int decimales) {
    if (c.fraccion.size() <= decimales) {
        c.fraccion = c.fraccion.leftJustified(decimales, u'0');
        return;
    }
    // The first dropped digit decides alone.
    const bool sube = c.fraccion[decimales] >= u'5';
    c.fraccion.truncate(decimales);
    if (!sube) return;
    // Both parts are joined so that a carry can cross the point: 9.996 to two decimals becomes
    // "999", then "1000", split again into "10" and "00".
    const QString todo = Incrementa(c.entera + c.fraccion);
    c.entera = todo.left(todo.size() - decimales);
    c.fraccion = todo.right(decimales);
}

QString Agrupa(const QString& cifras) {
    const QString separador = QLocale().groupSeparator();
    QString texto;
    for (qsizetype i = 0; i < cifras.size(); ++i) {
        // A separator goes where the digits left are a multiple of three: 1234567 breaks before
        // the 2 and the 5.
        if (i > 0 && (cifras.size() - i) % 3 == 0) texto += separador;
        texto += cifras[i];
    }
    return texto;
}

QString Compone(Cifras c, const QString& patron) {
    const Patron p = AnalizaPatron(patron);
    Redondea(c, p.decimales);
    // Leading zeros go first, so the pattern alone decides how many show: 0.5 is "0.50" under
    // "0.00" but ".50" under "#.00", and zero under "#" is an empty text.
    qsizetype ceros = 0;
    while (ceros < c.entera.size() && c.entera[ceros] == u'0') ++ceros;
    c.entera.remove(0, ceros);
    // A value that rounds to zero shows no sign.
    if (c.entera.isEmpty() && c.fraccion.count(u'0') == c.fraccion.size()) c.negativo = false;
    // Padding must follow the sign test, which takes an empty integer part to mean zero.
    c.entera = c.entera.rightJustified(p.minimoEnteras, u'0');
    QString texto = p.agrupa ? Agrupa(c.entera) : c.entera;
    if (p.decimales > 0) texto += QLocale().decimalPoint() + c.fraccion;
    return c.negativo ? u'-' + texto : texto;
}

// Fifteen significant digits, the precision the classic Format shows of a double.
Cifras CifrasDeDouble(double valor) {
    char texto[40];
    std::snprintf(texto, sizeof texto, "%.14e", std::fabs(valor));
    const QString s = QString::fromLatin1(texto);
    const qsizetype e = s.indexOf(u'e');
    // Drops the point from the mantissa: 1234.5 gives fifteen digits starting "12345" and exponent
    // 3, so the integer part takes the first four.
    const QString mantisa = s.left(1) + s.mid(2, e - 2);
    const int exponente = s.mid(e + 1).toInt();
    Cifras c;
    c.negativo = std::signbit(valor);
    if (exponente >= 0) {
        const QString todo = mantisa.leftJustified(exponente + 1, u'0');
        c.entera = todo.left(exponente + 1);
        c.fraccion = todo.mid(exponente + 1);
    } else {
        c.entera = QStringLiteral("0");
        // 0.00125 has exponent -3, so two zeros precede its digits.
        c.fraccion = QString(-exponente - 1, u'0') + mantisa;
    }
    return c;
}

// escala must be ten to the power decimales. With 10000 and 4, the magnitude 10050 gives "1" and
// "0050"; without the padding the fraction would read as 50 hundredths.
Cifras CifrasDeMagnitud(bool negativo, uint64_t magnitud, uint64_t escala, int decimales) {
    Cifras c;
    c.negativo = negativo;
    c.entera = QString::number(magnitud / escala);
    if (decimales > 0)
        c.fraccion = QString::number(magnitud % escala).rightJustified(decimales, u'0');
    return c;
}

uint64_t Magnitud(int64_t v) {
    // Negating as unsigned keeps the lowest int64_t defined: it gives 9223372036854775808.
    return v < 0 ? 0 - uint64_t(v) : uint64_t(v);
}

}  // namespace

QString Formato(double valor, const QString& patron) {
    if (!std::isfinite(valor)) {
        // Called only for its exception, so a bad pattern fails for infinities and NaN too.
        AnalizaPatron(patron);
        return QLocale().toString(valor);
    }
    return Compone(CifrasDeDouble(valor), patron);
}

QString Formato(int64_t valor, const QString& patron) {
    return Compone(CifrasDeMagnitud(valor < 0, Magnitud(valor), 1, 0), patron);
}

QString Formato(Moneda valor, const QString& patron) {
    const int64_t bruto = valor.Bruto();
    // Works on the scaled integer, so no digit is lost through a double.
    return Compone(CifrasDeMagnitud(bruto < 0, Magnitud(bruto), Moneda::Escala, 4), patron);
}

QString FormatoTiempo(int64_t segundos) {
    const uint64_t total = Magnitud(segundos);
    const auto dos = [](uint64_t n) { return QString::number(n).rightJustified(2, u'0'); };
    // Hours do not wrap at a day: 100000 seconds gives "27:46:40", and 360000 gives "100:00:00".
    const QString texto = dos(total / 3600) + u':' + dos(total / 60 % 60) + u':' + dos(total % 60);
    return segundos < 0 ? u'-' + texto : texto;
}
