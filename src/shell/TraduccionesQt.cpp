/*
 * Supplies Spanish for a few Qt file-icon texts by a linear search of a fixed table, matched on
 * both context and English source text.
 */
#include "shell/TraduccionesQt.h"

#include <cstring>

namespace {
struct Traduccion {
    const char* contexto;
    const char* ingles;
    const char* espanol;
};

constexpr Traduccion kTraducciones[] = {
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "Directory", "Carpeta"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "File", "Archivo"},
    {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
    {"QAbstractFileIconProvider", "Alias", "Alias"},
    {"QAbstractFileIconProvider", "Unknown", "Desconocido"},
    {"QAbstractFileIconProvider", "Computer", "Equipo"},
};
}  // namespace

QString TraduccionesQt::translate(const char* contexto, const char* texto, const char*, int) const {
    if (!contexto || !texto) return {};
    for (const Traduccion& t : kTraducciones)
        if (std::strcmp(contexto, t.contexto) == 0 && std::strcmp(texto, t.ingles) == 0)
            return QString::fromUtf8(t.espanol);
    // A null QString tells Qt that there is no entry here, so it goes on to the other installed
    // translators.
    return {};
}
