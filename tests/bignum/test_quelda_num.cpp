// The terminal tool as a user runs it: exit codes, what it prints, and its reading of numbers
// and options; and the shell's completion of both programs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" char** environ;

namespace {

struct Salida {
    // Stays -1 when the process did not exit by itself, for instance when a signal ended it.
    int codigo = -1;
    std::string texto, errores;
};

// Reads until end of file or an error, then closes fd: the caller hands the descriptor over.
std::string LeeTodo(int fd) {
    std::string texto;
    char bloque[4096];
    for (ssize_t n; (n = read(fd, bloque, sizeof bloque)) > 0;) texto.append(bloque, size_t(n));
    close(fd);
    return texto;
}

// Runs a program (found on the PATH) with these arguments and `entrada` as its standard
// input; standard error goes to a file so that neither pipe can fill while the other is read.
Salida Ejecuta(std::vector<std::string> orden, const std::string& entrada = {}) {
    std::vector<char*> argv;
    for (std::string& a : orden) argv.push_back(a.data());
    argv.push_back(nullptr);
    int tubo[2];
    EXPECT_EQ(pipe(tubo), 0);
    FILE* errores = std::tmpfile();
    FILE* lectura = std::tmpfile();
    std::fwrite(entrada.data(), 1, entrada.size(), lectura);
    std::fflush(lectura);
    std::rewind(lectura);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, fileno(lectura), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&acciones, fileno(errores), STDERR_FILENO);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&acciones);
    close(tubo[1]);
    Salida s;
    s.texto = LeeTodo(tubo[0]);
    int estado = 0;
    waitpid(pid, &estado, 0);
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    std::rewind(errores);
    s.errores = LeeTodo(dup(fileno(errores)));
    std::fclose(errores);
    std::fclose(lectura);
    return s;
}

Salida QueldaNum(std::vector<std::string> argumentos, const std::string& entrada = {}) {
    argumentos.insert(argumentos.begin(), QUELDA_NUM_PATH);
    return Ejecuta(std::move(argumentos), entrada);
}

std::string PrimeraLinea(const std::string& t) {
    return t.substr(0, t.find('\n'));
}

std::string Une(const std::vector<std::string>& palabras) {
    std::string r;
    for (const std::string& p : palabras) r += (r.empty() ? "" : " ") + p;
    return r;
}

// A command line and what it must give: its exit code, its standard output, and the first
// line of its standard error.
struct Caso {
    std::vector<std::string> argumentos;
    int codigo;
    std::string texto, error;
};

void Comprueba(const Caso& c, const std::string& entrada = {}) {
    const Salida s = QueldaNum(c.argumentos, entrada);
    EXPECT_EQ(s.codigo, c.codigo) << Une(c.argumentos);
    EXPECT_EQ(s.texto, c.texto) << Une(c.argumentos);
    EXPECT_EQ(PrimeraLinea(s.errores), c.error) << Une(c.argumentos);
}

TEST(QueldaNum, LasOpcionesValenAntesYDespuesDeLaOrden) {
    const std::string factores = "2^3\n3^2\n5^1\n";
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string>{"--budget", "2", "factor", "360"},
          {"factor", "360", "--budget", "2.5"},
          {"factor", "--budget", "2", "360"},
          {"factor", "--budget=2", "360"},
          {"factor", "--", "360"}}) {
        const Salida s = QueldaNum(argumentos);
        EXPECT_EQ(s.codigo, 0) << Une(argumentos) << s.errores;
        EXPECT_EQ(s.texto, factores) << Une(argumentos);
    }
    const Salida decimal = QueldaNum({"--precision", "3", "decimal", "1/3"});
    EXPECT_EQ(decimal.codigo, 0);
    EXPECT_EQ(decimal.texto, "0,333\n");
}

// Every number of every command is an expression, evaluated as eval --entero evaluates one
// (decimal's as a fraction), within the bound of --max.
TEST(QueldaNum, CadaNumeroEsUnaExpresion) {
    const Caso casos[] = {
        {{"factor", "2^128+1"}, 0, "59649589127497217^1\n5704689200685129054721^1\n", ""},
        {{"factor", "Fi(360)"}, 0, "2^5\n3^1\n", ""},
        {{"factor", " 7 mod 4"}, 0, "3^1\n", ""},
        {{"isprime", "2^127-1"}, 0, "primo\n", ""},
        {{"phi", "10^20"}, 0, "40000000000000000000\n", ""},
        {{"nextprime", "10^30"}, 0, "1000000000000000000000000000057\n", ""},
        {{"bits", "2^127"}, 0, "128\n", ""},
        {{"mcd", "2^10", "6*4"}, 0, "8\n", ""},
        {{"inv", "3", "2*5"}, 0, "7\n", ""},
        {{"powmod", "2", "10^3", "10^9+7"}, 0, "688423210\n", ""},
        {{"mod", "-7", "1+2"}, 0, "2\n", ""},
        {{"base", "2^4", "2^8-1"}, 0, "FF\n", ""},
        {{"crt", "2", "1+2", "3", "2+3"}, 0, "8\n", ""},
        {{"decimal", "2^-2"}, 0, "0,25\n", ""},
        {{"decimal", "1,5"}, 0, "1,5\n", ""},
        {{"primes", "5*6"}, 0, "2\n3\n5\n7\n11\n13\n17\n19\n23\n29\n", ""},
        {{"primes", "10^15", "--count"}, 0, "29844570422669\n", ""},
        {{"--max", "10^3", "factor", "1000"}, 0, "2^3\n5^3\n", ""},
        {{"--max", "10^3", "factor", "1001"},
         1,
         "Error\n",
         "quelda-num: Número demasiado grande: El mayor número permitido es 1000"},
        {{"--max", "10^3", "primes", "1001", "--count"},
         1,
         "Error\n",
         "quelda-num: Número demasiado grande: El mayor número permitido es 1000"},
    };
    for (const Caso& c : casos) Comprueba(c);
    const Salida primo = QueldaNum({"randprime", "2^3"});
    EXPECT_EQ(primo.codigo, 0);
    EXPECT_EQ(QueldaNum({"bits", primo.texto.substr(0, primo.texto.size() - 1)}).texto, "8\n");
}

// Several numbers after factor, isprime or phi: one line each, in order, a failed one as
// "Error" in its place (and its reason on standard error), exit code 1 when any failed.
TEST(QueldaNum, VariosNumerosUnaLineaCadaUno) {
    const Caso casos[] = {
        {{"factor", "12", "1", "2^61-1", "-30"},
         0,
         "12: 2^2 3^1\n1:\n2305843009213693951: 2305843009213693951^1\n-30: 2^1 3^1 5^1\n",
         ""},
        {{"factor", "12", "x", "7"},
         1,
         "12: 2^2 3^1\nError\n7: 7^1\n",
         "quelda-num: no se puede evaluar «x» como número entero"},
        {{"--budget", "0", "factor", "2^200+1", "6"},
         0,
         "1606938044258990275541962092341162602522202993782792835301377: 257^1 1601^1 "
         "3905482332926624836962214988057470410084657676945082561^1 incompleto\n6: 2^1 3^1\n",
         ""},
        {{"isprime", "7", "8", "2^89-1"}, 0, "primo\ncompuesto\nprimo\n", ""},
        {{"phi", "10", "0", "10^20"},
         1,
         "4\nError\n40000000000000000000\n",
         "quelda-num: phi: N debe ser 1 o mayor, no 0"},
    };
    for (const Caso& c : casos) Comprueba(c);
}

// factor without numbers reads them from standard input, one a line (CR LF too), as the
// system's factor does; a blank line gives an empty one, so that answers stay in step.
TEST(QueldaNum, FactorSinNumerosLeeLaEntradaUnoPorLinea) {
    struct Lote {
        std::string entrada, texto;
        int codigo;
        std::string error;
    };
    const Lote lotes[] = {
        {"12\n2^64+1\r\n", "12: 2^2 3^1\n18446744073709551617: 274177^1 67280421310721^1\n", 0, ""},
        {"12\n\n  \n7", "12: 2^2 3^1\n\n\n7: 7^1\n", 0, ""},
        {"abc\n5\n", "Error\n5: 5^1\n", 1,
         "quelda-num: no se puede evaluar «abc» como número entero"},
        {"\xEF\xBB\xBF"
         "6\n",
         "6: 2^1 3^1\n", 0, ""},
        {"", "", 0, ""},
    };
    for (const Lote& l : lotes) Comprueba({{"factor"}, l.codigo, l.texto, l.error}, l.entrada);
}

TEST(QueldaNum, AyudaYVersion) {
    const Caso casos[] = {
        {{"--version"}, 0, "quelda-num (Quelda) " QUELDA_VERSION "\n", ""},
        {{"factor", "x", "--version"}, 0, "quelda-num (Quelda) " QUELDA_VERSION "\n", ""},
        {{"--help=no"}, 2, "", "quelda-num: --help no lleva valor"},
        {{}, 2, "", PrimeraLinea(QueldaNum({"--help"}).texto)},
    };
    for (const Caso& c : casos) Comprueba(c);
    for (const std::vector<std::string>& ayuda :
         {std::vector<std::string>{"--help"}, {"-h"}, {"factor", "12", "--help"}}) {
        const Salida s = QueldaNum(ayuda);
        EXPECT_EQ(s.codigo, 0) << Une(ayuda);
        EXPECT_TRUE(s.texto.starts_with("Uso: quelda-num")) << s.texto;
        EXPECT_NE(s.texto.find("Termina con 0"), std::string::npos) << s.texto;
        EXPECT_EQ(s.errores, "") << Une(ayuda);
    }
}

// Option values are expressions too, read by the same rule as numbers (a decimal comma or
// point, the library's blanks around them) and honoured exactly.
TEST(QueldaNum, LasOpcionesSeLeenComoLosNumerosYSeRespetan) {
    const Caso casos[] = {
        {{"--budget", "1,5", "factor", "12"}, 0, "2^2\n3^1\n", ""},
        {{"--budget", "3/2", "factor", "12"}, 0, "2^2\n3^1\n", ""},
        {{"--budget", " 2\t", "factor", "12"}, 0, "2^2\n3^1\n", ""},
        {{"--precision", "2*2", "decimal", "1/3"}, 0, "0,3333\n", ""},
        {{"--precision", "1", "decimal", "2/3"}, 0, "0,7\n", ""},
        {{"--max", "0,5", "eval", "1/2"}, 0, "1/2\n", ""},
        {{"--max", "1/3", "eval", "1/3"}, 0, "1/3\n", ""},
        {{"--max", "0,5", "eval", "0,6"},
         1,
         "Error\n",
         "quelda-num: Número demasiado grande: El mayor número permitido es 0.5"},
        {{"--max", "10^30", "eval", "10^30+1"},
         1,
         "Error\n",
         "quelda-num: Número demasiado grande: El mayor número permitido es "
         "1000000000000000000000000000000"},
    };
    for (const Caso& c : casos) Comprueba(c);
    // The largest precision the library writes is written whole.
    const Salida largo = QueldaNum({"--precision", "10^6", "decimal", "1/3"});
    EXPECT_EQ(largo.codigo, 0);
    EXPECT_EQ(largo.texto.size(), 1000003u);
    EXPECT_EQ(largo.texto.substr(largo.texto.size() - 3), "33\n");
}

TEST(QueldaNum, LosValoresQueNoSeRespetanSeRechazanConUnMensaje) {
    struct Rechazo {
        std::vector<std::string> argumentos;
        std::string mensaje;
    };
    const Rechazo casos[] = {
        {{"--precision", "2.5", "decimal", "1/3"}, "--precision espera un número entero, no «2.5»"},
        {{"decimal", "1/3", "--precision", "1e20"},
         "--precision espera un número entero, no «1e20»"},
        {{"--precision", "0", "decimal", "1/3"},
         "--precision debe estar entre 1 y 1000000, no «0»"},
        {{"--precision", "1000001", "decimal", "1/3"}, "--precision debe estar entre 1 y 1000000"},
        {{"--precision", "99999999999", "decimal", "1/3"}, "--precision debe estar entre"},
        {{"--budget", "pronto", "factor", "12"}, "--budget espera un número, no «pronto»"},
        {{"--budget", "1e3", "factor", "12"}, "--budget espera un número, no «1e3»"},
        {{"--budget", "\v1", "factor", "12"}, "--budget espera un número, no «\\v1»"},
        {{"--budget", "\f1", "factor", "12"}, "--budget espera un número, no «\\f1»"},
        {{"--max",
          "\xC2\xA0"
          "5",
          "eval", "1"},
         "--max espera un número, no «\xC2\xA0"
         "5»"},
        {{"--max", "5+", "eval", "1"}, "--max espera un número, no «5+»"},
        {{"--budget", "-1", "factor", "12"}, "--budget espera segundos (0 o más), no «-1»"},
        {{"--budget", "-1/2", "factor", "12"}, "--budget espera segundos (0 o más), no «-1/2»"},
        {{"--budget", "   ", "factor", "12"}, "--budget espera un número, no «   »"},
        {{"--frobenius", "factor", "12"}, "opción desconocida: --frobenius"},
        {{"--entero", "factor", "12"}, "--entero solo vale con eval"},
        {{"--precision", "3", "eval", "1/3"}, "--precision solo vale con decimal"},
        {{"--count", "factor", "12"}, "--count solo vale con primes"},
        {{"--entero=1", "eval", "1"}, "--entero no lleva valor"},
        {{"randprime", "2.5"}, "BITS espera un número entero, no «2.5»"},
        {{"base", "1e1", "255"}, "la base espera un número entero"},
        {{"primes", "2^31"}, "LIMITE debe estar entre 0 y 2147483647, no «2^31»"},
        {{"primes", "10^18+1", "--count"}, "LIMITE debe estar entre"},
        {{"factor", "12", "--budget"}, "falta el valor de --budget"},
        {{"frobenius", "12"}, "orden desconocida: frobenius"},
    };
    for (const Rechazo& c : casos) {
        const Salida s = QueldaNum(c.argumentos);
        EXPECT_EQ(s.codigo, 2) << Une(c.argumentos);
        EXPECT_EQ(s.texto, "") << Une(c.argumentos);
        EXPECT_TRUE(PrimeraLinea(s.errores).starts_with("quelda-num: " + c.mensaje)) << s.errores;
    }
    // A command line without a command, or with the wrong number of numbers, gets the usage.
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string>{"--entero"}, {"eval"}, {"mcd", "4"}, {"crt", "1", "2", "3"}}) {
        const Salida s = QueldaNum(argumentos);
        EXPECT_EQ(s.codigo, 2) << Une(argumentos);
        EXPECT_TRUE(s.errores.starts_with("Uso:")) << s.errores;
    }
}

// A computation that fails prints "Error" and says why on standard error.
TEST(QueldaNum, LosFallosDicenPorQue) {
    const Caso casos[] = {
        {{"eval", "1/0"}, 1, "Error\n", "quelda-num: no se puede evaluar «1/0»"},
        {{"eval", "--entero", "2.5"},
         1,
         "Error\n",
         "quelda-num: no se puede evaluar «2.5» como número entero"},
        {{"factor", "  "}, 1, "Error\n", "quelda-num: falta el número: «  » está en blanco"},
        {{"inv", "2", "4"}, 1, "Error\n", "quelda-num: inv: 2 no tiene inverso módulo 4"},
        {{"inv", "2", "0"}, 1, "Error\n", "quelda-num: inv: M debe ser mayor que 0, no 0"},
        {{"powmod", "2", "-1", "4"},
         1,
         "Error\n",
         "quelda-num: powmod: 2 no tiene inverso módulo 4 (el exponente es negativo)"},
        {{"powmod", "2", "3", "-4"},
         1,
         "Error\n",
         "quelda-num: powmod: M debe ser mayor que 0, no -4"},
        {{"mod", "3", "0"}, 1, "Error\n", "quelda-num: mod: M no puede ser 0"},
        {{"phi", "-5"}, 1, "Error\n", "quelda-num: phi: N debe ser 1 o mayor, no -5"},
        {{"--budget", "0", "phi", "2^200+1"},
         1,
         "Error\n",
         "quelda-num: phi: 1606938044258990275541962092341162602522202993782792835301377 no se "
         "acabó de factorizar en el presupuesto de 0 s (--budget)"},
        {{"base", "40", "10"},
         1,
         "Error\n",
         "quelda-num: base: la base debe estar entre 2 y 36, no 40"},
        {{"randprime", "1"}, 1, "Error\n", "quelda-num: randprime: BITS debe estar entre 2 y 4000"},
        {{"crt", "1", "4", "1", "6"},
         1,
         "Error\n",
         "quelda-num: crt: los módulos deben ser positivos y primos entre sí dos a dos"},
    };
    for (const Caso& c : casos) Comprueba(c);
}

// A blank expression has the empty value, as in every box of the windows (which trim every
// kind of white space before they look).
TEST(QueldaNum, UnaExpresionEnBlancoDaElTextoVacio) {
    for (const std::vector<std::string>& argumentos : {std::vector<std::string>{"eval", "   "},
                                                       {"eval", "\t\r\n"},
                                                       {"eval", "\v"},
                                                       {"eval", "--entero", ""},
                                                       {"--max", "5", "eval", " "}})
        Comprueba({argumentos, 0, "\n", ""});
}

// The tool reads integers exactly as the library does: blanks, tabs, CR and LF around them,
// nothing else.
TEST(QueldaNum, ElTextoDeUnEnteroSeLeeComoEnLaBiblioteca) {
    struct Entero {
        std::string n, salida;
        int codigo;
    };
    const Entero casos[] = {
        {" \t12\r\n", "2^2\n3^1\n", 0}, {"\v12", "Error\n", 1},   {"12\f", "Error\n", 1},
        {"1 2", "Error\n", 1},          {"+12", "2^2\n3^1\n", 0},
    };
    for (const Entero& c : casos) {
        const Salida s = QueldaNum({"factor", c.n});
        EXPECT_EQ(s.codigo, c.codigo) << c.n;
        EXPECT_EQ(s.texto, c.salida) << c.n;
    }
    EXPECT_EQ(QueldaNum({"isprime", "\v7"}).texto, "Error\n");
    EXPECT_EQ(QueldaNum({"bits", "255\f"}).texto, "Error\n");
}

// Arguments are UTF-8 text: a byte-order mark in front is dropped, a byte that is not UTF-8
// shows as U+FFFD.
TEST(QueldaNum, LosArgumentosSeLeenComoTextoUtf8) {
    const Caso casos[] = {
        {{"\xEF\xBB\xBF--entero", "eval", "7/2"}, 0, "3\n", ""},
        {{"frob\xFF"}, 2, "", "quelda-num: orden desconocida: frob\xEF\xBF\xBD"},
        {{"eval", "6", "--max",
          "\xEF\xBB\xBF"
          "5"},
         1,
         "Error\n",
         "quelda-num: Número demasiado grande: El mayor número permitido es 5"},
        {{"eval", "10^20", "--max", "0.1"},
         1,
         "Error\n",
         "quelda-num: Número demasiado grande: El mayor número permitido es 0.1"},
        {{"eval", "5", "--max", "+5"}, 0, "5\n", ""},
    };
    for (const Caso& c : casos) Comprueba(c);
}

TEST(QueldaNum, CuentaLosPrimosMasAllaDeLaCriba) {
    struct Cuenta {
        std::string limite, cuenta;
    };
    const Cuenta casos[] = {
        {"0", "0"},
        {"2147483647", "105097565"},
        {"1000000000000000", "29844570422669"},
    };
    for (const Cuenta& c : casos) {
        const Salida s = QueldaNum({"primes", c.limite, "--count"});
        EXPECT_EQ(s.codigo, 0) << c.limite;
        EXPECT_EQ(s.texto, c.cuenta + "\n") << c.limite;
    }
    // Listing them stays within the sieve's range.
    EXPECT_EQ(QueldaNum({"primes", "30"}).texto, "2\n3\n5\n7\n11\n13\n17\n19\n23\n29\n");
    EXPECT_EQ(QueldaNum({"primes", "2147483648"}).codigo, 2);
}

// --progreso tells each stage on standard error, the result last; what failed is told there
// too (here FLINT's sieve without a temporary folder, whose piece our sieve then takes).
TEST(QueldaNum, FactorCuentaSusEtapasYLoQueFallo) {
    const std::string n = "100982101414737967142537991816992333981020323241963121886653";
    const std::string factores =
        "161446975119018501385050237047^1\n625481532498791584670491477099^1\n";
    const Salida s = QueldaNum({"factor", n, "--progreso"});
    EXPECT_EQ(s.codigo, 0);
    EXPECT_EQ(s.texto, factores);
    EXPECT_EQ(s.errores.rfind("división por tentativa (60 cifras)\n", 0), 0u) << s.errores;
    EXPECT_NE(s.errores.find("\nECM (60 cifras): "), std::string::npos) << s.errores;
    EXPECT_NE(s.errores.find("\nálgebra lineal (60 cifras): "), std::string::npos) << s.errores;
    EXPECT_TRUE(s.errores.ends_with("\nresultado: completo\n")) << s.errores;
    EXPECT_EQ(QueldaNum({"factor", n}).errores, "");

    const Salida sinCarpeta = Ejecuta(
        {"env", "TMPDIR=/no/existe", "QUELDA_CRIBA_HIJA_DESDE=55", QUELDA_NUM_PATH, "factor", n});
    EXPECT_EQ(sinCarpeta.texto, factores);
    EXPECT_EQ(sinCarpeta.errores,
              "quelda-num: la criba de FLINT no pudo hacerse: la carpeta temporal «/no/existe» no "
              "existe (TMPDIR)\n");
}

// primecount and primesieve are opened for a count or a listing alone: where they cannot be
// loaded (here /dev/null in their place, in a mount namespace of the test's own) the other
// commands work, and a count or a listing fails saying why.
TEST(QueldaNum, SinPrimecountNiPrimesieveSoloLosPrimosFallan) {
    const std::string tapa = "mount --bind /dev/null " QUELDA_PRIMECOUNT_RUTA
                             " && mount --bind /dev/null " QUELDA_PRIMESIEVE_RUTA;
    if (Ejecuta({"unshare", "-m", "sh", "-c", tapa}).codigo != 0)
        GTEST_SKIP() << "no mount namespace here (it needs root)";
    const auto sin = [&](std::vector<std::string> argumentos) {
        argumentos.insert(argumentos.begin(), {"unshare", "-m", "sh", "-c",
                                               tapa + " && exec \"$0\" \"$@\"", QUELDA_NUM_PATH});
        return Ejecuta(std::move(argumentos));
    };
    const std::pair<std::vector<std::string>, std::string> fallan[] = {
        {{"primes", "100", "--count"}, "quelda-num: falta primecount para los primos: "},
        {{"primes", "100"}, "quelda-num: falta primesieve para los primos: "},
    };
    for (const auto& [argumentos, mensaje] : fallan) {
        const Salida s = sin(argumentos);
        EXPECT_EQ(s.codigo, 1) << argumentos.size();
        EXPECT_EQ(s.texto, "Error\n") << argumentos.size();
        EXPECT_EQ(s.errores.rfind(mensaje, 0), 0u) << s.errores;
    }
    EXPECT_EQ(sin({"factor", "360"}).texto, "2^3\n3^2\n5^1\n");
    EXPECT_EQ(sin({"eval", "2^10"}).texto, "1024\n");
}

// ---- bash completion ----

// What the completion function of `fichero` offers for the words of a command line as bash
// splits it (`linea` is the line as typed, up to the cursor); bash splits words at a colon
// unless `dosPuntos` is false (COMP_WORDBREAKS without it).
std::vector<std::string> Completa(const char* fichero, const char* funcion,
                                  const std::string& linea, std::vector<std::string> palabras,
                                  bool dosPuntos = true) {
    std::vector<std::string> orden = {
        "bash",
        "-c",
        "source \"$1\"; f=$2; COMP_LINE=$3; COMP_POINT=${#COMP_LINE}; "
        "[[ $4 == 1 ]] || COMP_WORDBREAKS=${COMP_WORDBREAKS//:}; shift 4; "
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); \"$f\"; "
        "((${#COMPREPLY[@]})) && printf '%s\\n' \"${COMPREPLY[@]}\"; exit 0",
        "bash",
        std::string(QUELDA_COMPLETADO "/") + fichero,
        funcion,
        linea,
        dosPuntos ? "1" : "0"};
    orden.insert(orden.end(), palabras.begin(), palabras.end());
    const Salida s = Ejecuta(orden);
    EXPECT_EQ(s.codigo, 0) << s.errores;
    EXPECT_EQ(s.errores, "");
    std::vector<std::string> ofrecido;
    std::istringstream lineas(s.texto);
    for (std::string l; std::getline(lineas, l);) ofrecido.push_back(l);
    return ofrecido;
}

std::vector<std::string> CompletaQueldaNum(std::vector<std::string> palabras) {
    palabras.insert(palabras.begin(), "quelda-num");
    return Completa("quelda-num", "_quelda_num", Une(palabras), palabras);
}

TEST(Completado, QueldaNumOfreceLasOrdenesYLasOpcionesDeCadaOrden) {
    using Lista = std::vector<std::string>;
    const Lista ordenes = {"eval",   "decimal", "isprime", "nextprime", "randprime",
                           "bits",   "factor",  "phi",     "mcd",       "inv",
                           "powmod", "mod",     "base",    "crt",       "primes"};
    const struct {
        Lista palabras, ofrecido;
    } casos[] = {
        {{""}, ordenes},
        {{"fa"}, {"factor"}},
        {{"p"}, {"phi", "powmod", "primes"}},
        {{"--budget", "3", "is"}, {"isprime"}},
        {{"--max", "=", "5", "fa"}, {"factor"}},
        {{"--"},
         {"--max", "--budget", "--help", "--version", "--entero", "--precision", "--count"}},
        {{"eval", "--"}, {"--max", "--budget", "--help", "--version", "--entero"}},
        {{"decimal", "1/3", "--p"}, {"--precision"}},
        {{"--budget", "3", "primes", "10", "--c"}, {"--count"}},
        {{"factor", "--c"}, {}},
        {{"factor", ""}, {}},
        {{"--max", ""}, {}},
        {{"factor", "--", "--"}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CompletaQueldaNum(c.palabras), c.ofrecido) << Une(c.palabras);
    // Whatever it offers, the tool knows.
    for (const std::string& o : CompletaQueldaNum({""}))
        EXPECT_EQ(QueldaNum({o}).errores.find("orden desconocida"), std::string::npos) << o;
    for (const std::string& o : CompletaQueldaNum({"--"}))
        EXPECT_EQ(QueldaNum({o, "1"}).errores.find("opción desconocida"), std::string::npos) << o;
}

// quelda's -i:LANGUAGE offers the sections of the language file beside the program (here a
// stand-in installation), whether bash splits the word at its colon or not.
TEST(Completado, QueldaOfreceLosIdiomasDelFicheroDeIdiomas) {
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("share/quelda")));
    const QString programa = raiz.filePath(QStringLiteral("bin/quelda"));
    QFile p(programa), idiomas(raiz.filePath(QStringLiteral("share/quelda/Quelda.txt")));
    ASSERT_TRUE(p.open(QIODevice::WriteOnly) && idiomas.open(QIODevice::WriteOnly));
    p.write("#!/bin/sh\n");
    p.close();
    ::chmod(QFile::encodeName(programa).constData(), 0755);
    idiomas.write(
        "\xEF\xBB\xBF[English]\r\nAcerca de Quelda=About Quelda\r\n; [comentario]\r\n"
        "  [ Catal\xC3\xA0 ]  \r\nQuelda=Quelda\r\n");
    idiomas.close();
    const std::string q = programa.toStdString();
    const struct {
        std::string linea;
        std::vector<std::string> palabras, ofrecido;
        bool dosPuntos = true;
    } casos[] = {
        {q + " -", {q, "-"}, {"--textos", "-i:English", "-i:Català"}},
        {q + " -i:C", {q, "-i", ":", "C"}, {"Català"}},
        {q + " -i:", {q, "-i", ":"}, {"English", "Català"}},
        {q + " -i:", {q, "-i:"}, {"-i:English", "-i:Català"}, false},
        {q + " -i:X", {q, "-i", ":", "X"}, {}},
        {q + " --t", {q, "--t"}, {"--textos"}},
        {q + " ", {q, ""}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Completa("quelda", "_quelda", c.linea, c.palabras, c.dosPuntos), c.ofrecido)
            << c.linea;
}

}  // namespace
