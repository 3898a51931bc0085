#include "lessons/crt/FormTCR.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormTCR; }, {{"FlexTCR", "Sistema de congruencias"},
                                                  {"txtNumEcuaciones", "Nº de ecuaciones ="},
                                                  {"cmdSol1", "Comprobar"},
                                                  {"txtSol1", "n ="}});
}
