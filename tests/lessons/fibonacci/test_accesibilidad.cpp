#include "lessons/fibonacci/FormFibonacci.h"
#include "lessons/fibonacci/FormRecursion1.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormFibonacci; });
    CompruebaNombres([] { return new FormRecursion1; });
}
