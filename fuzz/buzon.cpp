/*
 * Hands each libFuzzer input to FuzzBuzon and returns its result.
 */
#include "fuzz/objetivos/Objetivos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
    return FuzzBuzon(datos, n);
}
