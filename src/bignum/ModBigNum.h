#pragma once
// The wrappers between the windows and the big-number library: ordinary texts in and out,
// the library's texts converted to and from Windows-1252, results trimmed, failures turned
// into the literal text "Error". Windows test results against "Error"; nothing here raises
// for a library failure.
#include <atomic>
#include <cstdint>
#include <optional>

#include <QString>
#include <QStringList>

#include "core/Moneda.h"

// The failure marker of every wrapper that returns a text.
inline const QString kError = QStringLiteral("Error");

// Evaluates an expression: "mod" operators become "%" (the rewritten text replaces the
// caller's), the text is bracketed as "0+(" … ")" and evaluated as integers (`entero`) or
// exact rationals. With a bound, a result above it shows "El mayor número permitido es "
// followed by the bound (title "Número demasiado grande", information icon) and gives "Error".
// Blanks only give the empty text.
QString EvaluaExpresion(QString& expresion, std::optional<double> cota = std::nullopt,
                        bool entero = false);
QString EvaluaExpresion(const QString& expresion, std::optional<double> cota = std::nullopt,
                        bool entero = false);
// Whether evaluating the text may take far longer than a window may wait: it calls Fi (a
// factorization, up to the whole budget) or mcd (half a second on numbers of a million
// digits). Every other text evaluates in milliseconds, whatever its size.
bool ExpresionCostosa(const QString& expresion);
// EvaluaExpresion without its message, for a worker thread: the caller shows the refused
// bound (MuestraCotaSuperada) on the interface thread.
struct ValorEvaluado {
    QString valor;  // the evaluator's text: empty for blanks, "Error" for a failure
    bool cotaSuperada = false;
};
ValorEvaluado EvaluaSinAviso(const QString& expresion, std::optional<double> cota = std::nullopt,
                             bool entero = false);
// An expression of the program's own (`plantilla`, with %1, %2, … for its numbers) on integers
// it already holds: "Error" unless every value is a plain integer, so no text typed by the
// student, and no costly function of one, can reach the evaluator this way. A window calls it
// at once where the template calls no costly function ("(%1)*(%2)"), in a job where it does.
QString EvaluaConEnteros(const QString& plantilla, const QStringList& enteros);
// The message of a refused bound, for callers that also refuse values below −bound.
void MuestraCotaSuperada(double cota);
// The "mod" rewriting alone (what EvaluaExpresion does to its argument).
QString ReescribeMod(const QString& expresion);

// The text before the first NUL, blanks trimmed at both ends.
QString LimpiaBuffer(const QString& texto);
// A rational in decimals with a decimal comma ("0,25", "3,25", "12"), or "Error".
QString ADecimal(const QString& racional);
// An expression as a fixed-point number: 0 when it does not evaluate or exceeds the bound.
// A value beyond the fixed-point range throws ErrorDesbordamiento.
Moneda EvaluaMoneda(const QString& expresion, double cota);
// The second half of EvaluaMoneda: an evaluated text as a fixed-point number (0 for "Error"
// or the empty text).
Moneda MonedaDeValor(const QString& valor);

QString PrimoAleatorio(int16_t bits);
QString InversoModular(const QString& a, const QString& m);
QString RestoChino(const QStringList& residuos, const QStringList& modulos);
// An integer from a to b, drawn after reseeding from the clock; b − a + 1 beyond 32 bits
// throws ErrorDesbordamiento.
int32_t EnteroAleatorio(int32_t a, int32_t b);
QString SiguientePrimo(const QString& n);
// Fills the primes and their exponents; 0 means the last entry is not a proven prime.
int16_t Factoriza(const QString& n, QStringList& primos, QStringList& exponentes,
                  const std::atomic<bool>* parar = nullptr);
QString FiEuler(const QString& n, const std::atomic<bool>* parar = nullptr);
QString EnBase(int32_t base, const QString& n);
QString Mcd(const QString& a, const QString& b);
QString PotenciaModular(const QString& a, const QString& e, const QString& m);
// x, y and g with x·a + y·b = g into r1, r2, r3; false when the library fails (r1…r3 then
// hold empty texts).
bool McdExtendido(const QString& a, const QString& b, QString& r1, QString& r2, QString& r3);
QString Resto(const QString& a, const QString& m);
