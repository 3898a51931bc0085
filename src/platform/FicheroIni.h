#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

// INI files with the rules of the classic private-profile functions, in Windows-1252 bytes:
// "[section]" lines open sections, "key=value" lines follow; section and key names match
// without regard to letter case and surrounding blanks; a missing file, section or key gives
// the default; a value is cut to tamanoBuffer − 1 characters. Writing replaces the key's line
// in place or adds it at the end of its section (the section at the end of the file when
// missing), keeps every other line as it was, and writes CR LF line ends. Never QSettings.
QString LeeIni(const QString& fichero, const QString& seccion, const QString& clave,
               const QString& defecto = {}, int tamanoBuffer = 1024);
// The same rules on contents already read (either encoding), for callers that read files
// their own way; PonIniEn gives the new contents (an empty input makes a new file).
QString LeeIniDe(const QByteArray& contenido, const QString& seccion, const QString& clave,
                 const QString& defecto = {}, int tamanoBuffer = 1024);
QByteArray PonIniEn(const QByteArray& contenido, const QString& seccion, const QString& clave,
                    const QString& valor);
// Every key of one section as LeeIni would read it: keys lower-cased and trimmed, the first
// line of a key winning, values cut to tamanoBuffer − 1 characters. Empty when the file or the
// section is missing.
QHash<QString, QString> LeeSeccionIni(const QString& fichero, const QString& seccion,
                                      int tamanoBuffer = 1024);
// False when the file cannot be written.
bool EscribeIni(const QString& fichero, const QString& seccion, const QString& clave,
                const QString& valor);
