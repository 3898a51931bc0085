#pragma once
#include <cstdint>

#include <QString>

#include "core/Moneda.h"

// The number patterns of the program's tables and labels, rendered as the classic desktop
// Format function does, with the current locale's group and decimal separators. Grouping is
// always by three digits (unlike QLocale, which leaves 4-digit numbers ungrouped in Spanish).
//   "#,###,###,##0"     1605 -> "1.605" (es_ES), 0 -> "0"
//   "#,###,###,###"     0 -> ""
//   "#,###,###,##0.00"  two decimals, half away from zero
//   "00"                at least two digits: 7 -> "07"
// Patterns it does not know throw std::invalid_argument.
QString Formato(double valor, const QString& patron);
QString Formato(int64_t valor, const QString& patron);
QString Formato(Moneda valor, const QString& patron);
// An int would be ambiguous between the int64_t and the double forms.
inline QString Formato(int valor, const QString& patron) {
    return Formato(int64_t(valor), patron);
}
// Elapsed time as "hh:nn:ss" (hours not wrapped at 24).
QString FormatoTiempo(int64_t segundos);
