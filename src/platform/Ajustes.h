#pragma once
#include <QString>

// The per-user settings store: text values by section and key under organisation and
// application "Quelda" (QSettings, native format). Tests point QSettings at a temporary folder
// (QSettings::setPath or QStandardPaths test mode) before the first call.
QString LeeAjuste(const QString& seccion, const QString& clave, const QString& defecto = {});
void GuardaAjuste(const QString& seccion, const QString& clave, const QString& valor);
