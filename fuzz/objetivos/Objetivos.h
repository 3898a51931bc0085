#pragma once
#include <cstddef>
#include <cstdint>

// The bodies of the fuzz targets. Each one is compiled both into its libFuzzer program and into
// the replay test, so a kept input runs through exactly the code that found it. Each returns 0.

// One expression through EvaluaExpresion (with its "mod" rewriting) or straight through ZEval /
// QEval. The first byte picks the path; the rest is the expression in Windows-1252.
int FuzzExpresion(const uint8_t* datos, size_t n);
// The bytes as an INI file: a few reads, then a write and the read that must give it back.
int FuzzIni(const uint8_t* datos, size_t n);
// A mailbox built from the bytes (see FuzzBuzon.cpp for the layout), scanned and read.
int FuzzBuzon(const uint8_t* datos, size_t n);
// The bytes as an AVI file.
int FuzzAvi(const uint8_t* datos, size_t n);
