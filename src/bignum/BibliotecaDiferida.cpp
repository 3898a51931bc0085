/*
 * Loads a shared library at run time and finds its functions by name; after a failed load every
 * lookup gives null.
 */
#include "bignum/BibliotecaDiferida.h"

#include <dlfcn.h>

namespace {

std::string ErrorDelCargador(const std::string& porDefecto) {
    // dlerror() clears the message it returns, so it is called once and the result kept.
    const char* error = dlerror();
    return error ? error : porDefecto;
}

}  // namespace

BibliotecaDiferida::BibliotecaDiferida(const char* soname)
    : soname_(soname), biblioteca_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (!biblioteca_) error_ = ErrorDelCargador(soname_);
}

void* BibliotecaDiferida::Simbolo(const char* nombre) {
    if (!biblioteca_) return nullptr;
    void* simbolo = dlsym(biblioteca_, nombre);
    if (!simbolo && error_.empty()) error_ = ErrorDelCargador(soname_ + ": " + nombre);
    return simbolo;
}
