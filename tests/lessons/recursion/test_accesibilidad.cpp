#include "lessons/recursion/FormRecursion2.h"
#include "lessons/recursion/FormRecursion3.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormRecursion2; });
    CompruebaNombres([] { return new FormRecursion3; });
}
