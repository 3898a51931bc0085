#include "platform/FicheroIni.h"

#include <optional>

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "core/Windows1252.h"

namespace {

// The lines of a file's bytes without their line ends (LF or CR LF).
QStringList Lineas(const QByteArray& bytes) {
    QStringList lineas = DesdeWindows1252(bytes.toStdString()).split(u'\n');
    if (lineas.last().isEmpty()) lineas.removeLast();
    for (QString& linea : lineas)
        if (linea.endsWith(u'\r')) linea.chop(1);
    return lineas;
}

// The file's lines; a missing file has none.
std::optional<QStringList> LeeLineas(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return Lineas(f.readAll());
}

QByteArray Bytes(const QStringList& lineas) {
    const std::string bytes =
        AWindows1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<QString> Seccion(const QString& linea) {
    const QString t = linea.trimmed();
    if (!t.startsWith(u'[')) return std::nullopt;
    const qsizetype cierre = t.indexOf(u']');
    if (cierre < 0) return std::nullopt;
    return t.mid(1, cierre - 1).trimmed();
}

bool EsLaClave(const QString& linea, const QString& clave) {
    const qsizetype igual = linea.indexOf(u'=');
    return igual >= 0 &&
           linea.left(igual).trimmed().compare(clave.trimmed(), Qt::CaseInsensitive) == 0;
}

QString ValorDe(const QString& linea) {
    QString valor = linea.mid(linea.indexOf(u'=') + 1).trimmed();
    if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
        valor = valor.mid(1, valor.size() - 2);
    return valor;
}

// Where a section's lines lie: its header line and the first line after it.
struct Tramo {
    qsizetype cabecera = -1;
    qsizetype fin = -1;
};

Tramo BuscaSeccion(const QStringList& lineas, const QString& seccion) {
    Tramo t;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const std::optional<QString> nombre = Seccion(lineas[i]);
        if (!nombre) continue;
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
        lineas[i] = linea;
        return;
    }
    // After the section's last line that is not blank, so its blank separator stays last.
    qsizetype donde = t.fin;
    while (donde > t.cabecera + 1 && lineas[donde - 1].trimmed().isEmpty()) --donde;
    lineas.insert(donde, linea);
}

bool Graba(const QString& fichero, const QStringList& lineas) {
    QSaveFile f(fichero);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // A rewrite keeps the permissions the file had.
    if (QFile::exists(fichero)) f.setPermissions(QFile::permissions(fichero));
    const QByteArray bytes = Bytes(lineas);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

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
    const std::optional<QStringList> lineas = LeeLineas(fichero);
    return ValorEn(lineas.value_or(QStringList()), seccion, clave, defecto, tamanoBuffer);
}

QString LeeIniDe(const QByteArray& contenido, const QString& seccion, const QString& clave,
                 const QString& defecto, int tamanoBuffer) {
    return ValorEn(Lineas(contenido), seccion, clave, defecto, tamanoBuffer);
}

QByteArray PonIniEn(const QByteArray& contenido, const QString& seccion, const QString& clave,
                    const QString& valor) {
    QStringList lineas = contenido.isEmpty() ? QStringList() : Lineas(contenido);
    PonClave(lineas, seccion, clave, valor);
    return Bytes(lineas);
}

bool EscribeIni(const QString& fichero, const QString& seccion, const QString& clave,
                const QString& valor) {
    QStringList lineas;
    if (QFile::exists(fichero)) {
        std::optional<QStringList> leidas = LeeLineas(fichero);
        if (!leidas) return false;
        lineas = std::move(*leidas);
    }
    PonClave(lineas, seccion, clave, valor);
    return Graba(fichero, lineas);
}
