#pragma once
#include <string>

#include <QString>

// The single-byte character set of the program's files and of the big-number library's texts.
// Every byte maps to one character (the five undefined bytes to the C1 controls of the same
// code, so a round trip keeps any byte); a character outside the set becomes '?'.
std::string AWindows1252(const QString& texto);
QString DesdeWindows1252(const std::string& bytes);
// True when every character of the text has a Windows-1252 byte.
bool EsWindows1252(const QString& texto);
