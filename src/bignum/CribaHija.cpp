// The child side of the quadratic sieve: `quelda-num __criba N HILOS`, started by the
// factorization engine inside a private temporary folder. It prints the factors FLINT finds,
// one per line, and nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <flint/qsieve.h>

#include "bignum/Enteros.h"
#include "bignum/Factorizacion.h"

namespace {

constexpr int kHilosMaximos = 256;

bool LeeHilos(const char* texto, int& hilos) {
    const char* fin = texto + std::strlen(texto);
    const auto [resto, error] = std::from_chars(texto, fin, hilos);
    return error == std::errc() && resto == fin && hilos >= 1 && hilos <= kHilosMaximos;
}

bool EscribeTodo(int fd, const std::string& texto) {
    size_t escrito = 0;
    while (escrito < texto.size()) {
        const ssize_t n = write(fd, texto.data() + escrito, texto.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        escrito += size_t(n);
    }
    return true;
}

// Whatever FLINT might print must not reach the parent: standard output goes to /dev/null
// while the sieve runs and the factors are written through a copy of the original.
int ApartaSalida() {
    const int salida = dup(STDOUT_FILENO);
    const int nulo = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (salida < 0 || nulo < 0 || dup2(nulo, STDOUT_FILENO) < 0) return -1;
    close(nulo);
    return salida;
}

}  // namespace

int EjecutaCribaHija(int argc, char** argv) {
    Z n;
    int hilos = 1;
    if (argc != 4 || !LeeEntero(argv[2], n) || fmpz_cmp_ui(n, 1) <= 0 || !LeeHilos(argv[3], hilos))
        return 2;
    const int salida = ApartaSalida();
    if (salida < 0) return 1;
    flint_set_num_threads(hilos);
    fmpz_factor_t factores;
    fmpz_factor_init(factores);
    qsieve_factor(factores, n);
    std::string texto;
    for (slong i = 0; i < factores->num; ++i) texto += Z(factores->p + i).str() + "\n";
    fmpz_factor_clear(factores);
    const bool bien = EscribeTodo(salida, texto);
    close(salida);
    return bien ? 0 : 1;
}
