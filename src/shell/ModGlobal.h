#pragma once
#include <atomic>
// Run-wide state and the small helpers that several lessons share.
#include <cstdint>
#include <memory>

#include <QString>
#include <QStringList>

#include "core/ColFactores.h"
#include "core/Moneda.h"

// The language section of the language file; "Español" unless the command line names another.
QString& Idioma();
// Reads the "-i:" option from the arguments (the program name excluded): the last argument
// that contains it, without regard to case, sets Idioma to its text from the fourth character.
void LeeOpcionIdioma(const QStringList& argumentos);

// The installation folder: the fallback working folder, and where the language file lives.
// That is the folder of the executable in the build tree and <prefix>/share/quelda when
// installed.
QString CarpetaInstalacion();

// A Spanish text in the current language: its translation from "Quelda.txt", or the key
// itself when the file, the section or the key is missing.
QString Texto(const QString& clave);
// The language file: "Quelda.txt" in the installation folder, unless a test chose another
// (an empty name goes back to it).
QString FicheroIdioma();
void FijaFicheroIdioma(const QString& fichero);
// True when the language file has a section, with texts, for the current language.
bool IdiomaConTraducciones();
// True when the language section translates the text, or the text is one of its translations.
bool TieneTraduccion(const QString& texto);

// The value of a text that reads as a number (the locale's separators), else 0.
double ValorNumerico(const QString& valor);
double ValorNumerico(double valor);
// True when a file or a folder of that name exists (paths with "\" or "/", any letter case).
bool ExisteFichero(const QString& ruta);
// Half away from zero; beyond 32 bits throws ErrorDesbordamiento.
int32_t Redondea(double x);
// The ceiling; beyond 32 bits throws ErrorDesbordamiento.
int32_t Techo(double x);
// a − floor(a / b)·b, made non-negative by adding b; for b > 0 the result lies in [0, b).
// b = 0 throws ErrorDesbordamiento.
Moneda ModMoneda(Moneda a, Moneda b);
// Trial division with a 2-3 wheel (n ≥ 1). It runs in a job: a raised `parar` ends it early,
// with the factors found so far.
std::shared_ptr<ColFactores> FactorizaDivisiones(Moneda n,
                                                 const std::atomic<bool>* parar = nullptr);
