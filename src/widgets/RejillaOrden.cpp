/*
 * Turns cell texts into keys and compares the keys, so that a sort parses each text once. ClaveDe
 * tries LeeNumero first and falls back to the plain text. Numbers are kept as decimal digits with
 * an exponent instead of a double, so long ones lose no precision.
 */
#include "widgets/RejillaOrden.h"

#include <algorithm>
#include <limits>

namespace {

bool EsCifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads digits, and the locale's group separators between digits, from i; appends them to
// cifras and returns how many digits it read.
int LeeCifras(QStringView s, qsizetype& i, const QString& grupo, QByteArray& cifras) {
    int leidas = 0;
    while (i < s.size()) {
        if (EsCifra(s[i])) {
            cifras += char(s[i++].unicode());
            ++leidas;
        } else if (leidas > 0 && !grupo.isEmpty() && s.mid(i).startsWith(grupo) &&
                   i + grupo.size() < s.size() && EsCifra(s[i + grupo.size()])) {
            // A separator is skipped only between two digits, and the group length is not checked:
            // with "." as separator, "1.605" and "16.05" both give the digits 1605.
            i += grupo.size();
        } else {
            break;
        }
    }
    return leidas;
}

// "E-12": returns false when there is an exponent mark without digits.
bool LeeExponente(QStringView s, qsizetype& i, int64_t& exponente) {
    // No exponent mark is fine: i stays put, and the caller rejects the text if anything is left
    // over.
    if (i >= s.size() || (s[i] != u'e' && s[i] != u'E')) return true;
    ++i;
    bool negativo = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negativo = s[i++] == u'-';
    if (i >= s.size() || !EsCifra(s[i])) return false;
    // Capping at a twentieth of the range leaves room for the next step's times ten plus a digit,
    // and for the digit count that LeeNumero adds later.
    constexpr int64_t tope = std::numeric_limits<int64_t>::max() / 20;
    for (; i < s.size() && EsCifra(s[i]); ++i)
        exponente = std::min(tope, exponente * 10 + (s[i].unicode() - u'0'));
    if (negativo) exponente = -exponente;
    return true;
}

}  // namespace

RejillaOrden::RejillaOrden() : local_(), cotejo_(local_) {
    cotejo_.setCaseSensitivity(Qt::CaseInsensitive);
}

// Fills clave only once the whole trimmed text has been accepted, so after a failure it is
// untouched and still says "not a number", which ClaveDe relies on.
bool RejillaOrden::LeeNumero(const QString& texto, const QLocale& local, Clave& clave) {
    const QStringView s = QStringView(texto).trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negativo = s[i++] == u'-';
    QByteArray cifras;
    const int enteras = LeeCifras(s, i, local.groupSeparator(), cifras);
    int decimales = 0;
    if (s.mid(i).startsWith(local.decimalPoint())) {
        i += local.decimalPoint().size();
        decimales = LeeCifras(s, i, QString(), cifras);
    }
    int64_t exponente = 0;
    // ",5" and "5," pass with a decimal comma, but a text with no digit on either side does not.
    if (enteras + decimales == 0 || !LeeExponente(s, i, exponente) || i != s.size()) return false;
    // Normalise to 0.d1d2… × 10^e so that equal values get equal keys.
    const qsizetype ceros =
        std::find_if(cifras.begin(), cifras.end(), [](char c) { return c != '0'; }) -
        cifras.begin();
    cifras.remove(0, ceros);
    while (!cifras.isEmpty() && cifras.back() == '0') cifras.chop(1);
    clave.numero = true;
    clave.signo = cifras.isEmpty() ? 0 : negativo ? -1 : 1;
    // With a decimal comma, "0,0120" has one integer digit and the digits 00120; two leading zeros
    // go, leaving 12 with exponent 1 - 2 = -1, that is 0.12 × 10^-1. Zero has no digits left and
    // gets sign and exponent 0, so "-0" equals "0".
    clave.exponente = cifras.isEmpty() ? 0 : enteras - ceros + exponente;
    clave.cifras = cifras;
    return true;
}

bool RejillaOrden::EsNumero(const QString& texto) {
    Clave clave;
    return LeeNumero(texto, QLocale(), clave);
}

RejillaOrden::Clave RejillaOrden::ClaveDe(const QString& texto) const {
    Clave clave;
    if (!LeeNumero(texto, local_, clave)) clave.texto = texto;
    return clave;
}

// As the first digit is not zero, the larger exponent means the larger magnitude: 9 is 0.9 × 10^1
// and 10 is 0.1 × 10^2. With equal exponents byte order is enough, since "12" sorts before "125"
// just as 0.12 is below 0.125. The sign then reverses the result for negatives.
int RejillaOrden::ComparaNumeros(const Clave& a, const Clave& b) {
    if (a.signo != b.signo) return a.signo < b.signo ? -1 : 1;
    if (a.signo == 0) return 0;
    int magnitud = 0;
    if (a.exponente != b.exponente)
        magnitud = a.exponente < b.exponente ? -1 : 1;
    else
        magnitud = a.cifras < b.cifras ? -1 : a.cifras == b.cifras ? 0 : 1;
    return a.signo * magnitud;
}

int RejillaOrden::Compara(const Clave& a, const Clave& b) const {
    if (a.numero != b.numero) return a.numero ? -1 : 1;
    if (a.numero) return ComparaNumeros(a, b);
    return cotejo_.compare(a.texto, b.texto);
}
