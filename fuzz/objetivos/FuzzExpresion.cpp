/*
 * Drives the expression evaluators with arbitrary text, checking no result, so only a crash, a
 * hang or a sanitizer report counts as a finding. One path calls the integer or rational evaluator
 * directly. The other decodes the text, evaluates it with or without a bound, converts some
 * results to decimal and ends with the mod rewriting.
 */
#include <optional>
#include <string>

#include <QString>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "core/Windows1252.h"
#include "fuzz/objetivos/Objetivos.h"

namespace {

void Prepara() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    InitBigNum(100);
    // Fi() of a large composite would otherwise factor for a minute.
    FijaPresupuestoFactorizacion(0.05);
}

void Directo(const std::string& texto, bool racional) {
    std::string resultado;
    if (!racional) {
        ZEval(texto, resultado);
        return;
    }
    if (QEval(texto, resultado) != 0) {
        std::string decimal;
        ToDecimal(resultado, decimal);
    }
}

}  // namespace

int FuzzExpresion(const uint8_t* datos, size_t n) {
    if (n < 1) return 0;
    Prepara();
    // The bound's message box goes to the recorder, not to standard error.
    GrabadorDialogos dialogos;
    // 0x80 goes straight to ZEval and 0x81 to QEval; 0x02 goes through EvaluaExpresion with a
    // bound of 1e12.
    const uint8_t modo = datos[0];
    const std::string texto(reinterpret_cast<const char*>(datos + 1), n - 1);
    if (modo & 0x80) {
        Directo(texto, modo & 1);
        return 0;
    }
    QString expresion = DesdeWindows1252(texto);
    const std::optional<double> cota =
        (modo & 2) ? std::optional<double>(1e12) : std::optional<double>();
    const QString resultado = EvaluaExpresion(expresion, cota, modo & 1);
    if (!(modo & 1) && resultado != kError) ADecimal(resultado);
    ReescribeMod(expresion);
    return 0;
}
