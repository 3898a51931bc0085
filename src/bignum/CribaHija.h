#pragma once
// Inside the library only: FLINT's quadratic sieve in a child process. FLINT's sieve writes
// its relations into the current folder, reseeds rand() and cannot be interrupted; a child
// in a private temporary folder can be killed and its folder removed.
#include <functional>
#include <string>
#include <vector>

#include "bignum/Enteros.h"

// What became of a sieve in the child: the factors it found, or none, and then why (empty
// when it was stopped: no failure).
struct ResultadoCribaHija {
    std::vector<Z> factores;
    std::string fallo;
};

// Runs the sieve on n with that many threads in a child (the program `programa`, normally
// quelda-num) until it ends or `seguir` answers false. Nothing when the child could not run,
// failed or was stopped; its folder is gone either way.
ResultadoCribaHija CribaEnHija(const std::string& programa, const Z& n, int hilos,
                               const std::function<bool()>& seguir);

// The child side: `quelda-num __criba N HILOS PADRE`. Returns the exit code.
int EjecutaCribaHija(int argc, char** argv);

// Removes the sieve folders in `carpeta` left by processes that no longer exist (a parent
// killed outright leaves its child's folder behind).
void LimpiaCarpetasHuerfanas(const std::string& carpeta);
