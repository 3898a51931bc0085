/*
 * Turns paths with either separator and inexact letter case into paths that match the entries on
 * disk. ResuelveRuta walks the components from the left, BuscaEntrada finds the real spelling of
 * each, and UneRuta and ExisteRuta build on it. The disk is only read.
 */
#include "platform/Rutas.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// "\" becomes "/" and a run of separators counts as one.
QString Normaliza(const QString& ruta) {
    QString s = ruta;
    s.replace(u'\\', u'/');
    QString limpia;
    limpia.reserve(s.size());
    for (const QChar c : s)
        if (c != u'/' || !limpia.endsWith(u'/')) limpia += c;
    return limpia;
}

// The entry of a folder that is the name written, or failing that matches it without case.
QString BuscaEntrada(const QString& carpeta, const QString& nombre) {
    if (nombre == u'.' || nombre == QStringLiteral("..")) return nombre;
    const QString base = carpeta.isEmpty() ? QStringLiteral(".") : carpeta;
    if (QFileInfo::exists(base + u'/' + nombre)) return nombre;
    // Sorted by name, so that the same entry wins when several differ only in case.
    const QStringList entradas = QDir(base).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entrada : entradas)
        if (entrada.compare(nombre, Qt::CaseInsensitive) == 0) return entrada;
    // An empty result tells ResuelveRuta to stop searching.
    return {};
}

QString Une(const QString& carpeta, const QString& nombre) {
    if (carpeta.isEmpty()) return nombre;
    return carpeta.endsWith(u'/') ? carpeta + nombre : carpeta + u'/' + nombre;
}

}  // namespace

QString ResuelveRuta(const QString& ruta) {
    const QString limpia = Normaliza(ruta);
    // A path that exists as written needs no folder listing.
    if (limpia.isEmpty() || QFileInfo::exists(limpia)) return limpia;
    const bool absoluta = limpia.startsWith(u'/');
    // split drops the final separator, so it is remembered here; a lone "/" must not be doubled.
    const bool barraFinal = limpia.size() > 1 && limpia.endsWith(u'/');
    const QStringList partes = limpia.split(u'/', Qt::SkipEmptyParts);
    QString hecha = absoluta ? QStringLiteral("/") : QString();
    qsizetype i = 0;
    for (; i < partes.size(); ++i) {
        // For "DATOS\Nuevo.txt" with only a folder "datos" on disk, the first step gives "datos",
        // the second finds nothing, and the result is "datos/Nuevo.txt".
        const QString encontrada = BuscaEntrada(hecha, partes[i]);
        if (encontrada.isEmpty()) break;
        hecha = Une(hecha, encontrada);
    }
    // From the first missing component on, the rest stays as written.
    for (; i < partes.size(); ++i) hecha = Une(hecha, partes[i]);
    return barraFinal ? hecha + u'/' : hecha;
}

QString UneRuta(const QString& carpeta, const QString& relativa) {
    if (carpeta.isEmpty()) return ResuelveRuta(relativa);
    if (relativa.isEmpty()) return ResuelveRuta(carpeta);
    // A leading separator in relativa does not make it absolute: "/a" and "/b" give "/a/b".
    return ResuelveRuta(carpeta + u'/' + relativa);
}

bool ExisteRuta(const QString& ruta) {
    const QString resuelta = ResuelveRuta(ruta);
    return !resuelta.isEmpty() && QFileInfo::exists(resuelta);
}
