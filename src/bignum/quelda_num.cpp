// quelda-num: the big-number library and its wrappers from a terminal (and for the
// benchmarks). Prints the result on one line and exits 0, or prints "Error" and exits 1;
// a usage error exits 2.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "bignum/BigNum.h"
#include "bignum/ConteoPrimos.h"
#include "bignum/CribaHija.h"
#include "bignum/Enteros.h"
#include "bignum/Factorizacion.h"
#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"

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
    "  --budget SEGUNDOS                presupuesto de factor y phi (60 por defecto)\n";

// The bound message of the expression wrapper goes to standard error.
class DialogosDeTerminal : public InterfazDialogos {
public:
    // Only the texts are used: the buttons asked for play no part, so a yes/no question is
    // answered Aceptar, which is neither Si nor No. Standard output stays free for the result.
    Respuesta MsgBox(const QString& texto, Botones, Icono, const QString& titulo) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(texto));
        return Respuesta::Aceptar;
    }
    // The cancelled answer; the free function InputBox turns it into an empty text.
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// What Analiza read from the command line, for Ejecuta to act on. The budget has no field here
// because Analiza applies it at once.
struct Orden {
    QString nombre;
    QStringList argumentos;
    bool entero = false, soloCuenta = false;
    // Empty unless --max was given, so no bound stays distinct from a bound of 0.
    std::optional<double> cota;
    std::optional<int> precision;
};

// A malformed command line: the message (if any) and the usage go to standard error.
struct ErrorDeUso {
    // When empty, main prints the usage alone.
    QString mensaje;
};

// Read exactly as the library reads an integer; the range is checked too.
int64_t Entero(const QString& que, const QString& texto, int64_t menor, int64_t mayor) {
    // Both limits are inclusive. The fits test must come first: fmpz_get_si has no defined result
    // for a value wider than a machine word, so the comparisons after it rely on the short
    // circuit.
    Z z;
    if (!LeeEntero(texto.toStdString(), z))
        throw ErrorDeUso{QStringLiteral("%1 espera un número entero, no «%2»").arg(que, texto)};
    if (!fmpz_fits_si(z) || fmpz_get_si(z) < menor || fmpz_get_si(z) > mayor)
        throw ErrorDeUso{QStringLiteral("%1 debe estar entre %2 y %3, no «%4»")
                             .arg(que, QString::number(menor), QString::number(mayor), texto)};
    return fmpz_get_si(z);
}

double Numero(const QString& que, const QString& texto) {
    bool ok = false;
    const double v = texto.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw ErrorDeUso{QStringLiteral("%1 espera un número, no «%2»").arg(que, texto)};
    return v;
}

// Options may stand anywhere; the first other word is the command.
Orden Analiza(int argc, char** argv) {
    Orden orden;
    bool conNombre = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // Takes the next word as the option's value and moves the loop's own index, so the loop
        // goes on after it. With "--max 5 eval 2+2", i goes from 1 to 2 here and the next word
        // examined is "eval". The value is taken as it stands, even if it looks like an option.
        auto valor = [&]() {
            if (++i >= argc) throw ErrorDeUso{QStringLiteral("falta el valor de %1").arg(a)};
            return QString::fromLocal8Bit(argv[i]);
        };
        if (a == u"--entero") {
            orden.entero = true;
        } else if (a == u"--count") {
            orden.soloCuenta = true;
        } else if (a == u"--max") {
            orden.cota = Numero(a, valor());
        } else if (a == u"--precision") {
            orden.precision = int(Entero(a, valor(), 0, 2147483647));
        } else if (a == u"--budget") {
            const double segundos = Numero(a, valor());
            if (segundos < 0)
                throw ErrorDeUso{QStringLiteral("--budget espera segundos, no «%1»").arg(segundos)};
            // Applied during parsing. The whole line is parsed before Ejecuta starts, so "factor N
            // --budget 5" sets the budget in time.
            FijaPresupuestoFactorizacion(segundos);
        } else if (!conNombre) {
            orden.nombre = a;
            conNombre = true;
        } else {
            // Words starting with a dash that match no option above also get here, which is what
            // lets "mod -7 3" pass a negative number.
            orden.argumentos << a;
        }
    }
    if (!conNombre) throw ErrorDeUso{};
    return orden;
}

// The count must match exactly. Call it before indexing the arguments; a mismatch shows the usage
// and exits 2, unlike a bad number, which prints "Error" and exits 1.
void Exige(const Orden& orden, qsizetype cuantos) {
    if (orden.argumentos.size() != cuantos) throw ErrorDeUso{};
}

// Used ahead of calls whose result is a plain yes/no or a number and so has no room for an error
// text.
bool EsEntero(const QString& t) {
    Z z;
    return LeeEntero(t.toStdString(), z);
}

// Returns the exit code that main hands back. An empty result counts as a failure just as kError
// does.
int Escribe(const QString& resultado) {
    if (resultado.isEmpty() || resultado == kError) {
        std::puts("Error");
        return 1;
    }
    const QByteArray bytes = resultado.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// The two lists run in parallel: primes 2 and 3 with exponents 2 and 1 print as "2^2" and "3^1".
// An unfinished factorization still exits 0, so a script must look for the last line "incompleto".
int Factor(const Orden& orden) {
    Exige(orden, 1);
    if (!EsEntero(orden.argumentos[0])) return Escribe(kError);
    QStringList primos, exponentes;
    const int16_t completa = Factoriza(orden.argumentos[0], primos, exponentes);
    for (qsizetype i = 0; i < primos.size(); ++i)
        std::printf("%s^%s\n", qUtf8Printable(primos[i]), qUtf8Printable(exponentes[i]));
    if (!completa) std::puts("incompleto");
    return 0;
}

int Primos(const Orden& orden) {
    Exige(orden, 1);
    const QString& texto = orden.argumentos[0];
    // Counting builds no list here, so it accepts limits up to kMayorConteo, beyond the 32-bit one
    // below.
    if (orden.soloCuenta)
        return Escribe(
            QString::number(PiDe(Entero(QStringLiteral("LIMITE"), texto, 0, kMayorConteo))));
    // The upper limit is the largest int32_t, so the cast in the call to ListPrimes keeps the
    // value.
    const int64_t limite = Entero(QStringLiteral("LIMITE"), texto, 0, 2147483647);
    std::vector<uint32_t> primos;
    ListPrimes(int32_t(limite), &primos);
    std::string salida;
    salida.reserve(1 << 20);
    // The longest line is ten digits, a newline and the final null: 12 bytes.
    char numero[16];
    for (uint32_t p : primos) {
        const int n = std::snprintf(numero, sizeof numero, "%u\n", p);
        salida.append(numero, size_t(n));
        // Writing in blocks avoids one output call per prime. After this test at most 1048560
        // bytes remain, and a line adds at most 11, so the text stays within the 1048576 reserved.
        if (salida.size() > (1 << 20) - 16) {
            std::fwrite(salida.data(), 1, salida.size(), stdout);
            salida.clear();
        }
    }
    // Writes what the last block left. An empty list prints nothing and still exits 0.
    std::fwrite(salida.data(), 1, salida.size(), stdout);
    return 0;
}

int Crt(const Orden& orden) {
    // An even count also guarantees that i + 1 exists in the loop below.
    if (orden.argumentos.isEmpty() || orden.argumentos.size() % 2 != 0) throw ErrorDeUso();
    QStringList residuos, modulos;
    // Words alternate remainder and modulus: "crt 2 3 3 5" gives remainders 2, 3 and moduli 3, 5,
    // a system whose least solution is 8.
    for (qsizetype i = 0; i < orden.argumentos.size(); i += 2) {
        residuos << orden.argumentos[i];
        modulos << orden.argumentos[i + 1];
    }
    return Escribe(RestoChino(residuos, modulos));
}

// Picks the command by its exact name and returns the exit code. Each branch checks the argument
// count before it touches an argument.
int Ejecuta(const Orden& o) {
    const QString& n = o.nombre;
    const QStringList& a = o.argumentos;
    if (n == u"eval") {
        Exige(o, 1);
        return Escribe(EvaluaExpresion(a[0], o.cota, o.entero));
    }
    if (n == u"decimal") {
        Exige(o, 1);
        // Comes after the InitBigNum(100) of main, which stands when --precision is not given.
        if (o.precision) InitBigNum(*o.precision);
        return Escribe(ADecimal(a[0]));
    }
    if (n == u"isprime") {
        Exige(o, 1);
        if (!EsEntero(a[0])) return Escribe(kError);
        return Escribe(IsPrime(a[0].toStdString()) ? QStringLiteral("primo")
                                                   : QStringLiteral("compuesto"));
    }
    if (n == u"nextprime") {
        Exige(o, 1);
        return Escribe(SiguientePrimo(a[0]));
    }
    if (n == u"randprime") {
        Exige(o, 1);
        // The limits are those of int16_t, so the cast cannot wrap: without them 40000 would
        // become -25536. Whether a size makes sense is left to PrimoAleatorio.
        return Escribe(
            PrimoAleatorio(int16_t(Entero(QStringLiteral("BITS"), a[0], -32768, 32767))));
    }
    if (n == u"bits") {
        Exige(o, 1);
        if (!EsEntero(a[0])) return Escribe(kError);
        return Escribe(QString::number(NumBits(a[0].toStdString())));
    }
    if (n == u"factor") return Factor(o);
    if (n == u"phi") {
        Exige(o, 1);
        return Escribe(FiEuler(a[0]));
    }
    if (n == u"mcd") {
        Exige(o, 2);
        return Escribe(Mcd(a[0], a[1]));
    }
    if (n == u"inv") {
        Exige(o, 2);
        return Escribe(InversoModular(a[0], a[1]));
    }
    if (n == u"powmod") {
        Exige(o, 3);
        return Escribe(PotenciaModular(a[0], a[1], a[2]));
    }
    if (n == u"mod") {
        Exige(o, 2);
        return Escribe(Resto(a[0], a[1]));
    }
    if (n == u"base") {
        Exige(o, 2);
        // The base comes first, as in "base 16 255". Only its fit in 32 bits is checked here.
        return Escribe(
            EnBase(int32_t(Entero(QStringLiteral("la base"), a[0], INT32_MIN, INT32_MAX)), a[1]));
    }
    if (n == u"crt") return Crt(o);
    if (n == u"primes") return Primos(o);
    throw ErrorDeUso{QStringLiteral("orden desconocida: %1").arg(n)};
}

}  // namespace

int main(int argc, char** argv) {
    // The quadratic sieve's child: started by the factorization engine, never by hand.
    if (argc > 1 && std::strcmp(argv[1], "__criba") == 0) return EjecutaCribaHija(argc, argv);
    TerminaConLaCribaAnteSenales();
    DialogosDeTerminal dialogos;
    // The pointer is not owned; the object lives in main's frame and so outlasts the calls in the
    // try block.
    FijaDialogos(&dialogos);
    InitBigNum(100);
    try {
        const int codigo = Ejecuta(Analiza(argc, argv));
        EndBigNum();
        return codigo;
    } catch (const ErrorDeUso& error) {
        if (!error.mensaje.isEmpty())
            std::fprintf(stderr, "quelda-num: %s\n", qUtf8Printable(error.mensaje));
        std::fputs(kUso, stderr);
        return 2;
    }
}
