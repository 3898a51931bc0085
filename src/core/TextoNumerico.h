#pragma once
#include <optional>

#include <QString>

// "Reads as a number": the classic IsNumeric test with the current locale's separators.
// Leading and trailing blanks, a sign (in front, or a trailing one), digits with the locale's
// group separators, the locale's decimal separator, an exponent ("1E5", "2,5e-3" in es_ES).
// The empty text, blanks only and anything else are not numbers.
bool EsNumerico(const QString& texto);
// The value of a text that EsNumerico accepts; nullopt otherwise.
std::optional<double> ValorDeTexto(const QString& texto);
// "The number at the start of its text" (the classic Val): blanks, tabs and line feeds are
// skipped anywhere, an optional sign, digits, '.' as the only decimal point, an optional
// exponent; reading stops at the first other character; no number gives 0.
double NumeroInicial(const QString& texto);
