#include "platform/FicheroIni.h"

#include <algorithm>
#include <optional>

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include "core/Windows1252.h"

namespace {

// What encoding a file is in is decided by the file itself, in this order:
//  1. the UTF-8 byte-order mark at its start;
//  2. a first line that names it as Emacs reads it, "; -*- coding: windows-1252 -*-" (or
//     cp1252, utf-8, utf8), which this module writes on top of a Windows-1252 file that
//     rule 3 would take for UTF-8;
//  3. otherwise (files of earlier versions, files saved by an editor) UTF-8 when every byte
//     is ASCII or valid UTF-8 and some are not ASCII, Windows-1252 when not.
// So what the program writes reads back as it wrote it, whatever the values' bytes.
enum class Codificacion { Windows1252, Utf8, Utf8ConMarca };

const QByteArray kMarcaUtf8("\xEF\xBB\xBF");
const QByteArray kLineaWindows1252("; -*- coding: windows-1252 -*-");

struct Contenido {
    QStringList lineas;
    Codificacion codificacion = Codificacion::Windows1252;
};

// The encoding the first line names, if it is a comment that names one (within its first
// 200 bytes: a declaration is short, and a file may be huge).
std::optional<Codificacion> CodificacionDeclarada(const QByteArray& bytes) {
    QByteArray primera = bytes.left(200);
    primera = primera.left(primera.indexOf('\n')).trimmed();
    if (!primera.startsWith(';') && !primera.startsWith('#')) return std::nullopt;
    static const QRegularExpression declaracion(
        QStringLiteral("-\\*-.*\\bcoding:\\s*([-\\w]+).*-\\*-"));
    const QRegularExpressionMatch m = declaracion.match(QString::fromLatin1(primera));
    if (!m.hasMatch()) return std::nullopt;
    const QString nombre = m.captured(1).toLower();
    if (nombre == u"windows-1252" || nombre == u"cp1252") return Codificacion::Windows1252;
    if (nombre == u"utf-8" || nombre == u"utf8") return Codificacion::Utf8;
    return std::nullopt;
}

Codificacion CodificacionDe(const QByteArray& bytes) {
    if (bytes.startsWith(kMarcaUtf8)) return Codificacion::Utf8ConMarca;
    if (const std::optional<Codificacion> dicha = CodificacionDeclarada(bytes)) return *dicha;
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii) return Codificacion::Windows1252;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    return utf8.hasError() ? Codificacion::Windows1252 : Codificacion::Utf8;
}

QString Decodifica(const QByteArray& bytes, Codificacion codificacion) {
    switch (codificacion) {
        case Codificacion::Utf8ConMarca:
            return QString::fromUtf8(bytes.mid(kMarcaUtf8.size()));
        case Codificacion::Utf8:
            return QString::fromUtf8(bytes);
        case Codificacion::Windows1252:
            break;
    }
    return DesdeWindows1252(bytes.toStdString());
}

QByteArray Codifica(const QString& texto, Codificacion codificacion) {
    switch (codificacion) {
        case Codificacion::Utf8ConMarca:
            // Decodifica removed the mark, so it is put back here and a rewritten file still
            // starts with it.
            return kMarcaUtf8 + texto.toUtf8();
        case Codificacion::Utf8:
            return texto.toUtf8();
        case Codificacion::Windows1252:
            break;
    }
    const std::string bytes = AWindows1252(texto);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The lines of a file's bytes without their line ends (LF or CR LF), and their encoding.
Contenido Lee(const QByteArray& bytes) {
    Contenido t;
    t.codificacion = CodificacionDe(bytes);
    t.lineas = Decodifica(bytes, t.codificacion).split(u'\n');
    // A final line end leaves one empty piece after split. Bytes adds a line end of its own, so
    // keeping that piece would add a blank line at every rewrite. Empty contents give no lines.
    if (t.lineas.last().isEmpty()) t.lineas.removeLast();
    for (QString& linea : t.lineas)
        if (linea.endsWith(u'\r')) linea.chop(1);
    return t;
}

// The file's lines; a missing file has none.
std::optional<Contenido> LeeLineas(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return Lee(f.readAll());
}

// The file's bytes; Windows-1252 ones that would read as UTF-8 get the line that says what
// they are.
QByteArray Bytes(const QStringList& lineas, Codificacion codificacion) {
    QByteArray bytes =
        Codifica(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), codificacion);
    if (codificacion == Codificacion::Windows1252 && CodificacionDe(bytes) != codificacion)
        bytes.prepend(kLineaWindows1252 + "\r\n");
    return bytes;
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<QString> Seccion(const QString& linea) {
    const QString t = linea.trimmed();
    if (!t.startsWith(u'[')) return std::nullopt;
    const qsizetype cierre = t.indexOf(u']');
    if (cierre < 0) return std::nullopt;
    // Text after the bracket is ignored: "[ Red ] x" names the section "Red".
    return t.mid(1, cierre - 1).trimmed();
}

bool EsLaClave(const QString& linea, const QString& clave) {
    // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const qsizetype igual = linea.indexOf(u'=');
    return igual >= 0 &&
           linea.left(igual).trimmed().compare(clave.trimmed(), Qt::CaseInsensitive) == 0;
}

QString ValorDe(const QString& linea) {
    QString valor = linea.mid(linea.indexOf(u'=') + 1).trimmed();
    // One pair of enclosing quotes is removed after trimming, so blanks inside them survive. The
    // size test keeps a lone quote from counting as both ends.
    if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

// Where a section's lines lie: its header line and the first line after it.
struct Tramo {
    qsizetype cabecera = -1;
    qsizetype fin = -1;
};

// Gives the first section with the name; a later one with the same name is not looked at. For the
// lines "[A]", "x=1", "[B]", section A has cabecera 0 and fin 2, one past its last line. When it
// is missing, cabecera stays -1.
Tramo BuscaSeccion(const QStringList& lineas, const QString& seccion) {
    Tramo t;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const std::optional<QString> nombre = Seccion(lineas[i]);
        if (!nombre) continue;
        // Any header ends the section found, even one that repeats its name, so this comes before
        // the comparison.
        if (t.cabecera >= 0) {
            t.fin = i;
            return t;
        }
        if (nombre->compare(seccion.trimmed(), Qt::CaseInsensitive) == 0) t.cabecera = i;
    }
    if (t.cabecera >= 0) t.fin = lineas.size();
    return t;
}

qsizetype BuscaClave(const QStringList& lineas, const Tramo& t, const QString& clave) {
    for (qsizetype i = t.cabecera + 1; i < t.fin; ++i)
        if (EsLaClave(lineas[i], clave)) return i;
    return -1;
}

void PonClave(QStringList& lineas, const QString& seccion, const QString& clave,
              const QString& valor) {
    const QString linea = clave + u'=' + valor;
    const Tramo t = BuscaSeccion(lineas, seccion);
    if (t.cabecera < 0) {
        lineas << u'[' + seccion + u']' << linea;
        return;
    }
    if (const qsizetype i = BuscaClave(lineas, t, clave); i >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling and old quotes or
        // indentation go.
        lineas[i] = linea;
        return;
    }
    // After the section's last line that is not blank, so its blank separator stays last.
    qsizetype donde = t.fin;
    while (donde > t.cabecera + 1 && lineas[donde - 1].trimmed().isEmpty()) --donde;
    // With "[A]", "x=1", a blank line and "[B]", fin is 3, donde steps back to 2, and the new key
    // lands between "x=1" and the blank.
    lineas.insert(donde, linea);
}

bool Graba(const QString& fichero, const QStringList& lineas, Codificacion codificacion) {
    // QSaveFile writes to a temporary file that replaces the target at commit. The fallback writes
    // straight into the target when no temporary can be made in its folder.
    QSaveFile f(fichero);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // A rewrite keeps the permissions the file had.
    if (QFile::exists(fichero)) f.setPermissions(QFile::permissions(fichero));
    const QByteArray bytes = Bytes(lineas, codificacion);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// The default is cut like a stored value: a tamanoBuffer of 5 leaves four characters. The lower
// bound of 0 matters because left() with a negative count returns the whole string.
QString ValorEn(const QStringList& lineas, const QString& seccion, const QString& clave,
                const QString& defecto, int tamanoBuffer) {
    QString valor = defecto;
    const Tramo t = BuscaSeccion(lineas, seccion);
    const qsizetype i = t.cabecera < 0 ? -1 : BuscaClave(lineas, t, clave);
    if (i >= 0) valor = ValorDe(lineas[i]);
    // The classic call copies into a buffer that keeps room for the final zero.
    return valor.left(qMax(tamanoBuffer - 1, 0));
}

}  // namespace

QString LeeIni(const QString& fichero, const QString& seccion, const QString& clave,
               const QString& defecto, int tamanoBuffer) {
    const std::optional<Contenido> leido = LeeLineas(fichero);
    // A file that cannot be opened counts as one without lines, so the default comes back.
    return ValorEn(leido ? leido->lineas : QStringList(), seccion, clave, defecto, tamanoBuffer);
}

QString LeeIniDe(const QByteArray& contenido, const QString& seccion, const QString& clave,
                 const QString& defecto, int tamanoBuffer) {
    return ValorEn(Lee(contenido).lineas, seccion, clave, defecto, tamanoBuffer);
}

QByteArray PonIniEn(const QByteArray& contenido, const QString& seccion, const QString& clave,
                    const QString& valor) {
    Contenido texto = contenido.isEmpty() ? Contenido() : Lee(contenido);
    PonClave(texto.lineas, seccion, clave, valor);
    return Bytes(texto.lineas, texto.codificacion);
}

QHash<QString, QString> LeeSeccionIni(const QString& fichero, const QString& seccion,
                                      int tamanoBuffer) {
    QHash<QString, QString> claves;
    const std::optional<Contenido> leido = LeeLineas(fichero);
    if (!leido) return claves;
    const Tramo t = BuscaSeccion(leido->lineas, seccion);
    if (t.cabecera < 0) return claves;
    for (qsizetype i = t.cabecera + 1; i < t.fin; ++i) {
        const QString& linea = leido->lineas[i];
        const qsizetype igual = linea.indexOf(u'=');
        if (igual < 0) continue;
        // QHash compares keys exactly, so lower case is what makes "Color" and "COLOR" one key;
        // callers must look up in lower case.
        const QString clave = linea.left(igual).trimmed().toLower();
        // insert would overwrite the earlier value, whereas BuscaClave stops at the first line.
        if (!claves.contains(clave))
            claves.insert(clave, ValorDe(linea).left(qMax(tamanoBuffer - 1, 0)));
    }
    return claves;
}

bool EscribeIni(const QString& fichero, const QString& seccion, const QString& clave,
                const QString& valor) {
    // A rewrite keeps the file's own encoding; a new file is Windows-1252.
    Contenido texto;
    if (QFile::exists(fichero)) {
        std::optional<Contenido> leido = LeeLineas(fichero);
        // An existing file that cannot be read ends the call; going on would replace its contents
        // with this one key.
        if (!leido) return false;
        texto = std::move(*leido);
    }
    PonClave(texto.lineas, seccion, clave, valor);
    return Graba(fichero, texto.lineas, texto.codificacion);
}
