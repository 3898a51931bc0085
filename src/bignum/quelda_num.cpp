// quelda-num: the big-number library from a terminal (and for the benchmarks), with the
// windows' rules for texts (ReglasTexto.h) and no Qt, so that it starts at once. Every number
// on the command line, option values included, is an expression the library evaluates. Prints
// each result on one line and exits 0; a computation that fails prints "Error" on its line,
// the reason on standard error, and exits 1; a malformed command line exits 2.
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bignum/BigNum.h"
#include "bignum/ConteoPrimos.h"
#include "bignum/CribaHija.h"
#include "bignum/Enteros.h"
#include "bignum/Expresion.h"
#include "bignum/Factorizacion.h"
#include "bignum/ReglasTexto.h"

namespace {

const char* const kUso =
    "Uso: quelda-num [opciones] ORDEN ARGUMENTOS (las opciones, antes o después de la orden)\n"
    "Todo número puede ser una expresión (2^127-1, 10^20+39, Fi(360), 7 mod 3): se evalúa\n"
    "como con eval --entero; el de decimal, como una fracción.\n"
    "  eval [--entero] EXPR            evalúa una expresión (racional salvo --entero)\n"
    "  decimal [--precision P] X       X en decimales con coma\n"
    "  isprime N...                    \"primo\" o \"compuesto\", una línea por número\n"
    "  nextprime N | randprime BITS | bits N\n"
    "  factor N                        \"p^e\" por línea; \"incompleto\" al final si no acabó\n"
    "  factor N1 N2...                 una línea por número: \"N: p^e p^e...\", y \"incompleto\"\n"
    "                                  al final si no acabó\n"
    "  factor                          igual, con los números de la entrada, uno por línea\n"
    "  phi N... | mcd A B | inv A M | powmod A E M | mod A M | base B N\n"
    "  crt R1 M1 R2 M2 ...\n"
    "  primes LIMITE [--count]         los primos hasta LIMITE (2147483647 a lo sumo), o solo\n"
    "                                  cuántos hay (LIMITE hasta 10^18)\n"
    "Opciones (sus valores, expresiones también; los decimales, con coma o con punto):\n"
    "  --max N             ningún número puede pasar de N\n"
    "  --budget SEGUNDOS   presupuesto de factor, phi y Fi() (60 por defecto; 0 o más)\n"
    "  --precision P       decimales de decimal (100 por defecto)\n"
    "  --progreso          factor y phi cuentan en la salida de errores qué hacen\n"
    "  -h, --help          esta ayuda; --version: la versión\n"
    "Termina con 0 si todo se calculó, 1 si algún cálculo falló (escribe \"Error\" en su\n"
    "línea y el motivo en la salida de errores) y 2 si la orden está mal escrita.\n";

// A malformed command line: the message (if any) and the usage go to standard error.
struct ErrorDeUso {
    std::string mensaje;
};

// A computation that cannot be done: "Error" in its place, the reason on standard error.
struct Fallo {
    std::string motivo;
};

// The command line as written: option values are read once the whole line is known.
struct Linea {
    std::string nombre;
    std::vector<std::string> argumentos;
    bool conNombre = false, entero = false, soloCuenta = false, ayuda = false, version = false,
         progreso = false;
    std::optional<std::string> cota, precision, presupuesto;
};

// The length of the well-formed UTF-8 sequence that starts `t` (not empty), 0 for none:
// no overlong forms, no surrogates, nothing above U+10FFFF.
size_t Secuencia(std::string_view t) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(t[i]); };
    const unsigned char c = byte(0);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char menor = 0x80, mayor = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) menor = 0xA0;
        if (c == 0xED) mayor = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) menor = 0x90;
        if (c == 0xF4) mayor = 0x8F;
    } else {
        return 0;
    }
    if (t.size() < n || byte(1) < menor || byte(1) > mayor) return 0;
    for (size_t i = 2; i < n; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return n;
}

// An argument as text, read as Qt reads a command line (so that the desktop program and the
// tool read a text alike): UTF-8, a leading byte-order mark dropped, each byte of an
// ill-formed sequence taken as U+FFFD. The messages show it so; the library refuses any byte
// outside ASCII whichever way it comes.
std::string Texto(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::string texto;
    texto.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t n = Secuencia(bytes);
        if (n == 0)
            texto += "\xEF\xBF\xBD";
        else
            texto.append(bytes.substr(0, n));
        bytes.remove_prefix(n == 0 ? 1 : n);
    }
    return texto;
}

// The code point of the n-byte sequence that starts a well-formed text.
char32_t PuntoDeCodigo(std::string_view t, size_t n) {
    char32_t c = static_cast<unsigned char>(t[0]) & (n == 1 ? 0x7F : 0x3F >> (n - 1));
    for (size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(t[i]) & 0x3F);
    return c;
}

// Unicode's white space: tab to CR, NEL, and the space and separator characters.
bool EsEspacio(char32_t c) {
    return (c >= 0x9 && c <= 0xD) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// A well-formed text (Texto's) that is all white space, as the windows' boxes trim it: the
// evaluator gives such a text the empty value without reading it.
bool EnBlanco(std::string_view t) {
    while (!t.empty()) {
        const size_t n = Secuencia(t);
        if (!EsEspacio(PuntoDeCodigo(t, n))) return false;
        t.remove_prefix(n);
    }
    return true;
}

// A text in a message, its control characters written as C writes them ("\\v", "\\x01"),
// so that an invisible one shows.
std::string Entrecomillado(const std::string& texto) {
    std::string r = "«";
    for (const char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            r += c;
            continue;
        }
        constexpr std::string_view kEscapes = "\a\b\t\n\v\f\r", kLetras = "abtnvfr";
        if (const size_t i = kEscapes.find(c); c != 0 && i != std::string_view::npos) {
            r.append({'\\', kLetras[i]});
        } else {
            char cifras[8];
            std::snprintf(cifras, sizeof cifras, "\\x%02X", u);
            r += cifras;
        }
    }
    return r + "»";
}

// What the options ask, read and checked.
struct Opciones {
    std::optional<std::string> cota;  // a rational, exactly as evaluated
    std::string cotaEscrita;          // the same in decimals, as the message shows it
    std::optional<int32_t> precision;
    std::optional<double> presupuesto;
};

// An expression of the command line, rewritten and evaluated as the windows evaluate a box:
// its value, the empty text for a blank one, nothing when it has none.
std::optional<std::string> ValorDe(const std::string& texto, bool entero) {
    if (EnBlanco(texto)) return "";
    return EvaluaReescrita(ReescribeModEn(texto), std::nullopt, entero).valor;
}

// A setting's value (an option's, a limit, a size in bits, a base): an integer or a rational
// expression, or the usage error that says what `que` expects.
std::string ValorExigido(const char* que, const std::string& texto, bool entero) {
    const std::optional<std::string> v = ValorDe(texto, entero);
    if (!v || v->empty())
        throw ErrorDeUso{std::string(que) +
                         (entero ? " espera un número entero, no " : " espera un número, no ") +
                         Entrecomillado(texto)};
    return *v;
}

// A setting that is an integer within [menor, mayor].
int64_t EnteroEntre(const char* que, const std::string& texto, int64_t menor, int64_t mayor) {
    Z z;
    LeeEntero(ValorExigido(que, texto, true), z);
    if (fmpz_cmp_si(z, menor) < 0 || fmpz_cmp_si(z, mayor) > 0)
        throw ErrorDeUso{std::string(que) + " debe estar entre " + std::to_string(menor) + " y " +
                         std::to_string(mayor) + ", no " + Entrecomillado(texto)};
    return fmpz_get_si(z);
}

// An expression that has no value.
Fallo SinValor(const std::string& texto, bool entero) {
    return Fallo{"no se puede evaluar " + Entrecomillado(texto) +
                 (entero ? " como número entero" : "")};
}

// The digits after the point of decimal unless --precision says otherwise.
constexpr int32_t kPrecision = 100;

// The precisions ToDecimal honours, asked of the library (InitBigNum keeps any other value
// within them), which is left at kPrecision.
std::pair<int32_t, int32_t> PrecisionesPosibles() {
    InitBigNum(INT32_MIN);
    const int32_t menor = PrecisionBigNum();
    InitBigNum(INT32_MAX);
    const int32_t mayor = PrecisionBigNum();
    InitBigNum(kPrecision);
    return {menor, mayor};
}

// A rational number of seconds as a double; a huge one (beyond any deadline) as infinity.
double Segundos(const Q& q) {
    if (fmpz_bits(q.num()) > fmpz_bits(q.den()) + 60) return HUGE_VAL;
    return fmpq_get_d(q);
}

Opciones LeeOpciones(const Linea& l) {
    Opciones o;
    if (l.precision) {
        const auto [menor, mayor] = PrecisionesPosibles();
        o.precision = int32_t(EnteroEntre("--precision", *l.precision, menor, mayor));
    }
    if (l.presupuesto) {
        Q s;
        LeeRacional(ValorExigido("--budget", *l.presupuesto, false), s);
        if (fmpq_sgn(s) < 0)
            throw ErrorDeUso{"--budget espera segundos (0 o más), no " +
                             Entrecomillado(*l.presupuesto)};
        o.presupuesto = Segundos(s);
    }
    if (l.cota) {
        o.cota = ValorExigido("--max", *l.cota, false);
        std::string decimal;
        ToDecimal(*o.cota, decimal);
        o.cotaEscrita = LimpiaTexto<char>(decimal);
    }
    return o;
}

// Options may stand anywhere; the first other word is the command. "--" ends the options.
// "--option=value" is "--option value".
Linea Analiza(int argc, char** argv) {
    Linea l;
    bool opciones = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = Texto(argv[i]);
        if (opciones && a == "--") {
            opciones = false;
            continue;
        }
        const bool esOpcion = opciones && ((a.size() > 2 && a.starts_with("--") &&
                                            std::isalpha(static_cast<unsigned char>(a[2]))) ||
                                           a == "-h");
        if (!esOpcion) {
            if (!l.conNombre) {
                l.nombre = a;
                l.conNombre = true;
            } else {
                l.argumentos.push_back(a);
            }
            continue;
        }
        std::optional<std::string> pegado;
        if (const size_t igual = a.find('='); igual != std::string::npos) {
            pegado = a.substr(igual + 1);
            a.resize(igual);
        }
        const auto valor = [&]() {
            if (pegado) return *pegado;
            if (++i >= argc) throw ErrorDeUso{"falta el valor de " + a};
            return Texto(argv[i]);
        };
        const auto sinValor = [&](bool& bandera) {
            if (pegado) throw ErrorDeUso{a + " no lleva valor"};
            bandera = true;
        };
        if (a == "--help" || a == "-h")
            sinValor(l.ayuda);
        else if (a == "--version")
            sinValor(l.version);
        else if (a == "--entero")
            sinValor(l.entero);
        else if (a == "--count")
            sinValor(l.soloCuenta);
        else if (a == "--progreso")
            sinValor(l.progreso);
        else if (a == "--max")
            l.cota = valor();
        else if (a == "--precision")
            l.precision = valor();
        else if (a == "--budget")
            l.presupuesto = valor();
        else
            throw ErrorDeUso{"opción desconocida: " + a};
    }
    return l;
}

// An option that the command would not use is refused rather than ignored.
void ExigeUso(const Linea& l) {
    const auto soloCon = [&](bool dada, const char* opcion, const char* orden) {
        if (dada && l.nombre != orden)
            throw ErrorDeUso{std::string(opcion) + " solo vale con " + orden};
    };
    soloCon(l.entero, "--entero", "eval");
    soloCon(l.precision.has_value(), "--precision", "decimal");
    soloCon(l.soloCuenta, "--count", "primes");
    if (l.progreso && l.nombre != "factor" && l.nombre != "phi")
        throw ErrorDeUso{"--progreso solo vale con factor y phi"};
}

// One line of standard error per stage of the factorization, and within a stage one every
// quarter of a second at most; the result always.
class Progreso {
public:
    void operator()(const EtapaFactorizacion& e) {
        using Fase = EtapaFactorizacion::Fase;
        const auto ahora = std::chrono::steady_clock::now();
        if (e.fase == fase_ && e.fase != Fase::Resultado && ahora - ultima_ < kIntervalo) return;
        fase_ = e.fase;
        ultima_ = ahora;
        const int c = e.cifras;
        switch (e.fase) {
            case Fase::Division:
                std::fprintf(stderr, "división por tentativa (%d cifras)\n", c);
                break;
            case Fase::Rho:
                std::fprintf(stderr, "rho de Pollard (%d cifras)\n", c);
                break;
            case Fase::Ecm:
                std::fprintf(stderr, "ECM (%d cifras): %d de %d curvas con B1 = %.0f\n", c, e.curva,
                             e.curvas, e.b1);
                break;
            case Fase::Criba:
                if (e.necesarias > 0)
                    std::fprintf(stderr, "criba cuadrática (%d cifras): %d de %d relaciones\n", c,
                                 e.relaciones, e.necesarias);
                else
                    std::fprintf(stderr, "criba cuadrática (%d cifras)\n", c);
                break;
            case Fase::Algebra:
                std::fprintf(stderr, "álgebra lineal (%d cifras): %d relaciones\n", c,
                             e.relaciones);
                break;
            case Fase::Resultado:
                std::fprintf(stderr, "resultado: %s\n", e.completa ? "completo" : "incompleto");
                break;
        }
    }

private:
    static constexpr std::chrono::milliseconds kIntervalo{250};
    std::optional<EtapaFactorizacion::Fase> fase_;
    std::chrono::steady_clock::time_point ultima_{};
};

// Why the last factorization fell short (or what another way made up for), on standard error.
void DiceMotivo() {
    const FinFactorizacion fin = UltimaFactorizacion();
    if (!fin.motivo.empty()) std::fprintf(stderr, "quelda-num: %s\n", fin.motivo.c_str());
}

class Ejecucion {
public:
    Ejecucion(const Linea& linea, Opciones opciones)
        : o_(std::move(opciones)),
          nombre_(linea.nombre),
          a_(linea.argumentos),
          entero_(linea.entero),
          soloCuenta_(linea.soloCuenta) {}

    int Ejecuta();

private:
    // An expression's value within --max; the empty text when it is blank.
    std::string Valor(const std::string& texto, bool entero) const {
        const std::optional<std::string> v = ValorDe(texto, entero);
        if (!v) throw SinValor(texto, entero);
        if (!v->empty()) DentroDeLaCota(*v);
        return *v;
    }
    // A number to compute on: an integer expression (a fraction for decimal) within --max.
    std::string Numero(const std::string& texto, bool entero = true) const {
        std::string v = Valor(texto, entero);
        if (v.empty()) throw Fallo{"falta el número: " + Entrecomillado(texto) + " está en blanco"};
        return v;
    }
    void DentroDeLaCota(const std::string& valor) const {
        if (o_.cota && BMax(*o_.cota, valor) >= 2)
            throw Fallo{std::string(kTituloCota) + ": El mayor número permitido es " +
                        o_.cotaEscrita};
    }
    // A number the command takes within a machine-size range (a limit, a size in bits, a
    // base): one that is not an integer, or lies outside, is a usage error.
    int64_t Parametro(const char* que, const std::string& texto, int64_t menor,
                      int64_t mayor) const {
        const int64_t valor = EnteroEntre(que, texto, menor, mayor);
        DentroDeLaCota(std::to_string(valor));
        return valor;
    }
    void Exige(size_t cuantos) const {
        if (a_.size() != cuantos) throw ErrorDeUso{};
    }
    bool Positivo(const std::string& n) const { return BMax("0", n) == 2; }

    std::string Factores(const std::string& texto, bool enUnaLinea) const;
    std::string Phi(const std::string& texto) const;
    std::string EsPrimo(const std::string& texto) const;
    int Primos() const;
    std::string FactoresEnUnaLinea(const std::string& texto) const { return Factores(texto, true); }
    int UnoAUno(std::string (Ejecucion::*calculo)(const std::string&) const) const;
    int FactorizaLaEntrada() const;

    Opciones o_;
    const std::string& nombre_;
    const std::vector<std::string>& a_;
    bool entero_, soloCuenta_;
};

int Falla(const Fallo& fallo) {
    std::puts("Error");
    std::fflush(stdout);
    std::fprintf(stderr, "quelda-num: %s\n", fallo.motivo.c_str());
    return 1;
}

// Writes one result, or "Error" and the reason, and gives the exit code.
template <class Calculo>
int Escribe(Calculo&& calculo) {
    try {
        const std::string r = calculo();
        std::fwrite(r.data(), 1, r.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    } catch (const Fallo& fallo) {
        return Falla(fallo);
    }
}

// The text a library call leaves, cleaned as the windows clean it; its failure (its answer
// is 0, or the text is empty) gives the reason `motivo` says.
template <class Llamada>
std::string Llama(Llamada&& llamada, const std::string& motivo) {
    std::string r;
    if (!llamada(r)) r.clear();
    const std::string_view limpio = LimpiaTexto<char>(r);
    if (limpio.empty()) throw Fallo{motivo};
    return std::string(limpio);
}

// The factors as "p^e" lines, "incompleto" last when the budget ran out first; or, for one
// number among several, "N: p^e p^e ..." on one line.
std::string Ejecucion::Factores(const std::string& texto, bool enUnaLinea) const {
    const std::string n = Numero(texto);
    std::vector<std::string> primos, exponentes;
    const int16_t completa = Factors(n, primos, exponentes);
    DiceMotivo();
    const char separador = enUnaLinea ? ' ' : '\n';
    std::string r = enUnaLinea ? n + ":" : "";
    const auto anade = [&](std::string_view palabra) {
        if (!r.empty()) r += separador;
        r.append(palabra);
    };
    for (size_t i = 0; i < primos.size(); ++i)
        anade(std::string(LimpiaTexto<char>(primos[i])) + "^" +
              std::string(LimpiaTexto<char>(exponentes[i])));
    if (!completa) anade("incompleto");
    return r;
}

std::string Ejecucion::Phi(const std::string& texto) const {
    const std::string n = Numero(texto);
    if (!Positivo(n)) throw Fallo{"phi: N debe ser 1 o mayor, no " + n};
    char segundos[32];
    std::snprintf(segundos, sizeof segundos, "%g", PresupuestoFactorizacion());
    return Llama(
        [&](std::string& r) {
            const int bien = EulerFi(n, r);
            DiceMotivo();
            return bien;
        },
        "phi: " + n + " no se acabó de factorizar en el presupuesto de " + segundos +
            " s (--budget)");
}

std::string Ejecucion::EsPrimo(const std::string& texto) const {
    return IsPrime(Numero(texto)) ? "primo" : "compuesto";
}

// One line for each number, in order; 1 when any of them failed.
int Ejecucion::UnoAUno(std::string (Ejecucion::*calculo)(const std::string&) const) const {
    if (a_.empty()) throw ErrorDeUso{};
    int codigo = 0;
    for (const std::string& n : a_) codigo |= Escribe([&] { return (this->*calculo)(n); });
    return codigo;
}

// The numbers of standard input, one a line, each factored on a line of its own; a blank
// line gives an empty one, so that the answers stay beside their questions.
int Ejecucion::FactorizaLaEntrada() const {
    int codigo = 0;
    char* linea = nullptr;
    size_t capacidad = 0;
    for (ssize_t n; (n = ::getline(&linea, &capacidad, stdin)) >= 0;) {
        std::string_view t(linea, size_t(n));
        if (t.ends_with('\n')) t.remove_suffix(1);
        const std::string texto = Texto(t);
        if (EnBlanco(texto))
            std::fputc('\n', stdout);
        else
            codigo |= Escribe([&] { return FactoresEnUnaLinea(texto); });
    }
    std::free(linea);
    return codigo;
}

// A listing or a count that failed, with the loader's message when a library it needs is
// missing.
[[noreturn]] void Falta(const char* biblioteca, const std::string& error) {
    throw Fallo{error.empty() ? std::string("no se pudieron contar los primos")
                              : std::string("falta ") + biblioteca + " para los primos: " + error};
}

int Ejecucion::Primos() const {
    Exige(1);
    if (soloCuenta_) {
        const int64_t x = Parametro("LIMITE", a_[0], 0, kMayorConteo);
        return Escribe([&] {
            const int64_t pi = PiDe(x);
            if (pi < 0) Falta("primecount", ErrorDePrimecount());
            return std::to_string(pi);
        });
    }
    const int64_t limite = Parametro("LIMITE", a_[0], 0, 2147483647);
    std::vector<uint32_t> primos;
    if (ListPrimes(int32_t(limite), &primos) < 0)
        return Escribe([]() -> std::string { Falta("primesieve", ErrorDePrimesieve()); });
    std::string salida;
    salida.reserve(1 << 20);
    char numero[16];
    for (uint32_t p : primos) {
        const int n = std::snprintf(numero, sizeof numero, "%u\n", p);
        salida.append(numero, size_t(n));
        if (salida.size() > (1 << 20) - 16) {
            std::fwrite(salida.data(), 1, salida.size(), stdout);
            salida.clear();
        }
    }
    std::fwrite(salida.data(), 1, salida.size(), stdout);
    return 0;
}

int Ejecucion::Ejecuta() {
    if (o_.presupuesto) FijaPresupuestoFactorizacion(*o_.presupuesto);
    const std::string& n = nombre_;
    const std::vector<std::string>& a = a_;
    if (n == "eval") {
        Exige(1);
        return Escribe([&] { return Valor(a[0], entero_); });
    }
    if (n == "decimal") {
        Exige(1);
        if (o_.precision) InitBigNum(*o_.precision);
        return Escribe([&] {
            const std::optional<std::string> r = DecimalConComa(Numero(a[0], false));
            if (!r) throw Fallo{"decimal falló"};
            return *r;
        });
    }
    if (n == "isprime") return UnoAUno(&Ejecucion::EsPrimo);
    if (n == "phi") return UnoAUno(&Ejecucion::Phi);
    if (n == "factor") {
        if (a.empty()) return FactorizaLaEntrada();
        if (a.size() == 1) return Escribe([&] { return Factores(a[0], false); });
        return UnoAUno(&Ejecucion::FactoresEnUnaLinea);
    }
    if (n == "nextprime") {
        Exige(1);
        return Escribe([&] {
            const std::string x = Numero(a[0]);
            return Llama([&](std::string& r) { return NextPrime(x, r); }, "nextprime falló");
        });
    }
    if (n == "randprime") {
        Exige(1);
        const auto bits = int16_t(Parametro("BITS", a[0], -32768, 32767));
        return Escribe([&] {
            return Llama([&](std::string& r) { return RndPrimo(bits, r); },
                         "randprime: BITS debe estar entre 2 y 4000");
        });
    }
    if (n == "bits") {
        Exige(1);
        return Escribe([&] { return std::to_string(NumBits(Numero(a[0]))); });
    }
    if (n == "mcd") {
        Exige(2);
        return Escribe([&] {
            const std::string x = Numero(a[0]), y = Numero(a[1]);
            return Llama([&](std::string& r) { return BMcd(x, y, r); }, "mcd falló");
        });
    }
    if (n == "inv") {
        Exige(2);
        return Escribe([&] {
            const std::string x = Numero(a[0]), m = Numero(a[1]);
            if (!Positivo(m)) throw Fallo{"inv: M debe ser mayor que 0, no " + m};
            return Llama([&](std::string& r) { return InvMod(x, m, r); },
                         "inv: " + x + " no tiene inverso módulo " + m);
        });
    }
    if (n == "powmod") {
        Exige(3);
        return Escribe([&] {
            const std::string x = Numero(a[0]), e = Numero(a[1]), m = Numero(a[2]);
            if (!Positivo(m)) throw Fallo{"powmod: M debe ser mayor que 0, no " + m};
            return Llama(
                [&](std::string& r) { return PowMod(x, e, m, r); },
                "powmod: " + x + " no tiene inverso módulo " + m + " (el exponente es negativo)");
        });
    }
    if (n == "mod") {
        Exige(2);
        return Escribe([&] {
            const std::string x = Numero(a[0]), m = Numero(a[1]);
            return Llama([&](std::string& r) { return BMod(x, m, r); }, "mod: M no puede ser 0");
        });
    }
    if (n == "base") {
        Exige(2);
        const auto base = int32_t(Parametro("la base", a[0], INT32_MIN, INT32_MAX));
        return Escribe([&] {
            const std::string x = Numero(a[1]);
            return Llama([&](std::string& r) { return ToBasis(base, x, r); },
                         "base: la base debe estar entre 2 y 36, no " + std::to_string(base));
        });
    }
    if (n == "crt") {
        if (a.empty() || a.size() % 2 != 0) throw ErrorDeUso{};
        return Escribe([&] {
            std::vector<std::string> residuos, modulos;
            for (size_t i = 0; i < a.size(); i += 2) {
                residuos.push_back(Numero(a[i]));
                modulos.push_back(Numero(a[i + 1]));
            }
            return Llama([&](std::string& r) { return CRT(residuos, modulos, r); },
                         "crt: los módulos deben ser positivos y primos entre sí dos a dos");
        });
    }
    if (n == "primes") return Primos();
    throw ErrorDeUso{"orden desconocida: " + n};
}

}  // namespace

int main(int argc, char** argv) {
    // The quadratic sieve's child: started by the factorization engine, never by hand.
    if (argc > 1 && std::strcmp(argv[1], "__criba") == 0) return EjecutaCribaHija(argc, argv);
    TerminaConLaCribaAnteSenales();
    try {
        const Linea linea = Analiza(argc, argv);
        if (linea.ayuda) {
            std::fputs(kUso, stdout);
            return 0;
        }
        if (linea.version) {
            std::puts("quelda-num (Quelda) " QUELDA_VERSION);
            return 0;
        }
        if (!linea.conNombre) throw ErrorDeUso{};
        ExigeUso(linea);
        InitBigNum(kPrecision);
        Ejecucion ejecucion(linea, LeeOpciones(linea));
        AvisoFactorizacion progreso = Progreso();
        if (linea.progreso) FijaAvisoDelHilo(&progreso);
        const int codigo = ejecucion.Ejecuta();
        EndBigNum();
        return codigo;
    } catch (const Fallo& fallo) {
        // A number that stops the whole command (a limit above --max).
        return Falla(fallo);
    } catch (const ErrorDeUso& error) {
        if (error.mensaje.empty())
            std::fputs(kUso, stderr);
        else
            std::fprintf(stderr, "quelda-num: %s\n(quelda-num --help explica las órdenes)\n",
                         error.mensaje.c_str());
        return 2;
    }
}
