#pragma once
#include <QString>

// Paths that the program writes with "\" are joined with "/". Each component is matched
// without regard to letter case when the exact name is missing, so "ClipArt\escudo.avi" finds
// "clipart/ESCUDO.AVI". Doubled separators count as one. Returns the path as found on disk, or
// the path with "/" separators when some component is missing.
QString ResuelveRuta(const QString& ruta);
// Joins a folder and a relative path written with either separator, then resolves it.
QString UneRuta(const QString& carpeta, const QString& relativa);
// True when a file or a folder of that name exists (after resolution).
bool ExisteRuta(const QString& ruta);
