// The terminal tool as a user runs it: exit codes, what it prints, and its reading of options.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern "C" char** environ;

namespace {

struct Salida {
    int codigo = -1;
    std::string texto, errores;
};

std::string LeeTodo(int fd) {
    std::string texto;
    char bloque[4096];
    for (ssize_t n; (n = read(fd, bloque, sizeof bloque)) > 0;) texto.append(bloque, size_t(n));
    close(fd);
    return texto;
}

// Runs a program (found on the PATH) with these arguments; standard error goes to a file so
// that neither pipe can fill while the other is read.
Salida Ejecuta(std::vector<std::string> orden) {
    std::vector<char*> argv;
    for (std::string& a : orden) argv.push_back(a.data());
    argv.push_back(nullptr);
    int tubo[2];
    EXPECT_EQ(pipe(tubo), 0);
    FILE* errores = std::tmpfile();
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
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
    return s;
}

Salida QueldaNum(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), QUELDA_NUM_PATH);
    return Ejecuta(std::move(argumentos));
}

TEST(QueldaNum, LasOpcionesValenAntesYDespuesDeLaOrden) {
    const std::string factores = "2^3\n3^2\n5^1\n";
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string>{"--budget", "2", "factor", "360"},
          {"factor", "360", "--budget", "2.5"},
          {"factor", "--budget", "2", "360"}}) {
        const Salida s = QueldaNum(argumentos);
        EXPECT_EQ(s.codigo, 0) << argumentos.front() << s.errores;
        EXPECT_EQ(s.texto, factores) << argumentos.front();
    }
    const Salida decimal = QueldaNum({"--precision", "3", "decimal", "1/3"});
    EXPECT_EQ(decimal.codigo, 0);
    EXPECT_EQ(decimal.texto, "0,333\n");
}

TEST(QueldaNum, LosValoresMalFormadosSeRechazanConUnMensaje) {
    struct Caso {
        std::vector<std::string> argumentos;
        std::string mensaje;
    };
    const Caso casos[] = {
        {{"--precision", "2.5", "decimal", "1/3"}, "--precision espera un número entero"},
        {{"decimal", "1/3", "--precision", "1e20"}, "--precision espera un número entero"},
        {{"--precision", "99999999999", "decimal", "1/3"}, "--precision debe estar entre"},
        {{"--budget", "pronto", "factor", "12"}, "--budget espera un número"},
        {{"--budget", "-1", "factor", "12"}, "--budget espera segundos"},
        {{"randprime", "2.5"}, "BITS espera un número entero"},
        {{"base", "1e1", "255"}, "la base espera un número entero"},
        {{"primes", "1000000000000000001", "--count"}, "LIMITE debe estar entre"},
        {{"factor", "12", "--budget"}, "falta el valor de --budget"},
        {{"frobenius", "12"}, "orden desconocida"},
        {{"--entero"}, "Uso:"},
    };
    for (const Caso& c : casos) {
        const Salida s = QueldaNum(c.argumentos);
        EXPECT_EQ(s.codigo, 2) << c.argumentos.front();
        EXPECT_EQ(s.texto, "") << c.argumentos.front();
        EXPECT_NE(s.errores.find(c.mensaje), std::string::npos) << s.errores;
    }
}

// The tool reads integers exactly as the library does: blanks, tabs, CR and LF around them,
// nothing else.
TEST(QueldaNum, ElTextoDeUnEnteroSeLeeComoEnLaBiblioteca) {
    struct Caso {
        std::string n, salida;
        int codigo;
    };
    const Caso casos[] = {
        {" \t12\r\n", "2^2\n3^1\n", 0}, {"\v12", "Error\n", 1},   {"12\f", "Error\n", 1},
        {"1 2", "Error\n", 1},          {"+12", "2^2\n3^1\n", 0},
    };
    for (const Caso& c : casos) {
        const Salida s = QueldaNum({"factor", c.n});
        EXPECT_EQ(s.codigo, c.codigo) << c.n;
        EXPECT_EQ(s.texto, c.salida) << c.n;
    }
    EXPECT_EQ(QueldaNum({"isprime", "\v7"}).texto, "Error\n");
    EXPECT_EQ(QueldaNum({"bits", "255\f"}).texto, "Error\n");
}

// Arguments are UTF-8 text: a byte-order mark in front is dropped, a byte that is not UTF-8
// shows as U+FFFD, and numbers may have white space of any script around them.
TEST(QueldaNum, LosArgumentosSeLeenComoTextoUtf8) {
    struct Caso {
        std::vector<std::string> argumentos;
        int codigo;
        std::string texto, errores;
    };
    const Caso casos[] = {
        {{"\xEF\xBB\xBF--entero", "eval", "7/2"}, 0, "3\n", ""},
        {{"frob\xFF"}, 2, "", "quelda-num: orden desconocida: frob\xEF\xBF\xBD\n"},
        {{"eval", "6", "--max",
          "\xC2\xA0"
          "5\xE3\x80\x80"},
         1,
         "Error\n",
         "Número demasiado grande: El mayor número permitido es 5\n"},
        {{"eval", "10^20", "--max", "0.1"},
         1,
         "Error\n",
         "Número demasiado grande: El mayor número permitido es 0.1\n"},
        {{"eval", "5", "--max", "+5"}, 0, "5\n", ""},
        {{"--budget", "-1e20", "eval", "1"},
         2,
         "",
         "quelda-num: --budget espera segundos, no «-1e+20»\n"},
        {{"--max", "+-5", "eval", "1"}, 2, "", "quelda-num: --max espera un número, no «+-5»\n"},
    };
    for (const Caso& c : casos) {
        const Salida s = QueldaNum(c.argumentos);
        EXPECT_EQ(s.codigo, c.codigo) << c.argumentos.front();
        EXPECT_EQ(s.texto, c.texto) << c.argumentos.front();
        EXPECT_EQ(s.errores.substr(0, s.errores.find("Uso:")), c.errores) << c.argumentos.front();
    }
}

TEST(QueldaNum, CuentaLosPrimosMasAllaDeLaCriba) {
    struct Caso {
        std::string limite, cuenta;
    };
    const Caso casos[] = {
        {"0", "0"},
        {"2147483647", "105097565"},
        {"1000000000000000", "29844570422669"},
    };
    for (const Caso& c : casos) {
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
}  // namespace
