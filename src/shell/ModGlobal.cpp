/*
 * Holds the program's current language and looks up texts in it, and gives the lessons their
 * shared arithmetic. Texto searches the cache kept by Seccion, which is rebuilt when the path, the
 * language, the modification time or the size of the file differs, so LeeOpcionIdioma and
 * FijaFicheroIdioma take effect at the next lookup. Redondea and Techo end in one 32-bit range
 * check, and FactorizaDivisiones tests its divisors with ModMoneda.
 */
#include "shell/ModGlobal.h"

#include <atomic>
#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "core/ErrorDesbordamiento.h"
#include "core/TextoNumerico.h"
#include "platform/FicheroIni.h"
#include "platform/Rutas.h"

QString& Idioma() {
    static QString idioma = QStringLiteral("Español");
    return idioma;
}

void LeeOpcionIdioma(const QStringList& argumentos) {
    // Starting from the default makes a call without the option undo an earlier choice. From
    // "-i:English", mid(3) leaves "English".
    Idioma() = QStringLiteral("Español");
    // The command line is split at blanks: an argument with blanks counts as several.
    for (const QString& argumento : argumentos)
        for (const QString& parte : argumento.split(u' ', Qt::SkipEmptyParts))
            if (parte.contains(QStringLiteral("-i:"), Qt::CaseInsensitive)) Idioma() = parte.mid(3);
}

QString CarpetaInstalacion() {
    if (!QCoreApplication::instance()) return QDir::currentPath();
    const QString ejecutable = QCoreApplication::applicationDirPath();
    // Installed: <prefix>/bin/quelda with its clips and pages in <prefix>/share/quelda. In the
    // build tree they lie beside the executable.
    const QString instalada = QDir::cleanPath(ejecutable + QStringLiteral("/../share/quelda"));
    // The ClipArt folder is what tells an installed layout from the build tree.
    if (QFileInfo::exists(instalada + QStringLiteral("/ClipArt"))) return instalada;
    return ejecutable;
}

namespace {
QString& FicheroIdiomaFijado() {
    static QString fichero;
    return fichero;
}
}  // namespace

void FijaFicheroIdioma(const QString& fichero) {
    FicheroIdiomaFijado() = fichero;
}

QString FicheroIdioma() {
    if (!FicheroIdiomaFijado().isEmpty()) return FicheroIdiomaFijado();
    return UneRuta(CarpetaInstalacion(), QStringLiteral("Quelda.txt"));
}

namespace {
// The language section, read once and again only when the file or the language changes:
// every text of every window passes through Texto.
struct SeccionIdioma {
    QString fichero;
    QString idioma;
    QDateTime modificado;
    // No file reports a size of -1, so the first call to Seccion reads the section even when the
    // file is missing.
    qint64 tam = -1;
    QHash<QString, QString> textos;  // Spanish text (lower case, trimmed) → translation
    QSet<QString> traducciones;
};

const SeccionIdioma& Seccion() {
    static SeccionIdioma seccion;
    const QString fichero = ResuelveRuta(FicheroIdioma());
    const QFileInfo info(fichero);
    if (seccion.fichero != fichero || seccion.idioma != Idioma() ||
        seccion.modificado != info.lastModified() || seccion.tam != info.size()) {
        seccion = {fichero,
                   Idioma(),
                   info.lastModified(),
                   info.size(),
                   LeeSeccionIni(fichero, Idioma(), 1024),
                   {}};
        for (const QString& t : std::as_const(seccion.textos)) seccion.traducciones.insert(t);
    }
    return seccion;
}
}  // namespace

QString Texto(const QString& clave) {
    return Seccion().textos.value(clave.trimmed().toLower(), clave);
}

bool IdiomaConTraducciones() {
    return !Seccion().textos.isEmpty();
}

bool TieneTraduccion(const QString& texto) {
    const SeccionIdioma& s = Seccion();
    return s.textos.contains(texto.trimmed().toLower()) || s.traducciones.contains(texto);
}

double ValorNumerico(const QString& valor) {
    return ValorDeTexto(valor).value_or(0.0);
}
double ValorNumerico(double valor) {
    return valor;
}

bool ExisteFichero(const QString& ruta) {
    return ExisteRuta(ruta);
}

namespace {
// The range test is negated so that NaN, which fails both comparisons, throws as well. The cast
// would drop a fraction, but both callers hand over whole values.
int32_t A32Bits(double x) {
    if (!(x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max()))
        throw ErrorDesbordamiento("fuera del rango de 32 bits");
    return int32_t(x);
}
}  // namespace

int32_t Redondea(double x) {
    // For -2.5, k is 2, the rest of 0.5 raises it to 3 and copysign makes it -3. Adding 0.5 before
    // the floor could instead lift a value just below 0.5 to 1.
    double k = std::floor(std::fabs(x));
    if (std::fabs(x) - k >= 0.5) k += 1;
    return A32Bits(std::copysign(k, x));
}

int32_t Techo(double x) {
    const double suelo = std::floor(x);
    return A32Bits(suelo >= x ? x : suelo + 1);
}

Moneda ModMoneda(Moneda a, Moneda b) {
    if (b.Bruto() == 0) throw ErrorDesbordamiento("división por cero");
    // Exact on the raw counts: the same result as the double computation for every whole
    // value the program passes, without its rounding.
    int64_t r = a.Bruto() % b.Bruto();
    // The C++ remainder takes the dividend's sign: -7 and 3 leave -1, and adding b gives 2, the
    // remainder of a floored division.
    if (r != 0 && ((r < 0) != (b.Bruto() < 0))) r += b.Bruto();
    if (r < 0) r += b.Bruto();
    return Moneda::DesdeBruto(r);
}

std::shared_ptr<ColFactores> FactorizaDivisiones(Moneda n, const std::atomic<bool>* parar) {
    auto factores = std::make_shared<ColFactores>();
    const Moneda dos(2), tres(3);
    // Needs n ≥ 1: zero is divisible by 2 for ever, so the loop would not end.
    for (const Moneda p : {dos, tres})
        while (ModMoneda(n, p) == Moneda()) {
            factores->Add(p, 1);
            n /= p;
        }
    Moneda k(5);
    int i = 0;
    while (n > Moneda(1)) {
        // The flag is read only where i is a multiple of 1024, to keep the loop cheap. When it
        // stops here, the part of n not yet factored is not added.
        if (parar && (i & 1023) == 0 && parar->load(std::memory_order_relaxed)) break;
        // No prime below k divides n any more, so an n under k² is itself prime. For 35, dividing
        // by 5 leaves 7, and as 5 > √7 the 7 is added at once.
        if (k.ADouble() > std::sqrt(n.ADouble())) {
            factores->Add(n, 1);
            break;
        }
        if (ModMoneda(n, k) != Moneda()) {
            // Steps of 2 and 4 in turn (5, 7, 11, 13, 17) skip the multiples of 2 and 3. A
            // composite candidate such as 25 never divides, as its primes are already out of n.
            k += Moneda(1 << ((i % 2) + 1));
            ++i;
        } else {
            factores->Add(k, 1);
            n /= k;
        }
    }
    return factores;
}
