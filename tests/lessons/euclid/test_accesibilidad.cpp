#include "lessons/euclid/FormEuclides.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormEuclides; });
}
