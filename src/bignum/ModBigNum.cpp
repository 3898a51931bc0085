/*
 * Qt texts go in and out of the big-number library here. Arguments become Windows-1252 bytes, a
 * library call writes its answer into a local string, and that answer is trimmed and converted
 * back; where the library reports failure, the caller gets kError instead. Expressions take a
 * longer path: the "mod" rewriting, evaluation with an optional bound, then, for money values,
 * conversion to decimal text and rounding to fixed point. EvaluaExpresion may open a message box,
 * so worker threads need EvaluaSinAviso, which hands the refused bound back as a flag.
 */
#include "bignum/ModBigNum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "bignum/BigNum.h"
#include "bignum/ReglasTexto.h"
#include "core/Aleatorio.h"
#include "core/Dialogos.h"
#include "core/ErrorDesbordamiento.h"
#include "core/Windows1252.h"

namespace {

std::string Bytes(const QString& texto) {
    return AWindows1252(texto);
}
// NUL and blanks are the same byte in both sets: the bytes are cleaned before converting.
QString Resultado(std::string_view bytes) {
    return DesdeWindows1252(std::string(LimpiaTexto(bytes)));
}

// Borrows the QString's own buffer, so the view is valid only while that text lives unchanged.
std::u16string_view Vista(const QString& texto) {
    return {reinterpret_cast<const char16_t*>(texto.utf16()), size_t(texto.size())};
}

std::vector<std::string> Bytes(const QStringList& textos) {
    std::vector<std::string> r;
    r.reserve(size_t(textos.size()));
    for (const QString& t : textos) r.push_back(Bytes(t));
    return r;
}

// A decimal text with ',' as the separator, rounded half to even to ten-thousandths.
Moneda MonedaDeDecimal(const QString& texto) {
    QString t = texto.trimmed();
    const bool negativo = t.startsWith(u'-');
    // The sign comes off first so that rounding works on the magnitude and treats both signs
    // alike.
    if (negativo || t.startsWith(u'+')) t.remove(0, 1);
    const qsizetype coma = t.indexOf(u',');
    const QString entera = coma < 0 ? t : t.left(coma);
    QString fraccion = coma < 0 ? QString() : t.mid(coma + 1);
    // The four digits kept, then what decides the rounding.
    const QString kept = (fraccion + QStringLiteral("0000")).left(4);
    const QString resto = fraccion.mid(4);
    const QString limite = QString::number(std::numeric_limits<int64_t>::max() / Moneda::Escala);
    // Without leading zeros, a longer text is a larger number, and texts of equal length compare
    // like numbers. Checking here keeps toLongLong below from overflowing, which would yield 0 and
    // pass for a real value.
    if (entera.size() > limite.size() || (entera.size() == limite.size() && entera > limite))
        throw ErrorDesbordamiento("fuera del rango de la coma fija");
    // 128 bits, because an integer part exactly at the limit can still leave the 64-bit range once
    // its four decimals are added.
    __int128 bruto =
        __int128(entera.isEmpty() ? 0 : entera.toLongLong()) * Moneda::Escala + kept.toInt();
    const auto distintoDeCero = [](QChar c) { return c != u'0'; };
    // A leading 5 is above half only if a nonzero digit follows: "501" is, "500" is an exact tie.
    const bool masDeMitad =
        !resto.isEmpty() &&
        (resto[0] > u'5' ||
         (resto[0] == u'5' && std::any_of(resto.begin() + 1, resto.end(), distintoDeCero)));
    const bool mitad = !resto.isEmpty() && resto[0] == u'5' && !masDeMitad;
    // A tie goes to the even neighbour: 0,00025 has bruto 2 and stays 0,0002, while 0,00035 has
    // bruto 3 and becomes 0,0004.
    if (masDeMitad || (mitad && bruto % 2 != 0)) ++bruto;
    if (negativo) bruto = -bruto;
    // Tested after the sign is restored, since the negative range reaches one unit further than
    // the positive.
    if (bruto > std::numeric_limits<int64_t>::max() || bruto < std::numeric_limits<int64_t>::min())
        throw ErrorDesbordamiento("fuera del rango de la coma fija");
    return Moneda::DesdeBruto(int64_t(bruto));
}

}  // namespace

QString LimpiaBuffer(const QString& texto) {
    const std::u16string_view limpio = LimpiaTexto(Vista(texto));
    return QString::fromUtf16(limpio.data(), qsizetype(limpio.size()));
}

QString ReescribeMod(const QString& expresion) {
    return QString::fromStdU16String(ReescribeModEn(expresion.toStdU16String()));
}

QString EvaluaExpresion(QString& expresion, std::optional<double> cota, bool entero) {
    if (expresion.trimmed().isEmpty()) return QString();
    // The caller's text is rewritten even when the evaluation then fails.
    expresion = ReescribeMod(expresion);
    const Evaluacion e = EvaluaReescrita(Bytes(expresion), cota, entero);
    // Reads the bound without testing it: the evaluator may set this flag only when a bound was
    // given.
    if (e.cotaSuperada) MuestraCotaSuperada(*cota);
    return e.valor ? DesdeWindows1252(*e.valor) : kError;
}

ValorEvaluado EvaluaSinAviso(const QString& expresion, std::optional<double> cota, bool entero) {
    if (expresion.trimmed().isEmpty()) return {};
    const Evaluacion e = EvaluaReescrita(Bytes(ReescribeMod(expresion)), cota, entero);
    return {e.valor ? DesdeWindows1252(*e.valor) : kError, e.cotaSuperada};
}

QString EvaluaConEnteros(const QString& plantilla, const QStringList& enteros) {
    // Accepts an optional minus and at least one digit, so "", "-" and "+5" are refused.
    const auto esEntero = [](const QString& v) {
        const qsizetype inicio = v.startsWith(u'-') ? 1 : 0;
        if (v.size() <= inicio) return false;
        for (qsizetype i = inicio; i < v.size(); ++i)
            if (v[i] < u'0' || v[i] > u'9') return false;
        return true;
    };
    // One bad value refuses the whole call, even if the template never uses it.
    if (!std::all_of(enteros.begin(), enteros.end(), esEntero)) return kError;
    // %n is replaced by the n-th value (from 1), each once, in one pass.
    QString texto;
    texto.reserve(plantilla.size());
    for (qsizetype i = 0; i < plantilla.size(); ++i) {
        // Takes all the digits after the sign, so %12 is the twelfth value, not the first followed
        // by a 2. A % with no digit behind it is copied as it stands; a template that means the
        // remainder operator must therefore not put a digit right after it, as in "(%1)%(%2)".
        qsizetype fin = i + 1;
        while (plantilla[i] == u'%' && fin < plantilla.size() && plantilla[fin].isDigit()) ++fin;
        if (fin == i + 1) {
            texto += plantilla[i];
            continue;
        }
        const qsizetype n = plantilla.mid(i + 1, fin - i - 1).toLongLong();
        // Also catches a number too long for toLongLong, which comes back as 0.
        if (n < 1 || n > enteros.size()) return kError;
        texto += enteros[n - 1];
        // Stops on the last digit, as the loop's own increment steps past it. Inserted values are
        // never scanned again.
        i = fin - 1;
    }
    return EvaluaExpresion(texto);
}

bool ExpresionCostosa(const QString& expresion) {
    // The evaluator's names: a letter, then letters and digits, compared without case.
    const QString texto = ReescribeMod(expresion);
    const auto letra = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    for (qsizetype i = 0; i < texto.size();) {
        if (!letra(texto[i])) {
            ++i;
            continue;
        }
        const qsizetype inicio = i;
        while (i < texto.size() && (letra(texto[i]) || texto[i].isDigit())) ++i;
        // Whole names are compared: "FI(7)" and "2fi(7)" count as costly, "fi2" does not.
        const QString nombre = texto.mid(inicio, i - inicio);
        if (nombre.compare(u"fi", Qt::CaseInsensitive) == 0 ||
            nombre.compare(u"mcd", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void MuestraCotaSuperada(double cota) {
    MsgBox(QString::fromStdString(MensajeCota(cota)), Icono::Informacion,
           QString::fromUtf8(kTituloCota.data(), qsizetype(kTituloCota.size())));
}

QString EvaluaExpresion(const QString& expresion, std::optional<double> cota, bool entero) {
    // The copy keeps the caller's text intact and, not being const, selects the other overload;
    // passing `expresion` itself would call this function again without end.
    QString copia = expresion;
    return EvaluaExpresion(copia, cota, entero);
}

QString ADecimal(const QString& racional) {
    const std::optional<std::string> r = DecimalConComa(Bytes(racional));
    return r ? DesdeWindows1252(*r) : kError;
}

Moneda EvaluaMoneda(const QString& expresion, double cota) {
    return MonedaDeValor(EvaluaExpresion(expresion, cota, false));
}

Moneda MonedaDeValor(const QString& r) {
    // Any value the evaluator wrote counts, fractions included ("1/3" gives 0,3333).
    if (r.isEmpty() || r == kError) return Moneda();
    const QString decimal = ADecimal(r);
    if (decimal == kError) return Moneda();
    return MonedaDeDecimal(decimal);
}

QString PrimoAleatorio(int16_t bits) {
    std::string r;
    RndPrimo(bits, r);
    return Resultado(r);
}

QString InversoModular(const QString& a, const QString& m) {
    std::string r;
    InvMod(Bytes(a), Bytes(m), r);
    return Resultado(r);
}

QString RestoChino(const QStringList& residuos, const QStringList& modulos) {
    std::string r;
    if (!CRT(Bytes(residuos), Bytes(modulos), r)) return kError;
    return Resultado(r);
}

int32_t EnteroAleatorio(int32_t a, int32_t b) {
    // Widened before subtracting, since the distance between two 32-bit values may not fit in 32
    // bits.
    const int64_t rango = int64_t(b) - a + 1;
    if (rango > std::numeric_limits<int32_t>::max() || rango < std::numeric_limits<int32_t>::min())
        throw ErrorDesbordamiento("rango aleatorio fuera de 32 bits");
    Randomize();
    const float r = Rnd();
    // floor rather than a plain cast, which would round negatives towards zero: from -3 to 3 the
    // range is 7, and a draw of 0.1 gives -2.3, hence -3 and not -2.
    return int32_t(std::floor(double(r) * double(rango) + a));
}

QString SiguientePrimo(const QString& n) {
    std::string r;
    NextPrime(Bytes(n), r);
    return Resultado(r);
}

int16_t Factoriza(const QString& n, QStringList& primos, QStringList& exponentes,
                  const std::atomic<bool>* parar) {
    std::vector<std::string> p, e;
    const int16_t r = Factors(Bytes(n), p, e, parar);
    // Old contents are dropped whatever the library returned, and both lists are filled even when
    // r is 0. Entries pair up by index.
    primos.clear();
    exponentes.clear();
    for (const auto& x : p) primos << Resultado(x);
    for (const auto& x : e) exponentes << Resultado(x);
    return r;
}

QString FiEuler(const QString& n, const std::atomic<bool>* parar) {
    std::string r;
    if (!EulerFi(Bytes(n), r, parar)) return kError;
    return Resultado(r);
}

QString EnBase(int32_t base, const QString& n) {
    std::string r;
    if (!ToBasis(base, Bytes(n), r)) return kError;
    return Resultado(r);
}

QString Mcd(const QString& a, const QString& b) {
    std::string r;
    if (!BMcd(Bytes(a), Bytes(b), r)) return kError;
    return Resultado(r);
}

QString PotenciaModular(const QString& a, const QString& e, const QString& m) {
    std::string r;
    // On failure whatever r holds is discarded.
    if (!PowMod(Bytes(a), Bytes(e), Bytes(m), r)) return kError;
    return Resultado(r);
}

bool McdExtendido(const QString& a, const QString& b, QString& r1, QString& r2, QString& r3) {
    std::string x, y, g;
    // The inputs are converted before any output is written, so r1, r2 or r3 may be the same
    // object as a or b. Failure is told by the return value, not by kError in the texts.
    if (!BExMcd(Bytes(a), Bytes(b), x, y, g)) {
        r1.clear();
        r2.clear();
        r3.clear();
        return false;
    }
    r1 = Resultado(x);
    r2 = Resultado(y);
    r3 = Resultado(g);
    return true;
}

QString Resto(const QString& a, const QString& m) {
    std::string r;
    if (!BMod(Bytes(a), Bytes(m), r)) return kError;
    return Resultado(r);
}
