#include "shell/FormPrincipal.h"
#include "shell/formAcercaDe.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormPrincipal(50); });
    CompruebaNombres([] { return new formAcercaDe(nullptr); });
}
