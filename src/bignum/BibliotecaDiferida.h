#pragma once
// Inside the library only: a shared library opened when first needed rather than linked.
// Linked, its start-up (its static objects, the binding of its symbols) would cost every start
// of the programs, most of which never use it.
#include <string>

class BibliotecaDiferida {
public:
    // Opens the library by its soname, for good (it is never closed).
    explicit BibliotecaDiferida(const char* soname);
    BibliotecaDiferida(const BibliotecaDiferida&) = delete;
    BibliotecaDiferida& operator=(const BibliotecaDiferida&) = delete;

    // The function `nombre`, declared as F in the library's header; nullptr when the library
    // or the function is missing (Error() then says why).
    template <class F>
    F* Funcion(const char* nombre) {
        return reinterpret_cast<F*>(Simbolo(nombre));
    }
    // The loader's message for the first thing missing; empty while nothing is.
    const std::string& Error() const { return error_; }

private:
    void* Simbolo(const char* nombre);

    std::string soname_;
    void* biblioteca_ = nullptr;
    std::string error_;
};

// The function `funcion` of the library's header, looked up by its own name.
#define FUNCION_DIFERIDA(biblioteca, funcion) (biblioteca).Funcion<decltype(funcion)>(#funcion)
