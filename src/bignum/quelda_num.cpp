// quelda-num: the big-number library and its wrappers from a terminal (and for the
// benchmarks). Prints the result on one line and exits 0, or prints "Error" and exits 1;
// a usage error exits 2.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "bignum/BigNum.h"
#include "bignum/Factorizacion.h"
#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"

namespace {

const char* const kUso =
    "Uso: quelda-num ORDEN [opciones] ARGUMENTOS\n"
    "  eval [--entero] [--max N] EXPR   evalúa una expresión (racional salvo --entero)\n"
    "  decimal [--precision P] X        X en decimales con coma\n"
    "  isprime N                        \"primo\" o \"compuesto\"\n"
    "  nextprime N | randprime BITS | bits N\n"
    "  factor N                         \"p^e\" por línea; \"incompleto\" al final si no acabó\n"
    "  phi N | mcd A B | inv A M | powmod A E M | mod A M | base B N\n"
    "  crt R1 M1 R2 M2 ...\n"
    "  primes LIMITE [--count]          los primos hasta LIMITE, o solo cuántos hay\n"
    "  --budget SEGUNDOS                presupuesto de factor y phi (60 por defecto)\n";

// The bound message of the expression wrapper goes to standard error.
class DialogosDeTerminal : public InterfazDialogos {
public:
    Respuesta MsgBox(const QString& texto, Botones, Icono, const QString& titulo) override {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(texto));
        return Respuesta::Aceptar;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

struct Orden {
    QString nombre;
    QStringList argumentos;
    bool entero = false, soloCuenta = false;
    std::optional<double> cota;
    std::optional<int> precision;
};

class ErrorDeUso {};

double Numero(const QString& texto) {
    bool ok = false;
    const double v = texto.toDouble(&ok);
    if (!ok) throw ErrorDeUso();
    return v;
}

Orden Analiza(int argc, char** argv) {
    if (argc < 2) throw ErrorDeUso();
    Orden orden;
    orden.nombre = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        auto siguiente = [&]() {
            if (++i >= argc) throw ErrorDeUso();
            return QString::fromLocal8Bit(argv[i]);
        };
        if (a == u"--entero") orden.entero = true;
        else if (a == u"--count") orden.soloCuenta = true;
        else if (a == u"--max") orden.cota = Numero(siguiente());
        else if (a == u"--precision") orden.precision = int(Numero(siguiente()));
        else if (a == u"--budget") FijaPresupuestoFactorizacion(Numero(siguiente()));
        else orden.argumentos << a;
    }
    return orden;
}

void Exige(const Orden& orden, qsizetype cuantos) {
    if (orden.argumentos.size() != cuantos) throw ErrorDeUso();
}

bool EsEntero(const QString& t) {
    static const QRegularExpression entero(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    return entero.match(t).hasMatch();
}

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
    bool ok = false;
    const qlonglong limite = orden.argumentos[0].toLongLong(&ok);
    if (!ok || limite < 0 || limite > 2147483647) return Escribe(kError);
    if (orden.soloCuenta) return Escribe(QString::number(ListPrimes(int32_t(limite))));
    std::vector<uint32_t> primos;
    ListPrimes(int32_t(limite), &primos);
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
    if (orden.argumentos.isEmpty() || orden.argumentos.size() % 2 != 0) throw ErrorDeUso();
    QStringList residuos, modulos;
    for (qsizetype i = 0; i < orden.argumentos.size(); i += 2) {
        residuos << orden.argumentos[i];
        modulos << orden.argumentos[i + 1];
    }
    return Escribe(RestoChino(residuos, modulos));
}

int Ejecuta(const Orden& o) {
    const QString& n = o.nombre;
    const QStringList& a = o.argumentos;
    if (n == u"eval") {
        Exige(o, 1);
        return Escribe(EvaluaExpresion(a[0], o.cota, o.entero));
    }
    if (n == u"decimal") {
        Exige(o, 1);
        if (o.precision) InitBigNum(*o.precision);
        return Escribe(ADecimal(a[0]));
    }
    if (n == u"isprime") {
        Exige(o, 1);
        if (!EsEntero(a[0])) return Escribe(kError);
        return Escribe(IsPrime(a[0].toStdString()) ? QStringLiteral("primo") : QStringLiteral("compuesto"));
    }
    if (n == u"nextprime") { Exige(o, 1); return Escribe(SiguientePrimo(a[0])); }
    if (n == u"randprime") {
        Exige(o, 1);
        return Escribe(PrimoAleatorio(int16_t(std::clamp(Numero(a[0]), -1.0, 32767.0))));
    }
    if (n == u"bits") {
        Exige(o, 1);
        if (!EsEntero(a[0])) return Escribe(kError);
        return Escribe(QString::number(NumBits(a[0].toStdString())));
    }
    if (n == u"factor") return Factor(o);
    if (n == u"phi") { Exige(o, 1); return Escribe(FiEuler(a[0])); }
    if (n == u"mcd") { Exige(o, 2); return Escribe(Mcd(a[0], a[1])); }
    if (n == u"inv") { Exige(o, 2); return Escribe(InversoModular(a[0], a[1])); }
    if (n == u"powmod") { Exige(o, 3); return Escribe(PotenciaModular(a[0], a[1], a[2])); }
    if (n == u"mod") { Exige(o, 2); return Escribe(Resto(a[0], a[1])); }
    if (n == u"base") {
        Exige(o, 2);
        return Escribe(EnBase(int32_t(std::clamp(Numero(a[0]), -1.0, 1000.0)), a[1]));
    }
    if (n == u"crt") return Crt(o);
    if (n == u"primes") return Primos(o);
    throw ErrorDeUso();
}

}  // namespace

int main(int argc, char** argv) {
    // The quadratic sieve's child: started by the factorization engine, never by hand.
    if (argc > 1 && std::strcmp(argv[1], "__criba") == 0) return EjecutaCribaHija(argc, argv);
    DialogosDeTerminal dialogos;
    FijaDialogos(&dialogos);
    InitBigNum(100);
    try {
        const int codigo = Ejecuta(Analiza(argc, argv));
        EndBigNum();
        return codigo;
    } catch (const ErrorDeUso&) {
        std::fputs(kUso, stderr);
        return 2;
    }
}
