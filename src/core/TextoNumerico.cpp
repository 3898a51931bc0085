#include "core/TextoNumerico.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include <QLocale>

#include "core/ErrorDesbordamiento.h"

namespace {

// Decimal text in the C notation to double, whatever the process locale says (the
// application object sets it from the environment). Overflow gives infinity.
double ConvierteC(const QByteArray& texto) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(texto.constData(), nullptr, c);
}

bool EsCifra(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool EsExponente(QChar c) {
    return QStringLiteral("EeDd").contains(c);
}

// The digit's value in the base, or -1.
int ValorDeCifra(QChar c, int base) {
    const char16_t u = c.toUpper().unicode();
    int v = 99;
    if (u >= u'0' && u <= u'9') v = u - u'0';
    if (u >= u'A' && u <= u'F') v = u - u'A' + 10;
    return v < base ? v : -1;
}

// The classic "&H" / "&O" literals: a value up to &HFFFF is a 16-bit integer and one up to
// &HFFFFFFFF a 32-bit one, so "&HFFFF" is -1; beyond 32 bits it overflows. False when the
// text at i is no such literal.
bool LeeLiteralBase(const QString& s, qsizetype& i, double& valor) {
    if (i + 1 >= s.size() || s[i] != u'&') return false;
    const QChar marca = s[i + 1].toUpper();
    const int base = marca == u'H' ? 16 : marca == u'O' ? 8 : 0;
    if (base == 0) return false;
    qsizetype j = i + 2;
    uint64_t n = 0;
    for (; j < s.size() && ValorDeCifra(s[j], base) >= 0; ++j) {
        n = n * uint64_t(base) + uint64_t(ValorDeCifra(s[j], base));
        if (n > 0xFFFFFFFFu) throw ErrorDesbordamiento("literal fuera de rango");
    }
    if (j == i + 2) return false;
    valor = n <= 0xFFFF ? double(int16_t(uint16_t(n))) : double(int32_t(uint32_t(n)));
    i = j;
    return true;
}

// Reads the run of digits at i into the C text.
int CopiaCifras(const QString& s, qsizetype& i, QByteArray& c) {
    int n = 0;
    for (; i < s.size() && EsCifra(s[i]); ++i, ++n) c += char(s[i].unicode());
    return n;
}

// The exponent part ("E-3"); leaves i untouched when there is none with digits.
void CopiaExponente(const QString& s, qsizetype& i, QByteArray& c) {
    if (i >= s.size() || !EsExponente(s[i])) return;
    qsizetype j = i + 1;
    QByteArray e = "e";
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) e += char(s[j++].unicode());
    if (CopiaCifras(s, j, e) == 0) return;
    c += e;
    i = j;
}

void SaltaBlancos(const QString& s, qsizetype& i) {
    while (i < s.size() && s[i].isSpace()) ++i;
}

bool LeeSigno(const QString& s, qsizetype& i, bool& negativo) {
    if (i >= s.size() || (s[i] != u'+' && s[i] != u'-')) return false;
    negativo = s[i++] == u'-';
    return true;
}

// Digits with the locale's group separators between them, then its decimal separator.
int CopiaMantisaLocal(const QString& s, qsizetype& i, QByteArray& c) {
    const QLocale local;
    const QString grupo = local.groupSeparator();
    const QString decimal = local.decimalPoint();
    int cifras = CopiaCifras(s, i, c);
    while (cifras > 0 && !grupo.isEmpty() && QStringView(s).mid(i).startsWith(grupo) &&
           i + grupo.size() < s.size() && EsCifra(s[i + grupo.size()])) {
        i += grupo.size();
        cifras += CopiaCifras(s, i, c);
    }
    if (QStringView(s).mid(i).startsWith(decimal)) {
        i += decimal.size();
        c += '.';
        cifras += CopiaCifras(s, i, c);
    }
    return cifras;
}

}  // namespace

bool EsNumerico(const QString& texto) {
    return ValorDeTexto(texto).has_value();
}

std::optional<double> ValorDeTexto(const QString& texto) {
    qsizetype i = 0;
    bool negativo = false;
    SaltaBlancos(texto, i);
    const bool signoDelante = LeeSigno(texto, i, negativo);
    SaltaBlancos(texto, i);
    double valor = 0;
    try {
        if (!LeeLiteralBase(texto, i, valor)) {
            QByteArray c;
            if (CopiaMantisaLocal(texto, i, c) == 0) return std::nullopt;
            CopiaExponente(texto, i, c);
            if (i < texto.size() && EsExponente(texto[i])) return std::nullopt;
            valor = ConvierteC(c);
        }
    } catch (const ErrorDesbordamiento&) {
        return std::nullopt;
    }
    SaltaBlancos(texto, i);
    if (!signoDelante && LeeSigno(texto, i, negativo)) SaltaBlancos(texto, i);
    if (i != texto.size() || !std::isfinite(valor)) return std::nullopt;
    return negativo ? -valor : valor;
}

double NumeroInicial(const QString& texto) {
    QString s = texto;
    s.remove(u' ').remove(u'\t').remove(u'\n');
    qsizetype i = 0;
    double valor = 0;
    if (LeeLiteralBase(s, i, valor)) return valor;
    QByteArray c;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) c += char(s[i++].unicode());
    int cifras = CopiaCifras(s, i, c);
    if (i < s.size() && s[i] == u'.') {
        c += '.';
        ++i;
        cifras += CopiaCifras(s, i, c);
    }
    if (cifras == 0) return 0;
    CopiaExponente(s, i, c);
    valor = ConvierteC(c);
    if (std::isinf(valor)) throw ErrorDesbordamiento("número fuera del rango de double");
    return valor;
}
