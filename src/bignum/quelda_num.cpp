// quelda-num: the big-number library from a terminal (and for the benchmarks), with the
// windows' rules for texts (ReglasTexto.h) and no Qt, so that it starts at once. Prints the
// result on one line and exits 0, or prints "Error" and exits 1; a usage error exits 2.
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bignum/BigNum.h"
#include "bignum/ConteoPrimos.h"
#include "bignum/CribaHija.h"
#include "bignum/Enteros.h"
#include "bignum/Factorizacion.h"
#include "bignum/ReglasTexto.h"

namespace {

const char* const kUso =
    "Uso: quelda-num [opciones] ORDEN ARGUMENTOS (las opciones, antes o después de la orden)\n"
    "  eval [--entero] [--max N] EXPR   evalúa una expresión (racional salvo --entero)\n"
    "  decimal [--precision P] X        X en decimales con coma\n"
    "  isprime N                        \"primo\" o \"compuesto\"\n"
    "  nextprime N | randprime BITS | bits N\n"
    "  factor N                         \"p^e\" por línea; \"incompleto\" al final si no acabó\n"
    "  phi N | mcd A B | inv A M | powmod A E M | mod A M | base B N\n"
    "  crt R1 M1 R2 M2 ...\n"
    "  primes LIMITE [--count]          los primos hasta LIMITE (2147483647 a lo sumo), o solo\n"
    "                                   cuántos hay (LIMITE hasta 10^18)\n"
    "  --budget SEGUNDOS                presupuesto de factor y phi (60 por defecto)\n"
    "  --progreso                       factor y phi cuentan en la salida de errores qué hacen\n";

struct Orden {
    std::string nombre;
    std::vector<std::string> argumentos;
    bool entero = false, soloCuenta = false, progreso = false;
    std::optional<double> cota;
    std::optional<int> precision;
};

// A malformed command line: the message (if any) and the usage go to standard error.
struct ErrorDeUso {
    std::string mensaje;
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

// A well-formed text (Texto's) without the white space at either end.
std::string_view SinEspacios(std::string_view t) {
    while (!t.empty()) {
        const size_t n = Secuencia(t);
        if (!EsEspacio(PuntoDeCodigo(t, n))) break;
        t.remove_prefix(n);
    }
    while (!t.empty()) {
        size_t inicio = t.size() - 1;
        while (inicio > 0 && (static_cast<unsigned char>(t[inicio]) & 0xC0) == 0x80) --inicio;
        if (!EsEspacio(PuntoDeCodigo(t.substr(inicio), t.size() - inicio))) break;
        t.remove_suffix(t.size() - inicio);
    }
    return t;
}

std::string Entrecomillado(const std::string& texto) {
    return "«" + texto + "»";
}

// Read exactly as the library reads an integer; the range is checked too.
int64_t Entero(const std::string& que, const std::string& texto, int64_t menor, int64_t mayor) {
    Z z;
    if (!LeeEntero(texto, z))
        throw ErrorDeUso{que + " espera un número entero, no " + Entrecomillado(texto)};
    if (!fmpz_fits_si(z) || fmpz_get_si(z) < menor || fmpz_get_si(z) > mayor)
        throw ErrorDeUso{que + " debe estar entre " + std::to_string(menor) + " y " +
                         std::to_string(mayor) + ", no " + Entrecomillado(texto)};
    return fmpz_get_si(z);
}

// A finite number in C's notation (a sign, digits with an optional point, an exponent; no
// hexadecimal), white space around it skipped; one that underflows to zero is refused.
double Numero(const std::string& que, const std::string& texto) {
    std::string_view t = SinEspacios(texto);
    if (t.starts_with('+') && !t.starts_with("+-")) t.remove_prefix(1);
    double v = 0;
    const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (error != std::errc() || fin != t.data() + t.size() || !std::isfinite(v))
        throw ErrorDeUso{que + " espera un número, no " + Entrecomillado(texto)};
    return v;
}

// Options may stand anywhere; the first other word is the command.
Orden Analiza(int argc, char** argv) {
    Orden orden;
    bool conNombre = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = Texto(argv[i]);
        auto valor = [&]() {
            if (++i >= argc) throw ErrorDeUso{"falta el valor de " + a};
            return Texto(argv[i]);
        };
        if (a == "--entero") {
            orden.entero = true;
        } else if (a == "--count") {
            orden.soloCuenta = true;
        } else if (a == "--progreso") {
            orden.progreso = true;
        } else if (a == "--max") {
            orden.cota = Numero(a, valor());
        } else if (a == "--precision") {
            orden.precision = int(Entero(a, valor(), 0, 2147483647));
        } else if (a == "--budget") {
            const double segundos = Numero(a, valor());
            if (segundos < 0) {
                char cifras[32];
                std::snprintf(cifras, sizeof cifras, "%g", segundos);
                throw ErrorDeUso{"--budget espera segundos, no " + Entrecomillado(cifras)};
            }
            FijaPresupuestoFactorizacion(segundos);
        } else if (!conNombre) {
            orden.nombre = a;
            conNombre = true;
        } else {
            orden.argumentos.push_back(a);
        }
    }
    if (!conNombre) throw ErrorDeUso{};
    return orden;
}

void Exige(const Orden& orden, size_t cuantos) {
    if (orden.argumentos.size() != cuantos) throw ErrorDeUso{};
}

bool EsEntero(const std::string& t) {
    Z z;
    return LeeEntero(t, z);
}

// A result on one line, or "Error" for none (the empty text).
int Escribe(std::string_view resultado) {
    if (resultado.empty()) {
        std::puts("Error");
        return 1;
    }
    std::fwrite(resultado.data(), 1, resultado.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// The result a library call leaves in its text, cleaned as the windows clean it; nothing
// when the call fails (its answer is 0) or leaves the text empty.
template <class Llamada>
int EscribeLlamada(Llamada&& llamada) {
    std::string r;
    if (!llamada(r)) r.clear();
    return Escribe(LimpiaTexto<char>(r));
}

int Evalua(const Orden& orden) {
    Exige(orden, 1);
    // Blanks alone, which the windows leave empty, fail here like any other text.
    const Evaluacion e =
        EvaluaReescrita(ReescribeModEn(orden.argumentos[0]), orden.cota, orden.entero);
    if (e.cotaSuperada)
        std::fprintf(stderr, "%s: %s\n", kTituloCota.data(), MensajeCota(*orden.cota).c_str());
    return Escribe(e.valor.value_or(""));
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

int Factor(const Orden& orden) {
    Exige(orden, 1);
    if (!EsEntero(orden.argumentos[0])) return Escribe("");
    std::vector<std::string> primos, exponentes;
    const int16_t completa = Factors(orden.argumentos[0], primos, exponentes);
    DiceMotivo();
    for (size_t i = 0; i < primos.size(); ++i) {
        const std::string p(LimpiaTexto<char>(primos[i])), e(LimpiaTexto<char>(exponentes[i]));
        std::printf("%s^%s\n", p.c_str(), e.c_str());
    }
    if (!completa) std::puts("incompleto");
    return 0;
}

// A computation that failed, with the loader's message when a library it needs is missing.
int Falta(const char* biblioteca, const std::string& error) {
    if (!error.empty())
        std::fprintf(stderr, "quelda-num: falta %s para los primos: %s\n", biblioteca,
                     error.c_str());
    return Escribe("");
}

int Primos(const Orden& orden) {
    Exige(orden, 1);
    const std::string& texto = orden.argumentos[0];
    if (orden.soloCuenta) {
        const int64_t x = Entero("LIMITE", texto, 0, kMayorConteo);
        const int64_t pi = PiDe(x);
        if (pi < 0) return Falta("primecount", ErrorDePrimecount());
        return Escribe(std::to_string(pi));
    }
    const int64_t limite = Entero("LIMITE", texto, 0, 2147483647);
    std::vector<uint32_t> primos;
    if (ListPrimes(int32_t(limite), &primos) < 0) return Falta("primesieve", ErrorDePrimesieve());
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

int Crt(const Orden& orden) {
    if (orden.argumentos.empty() || orden.argumentos.size() % 2 != 0) throw ErrorDeUso();
    std::vector<std::string> residuos, modulos;
    for (size_t i = 0; i < orden.argumentos.size(); i += 2) {
        residuos.push_back(orden.argumentos[i]);
        modulos.push_back(orden.argumentos[i + 1]);
    }
    return EscribeLlamada([&](std::string& r) { return CRT(residuos, modulos, r); });
}

int Ejecuta(const Orden& o) {
    const std::string& n = o.nombre;
    const std::vector<std::string>& a = o.argumentos;
    if (n == "eval") return Evalua(o);
    if (n == "decimal") {
        Exige(o, 1);
        if (o.precision) InitBigNum(*o.precision);
        return Escribe(DecimalConComa(a[0]).value_or(""));
    }
    if (n == "isprime") {
        Exige(o, 1);
        if (!EsEntero(a[0])) return Escribe("");
        return Escribe(IsPrime(a[0]) ? "primo" : "compuesto");
    }
    if (n == "nextprime") {
        Exige(o, 1);
        return EscribeLlamada([&](std::string& r) { return NextPrime(a[0], r); });
    }
    if (n == "randprime") {
        Exige(o, 1);
        const auto bits = int16_t(Entero("BITS", a[0], -32768, 32767));
        return EscribeLlamada([&](std::string& r) { return RndPrimo(bits, r); });
    }
    if (n == "bits") {
        Exige(o, 1);
        if (!EsEntero(a[0])) return Escribe("");
        return Escribe(std::to_string(NumBits(a[0])));
    }
    if (n == "factor") return Factor(o);
    if (n == "phi") {
        Exige(o, 1);
        return EscribeLlamada([&](std::string& r) {
            const int bien = EulerFi(a[0], r);
            if (EsEntero(a[0])) DiceMotivo();
            return bien;
        });
    }
    if (n == "mcd") {
        Exige(o, 2);
        return EscribeLlamada([&](std::string& r) { return BMcd(a[0], a[1], r); });
    }
    if (n == "inv") {
        Exige(o, 2);
        return EscribeLlamada([&](std::string& r) { return InvMod(a[0], a[1], r); });
    }
    if (n == "powmod") {
        Exige(o, 3);
        return EscribeLlamada([&](std::string& r) { return PowMod(a[0], a[1], a[2], r); });
    }
    if (n == "mod") {
        Exige(o, 2);
        return EscribeLlamada([&](std::string& r) { return BMod(a[0], a[1], r); });
    }
    if (n == "base") {
        Exige(o, 2);
        const auto base = int32_t(Entero("la base", a[0], INT32_MIN, INT32_MAX));
        return EscribeLlamada([&](std::string& r) { return ToBasis(base, a[1], r); });
    }
    if (n == "crt") return Crt(o);
    if (n == "primes") return Primos(o);
    throw ErrorDeUso{"orden desconocida: " + n};
}

}  // namespace

int main(int argc, char** argv) {
    // The quadratic sieve's child: started by the factorization engine, never by hand.
    if (argc > 1 && std::strcmp(argv[1], "__criba") == 0) return EjecutaCribaHija(argc, argv);
    TerminaConLaCribaAnteSenales();
    InitBigNum(100);
    try {
        const Orden orden = Analiza(argc, argv);
        AvisoFactorizacion progreso = Progreso();
        if (orden.progreso) FijaAvisoDelHilo(&progreso);
        const int codigo = Ejecuta(orden);
        EndBigNum();
        return codigo;
    } catch (const ErrorDeUso& error) {
        if (!error.mensaje.empty()) std::fprintf(stderr, "quelda-num: %s\n", error.mensaje.c_str());
        std::fputs(kUso, stderr);
        return 2;
    }
}
