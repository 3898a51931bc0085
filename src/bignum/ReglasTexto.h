#pragma once
// The wrappers' rules on the library's own texts, without Qt: the windows' wrappers
// (ModBigNum.h) convert their texts and call these, and so does quelda-num, on bytes.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// The text before the first NUL, blanks trimmed at both ends.
template <class C>
std::basic_string_view<C> LimpiaTexto(std::basic_string_view<C> texto) {
    texto = texto.substr(0, texto.find(C(0)));
    while (!texto.empty() && texto.front() == C(' ')) texto.remove_prefix(1);
    while (!texto.empty() && texto.back() == C(' ')) texto.remove_suffix(1);
    return texto;
}

namespace reglas_texto {

template <class C>
bool VecinoDeMod(C c) {
    const auto u = static_cast<std::make_unsigned_t<C>>(c);
    return u < 0x80 && std::string_view(" ()[]{}0123456789\r\n").find(char(u)) != std::string_view::npos;
}

template <class C>
bool Letra(C c, char minuscula) {
    return c == C(minuscula) || c == C(minuscula - 'a' + 'A');
}

}  // namespace reglas_texto

// Every "mod" (any case) with a blank, a bracket, a digit, CR, LF or an end of the text on
// each side becomes '%'; after each "mod" found the scan resumes three characters on, so
// "7mod3mod2" gives "7%3mod2". Works on bytes and on UTF-16 alike.
template <class C>
std::basic_string<C> ReescribeModEn(std::basic_string<C> s) {
    using namespace reglas_texto;
    size_t i = 0;
    while (i < s.size()) {
        if (i + 3 > s.size() || !Letra(s[i], 'm') || !Letra(s[i + 1], 'o') || !Letra(s[i + 2], 'd')) {
            ++i;
            continue;
        }
        const bool antes = i == 0 || VecinoDeMod(s[i - 1]);
        const bool despues = i + 3 >= s.size() || VecinoDeMod(s[i + 3]);
        if (antes && despues) s.replace(i, 3, 1, C('%'));
        i += 3;
    }
    return s;
}

// An evaluation through the wrappers' rules: the cleaned value, or none; on a refused bound
// the caller shows MensajeCota.
struct Evaluacion {
    std::optional<std::string> valor;
    bool cotaSuperada = false;
};

// An expression already rewritten by ReescribeModEn, in the library's bytes: refused unless
// its brackets balance (it must not close the "0+(" … ")" wrapped around it), evaluated as
// integers (`entero`) or exact rationals, and a value above the bound refused.
Evaluacion EvaluaReescrita(std::string_view expresion, std::optional<double> cota, bool entero);

// The bound as the library and the message write it: whole bounds without a decimal part.
std::string TextoCota(double cota);
// The message of a refused bound and its title (UTF-8).
inline constexpr std::string_view kTituloCota = "Número demasiado grande";
std::string MensajeCota(double cota);

// A rational in decimals with a decimal comma ("0,25", "3,25", "12"), or none.
std::optional<std::string> DecimalConComa(const std::string& racional);
