#include "lessons/primes/FactorizaIngenuo.h"

std::shared_ptr<ColFactores> FactorizaIngenuo(Moneda n, const std::atomic<bool>& parar) {
    auto factores = std::make_shared<ColFactores>();
    // Whole numbers only reach here, so the integer part is the number itself and the
    // remainders are those of the fixed-point values.
    int64_t resto = n.ParteEntera();
    int64_t d = 2;
    while (resto > 1 && !parar.load(std::memory_order_relaxed)) {
        if (resto % d != 0) {
            d = d == 2 ? 3 : d + 2;
        } else {
            factores->Add(Moneda::DesdeEntero(d), 1);
            resto /= d;
        }
    }
    return factores;
}
