#include "platform/Ajustes.h"

#include <QSettings>

namespace {

QString Ruta(const QString& seccion, const QString& clave) {
    return seccion + u'/' + clave;
}

}  // namespace

QString LeeAjuste(const QString& seccion, const QString& clave, const QString& defecto) {
    const QSettings ajustes(QStringLiteral("Quelda"), QStringLiteral("Quelda"));
    return ajustes.value(Ruta(seccion, clave), defecto).toString();
}

void GuardaAjuste(const QString& seccion, const QString& clave, const QString& valor) {
    QSettings ajustes(QStringLiteral("Quelda"), QStringLiteral("Quelda"));
    ajustes.setValue(Ruta(seccion, clave), valor);
}
