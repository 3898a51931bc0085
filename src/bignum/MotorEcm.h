#pragma once
// Inside the library only: GMP-ECM's curves run on several threads at once.
#include <functional>

#include "bignum/Enteros.h"

// Runs the curves of the usual schedule (B1 from 2,000 up to 11,000,000) on n, from curve
// number `curvas` on, over `hilos` threads, until one finds a factor (true, in `factor`), the
// schedule ends, or `seguir` (asked only on the calling thread, every few milliseconds)
// answers false; a curve under way is then abandoned. `curvas` ends as the number of curves
// of the schedule that have been run on n.
// `avance`, when given, hears on the calling thread how many curves of the schedule are done,
// whenever that changes.
bool EcmEnHilos(const Z& n, int& curvas, int hilos, const std::function<bool()>& seguir, Z& factor,
                const std::function<void(int)>& avance = {});

// Where the schedule stands after `hechas` curves: the bound B1 of the level under way and
// how many of that level's `curvas` are done (the last level, all done, past its end).
struct PuestoEcm {
    double b1 = 0;
    int curva = 0, curvas = 0;
};
PuestoEcm PuestoDeCurvas(int hechas);
