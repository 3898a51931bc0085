#include "platform/Ajustes.h"

#include <optional>

#include <QFile>
#include <QSettings>
#include <QStringList>

namespace {

QString Ruta(const QString& seccion, const QString& clave) {
    return seccion + u'/' + clave;
}

bool EsAscii(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() > 0x7E) return false;
    return true;
}

// The value exactly as a person wrote it in the settings file. QSettings reads a ";" as the
// start of a comment and a "," as a list separator, so a hand-edited "kcalc;gnome-calculator"
// or an address with commas would not come back as written. A value that QSettings itself
// wrote with quotes or escapes is left to it (nullopt).
std::optional<QString> ValorEscritoAMano(const QString& fichero, const QString& seccion,
                                         const QString& clave) {
    if (!EsAscii(seccion) || !EsAscii(clave)) return std::nullopt;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    bool enSeccion = false;
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        if (linea.startsWith(u'[')) {
            enSeccion = linea.compare(u'[' + seccion + u']', Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        if (!enSeccion || igual < 0 ||
            linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) != 0)
            continue;
        const QString valor = linea.mid(igual + 1).trimmed();
        if (valor.contains(u'"') || valor.contains(u'\\')) return std::nullopt;
        return valor;
    }
    return std::nullopt;
}

}  // namespace

QString LeeAjuste(const QString& seccion, const QString& clave, const QString& defecto) {
    const QSettings ajustes(QStringLiteral("Quelda"), QStringLiteral("Quelda"));
    if (const std::optional<QString> aMano = ValorEscritoAMano(ajustes.fileName(), seccion, clave))
        return *aMano;
    const QVariant valor = ajustes.value(Ruta(seccion, clave), defecto);
    // A list that did not come through the file as written: its parts as one text again.
    if (valor.typeId() == QMetaType::QStringList) return valor.toStringList().join(u',');
    return valor.toString();
}

void GuardaAjuste(const QString& seccion, const QString& clave, const QString& valor) {
    QSettings ajustes(QStringLiteral("Quelda"), QStringLiteral("Quelda"));
    ajustes.setValue(Ruta(seccion, clave), valor);
}
