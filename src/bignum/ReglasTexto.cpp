/*
 * Checks, evaluates and formats number texts for the wrappers. An expression must pass the bracket
 * check before it is wrapped and evaluated; its value is then compared with the optional bound and
 * trimmed. The comparison and the refusal message take the bound from the same conversion.
 */
#include "bignum/ReglasTexto.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "bignum/BigNum.h"

namespace {

// Every bracket closed by one of its kind, none closed before it opens: otherwise the user's
// text could close the "0+(" … ")" wrapper ("2)+(4" would read as 6).
bool Equilibrada(std::string_view texto) {
    constexpr std::string_view aperturas = "([{", cierres = ")]}";
    std::string abiertos;
    for (const char c : texto) {
        if (aperturas.find(c) != std::string_view::npos) abiertos += c;
        // An opener and its closer share an index in the two lists, so "([)]" fails at ')' because
        // '[' is on top.
        const size_t cierra = cierres.find(c);
        if (cierra == std::string_view::npos) continue;
        if (abiertos.empty() || abiertos.back() != aperturas[cierra]) return false;
        abiertos.pop_back();
    }
    return abiertos.empty();
}

}  // namespace

Evaluacion EvaluaReescrita(std::string_view expresion, std::optional<double> cota, bool entero) {
    if (!Equilibrada(expresion)) return {};
    std::string texto;
    texto.reserve(expresion.size() + 4);
    texto.append("0+(").append(expresion).append(")");
    std::string valor;
    const bool ok = entero ? (ZEval(texto, valor) & 0xFFFF) != 0 : QEval(texto, valor) != 0;
    if (!ok) return {};
    // The flag tells this refusal from a failed evaluation, which leaves it false.
    if (cota && BMax(TextoCota(*cota), valor) >= 2) return {std::nullopt, true};
    return {std::string(LimpiaTexto<char>(valor))};
}

std::string TextoCota(double cota) {
    // Below 1e18 in magnitude the cast to int64_t cannot overflow.
    if (std::isfinite(cota) && cota == std::floor(cota) && std::fabs(cota) < 1e18)
        return std::to_string(int64_t(cota));
    // Exact to fifteen places (the largest double has 309 digits before the point).
    char cifras[400];
    const int n = std::snprintf(cifras, sizeof cifras, "%.15f", cota);
    std::string t(cifras, size_t(n));
    while (t.ends_with('0')) t.pop_back();
    // The point stopped the zero stripping, so 1e20 keeps its own zeros and loses only the
    // decimals.
    if (t.ends_with('.')) t.pop_back();
    return t;
}

std::string MensajeCota(double cota) {
    return "El mayor número permitido es " + TextoCota(cota);
}

std::optional<std::string> DecimalConComa(const std::string& racional) {
    std::string valor;
    if (!ToDecimal(racional, valor)) return std::nullopt;
    std::string r(LimpiaTexto<char>(valor));
    // ".25" becomes "0,25".
    if (r.starts_with('.')) return "0," + r.substr(1);
    if (const size_t punto = r.find('.'); punto != std::string::npos) r[punto] = ',';
    return r;
}
