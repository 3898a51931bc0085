/*
 * Checks the INI reader and writer on a file made of arbitrary bytes. The input's first line
 * supplies a section, key and value, and the rest becomes the file. It is read with several buffer
 * sizes, then the value is written and read back. An abort marks a broken rule: a read too long
 * for its buffer, a failed write, or a value the syntax can carry that came back changed.
 */
#include <cstdlib>
#include <string>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "core/Windows1252.h"
#include "fuzz/objetivos/Objetivos.h"
#include "platform/FicheroIni.h"

namespace {

// One path serves every input; Escribe truncates the file, so no content carries over.
const QString& Fichero() {
    static QTemporaryDir carpeta;
    static const QString fichero = carpeta.filePath(QStringLiteral("prueba.ini"));
    return fichero;
}

void Escribe(const QString& fichero, const char* bytes, size_t n) {
    QFile f(fichero);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes, qint64(n));
}

// Names and values that the file's own syntax can carry unchanged: one line, no '=' or
// leading '[' in a key, no ']' in a section, a value that reading neither trims nor unquotes.
bool SeLeeIgual(const QString& seccion, const QString& clave, const QString& valor) {
    const auto unaLinea = [](const QString& t) { return !t.contains(u'\n') && !t.contains(u'\r'); };
    if (!unaLinea(seccion) || !unaLinea(clave) || !unaLinea(valor)) return false;
    if (seccion.contains(u']') || clave.contains(u'=') || clave.trimmed().startsWith(u'['))
        return false;
    if (valor != valor.trimmed()) return false;
    return !(valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'));
}

}  // namespace

// The first line is "section|key|value", the rest is the file.
int FuzzIni(const uint8_t* datos, size_t n) {
    const char* bytes = reinterpret_cast<const char*>(datos);
    const std::string entrada(bytes, n);
    const size_t salto = entrada.find('\n');
    const QStringList campos =
        DesdeWindows1252(salto == std::string::npos ? std::string() : entrada.substr(0, salto))
            .split(u'|');
    // Missing fields take defaults: a first line of just "abc" gives section abc, key q and an
    // empty value.
    const QString seccion = campos.value(0, QStringLiteral("RSA"));
    const QString clave = campos.value(1, QStringLiteral("q"));
    const QString valor = campos.value(2);
    const size_t inicio = salto == std::string::npos ? 0 : salto + 1;

    const QString& fichero = Fichero();
    Escribe(fichero, bytes + inicio, n - inicio);
    for (const int buffer : {0, 1, 8, 8192}) {
        const QString leido = LeeIni(fichero, seccion, clave, QStringLiteral("def"), buffer);
        // A buffer of 8 may give at most 7 characters; 0 and 1 may give none.
        if (leido.size() > qMax(buffer - 1, 0)) std::abort();
    }
    LeeIni(fichero, QStringLiteral("RSA"), QStringLiteral("s"));
    if (!EscribeIni(fichero, seccion, clave, valor)) std::abort();
    // The extra place lets the whole value fit: 5 characters need a buffer of 6.
    const QString releido = LeeIni(fichero, seccion, clave, {}, int(valor.size()) + 1);
    if (SeLeeIgual(seccion, clave, valor) && releido != valor) std::abort();
    return 0;
}
