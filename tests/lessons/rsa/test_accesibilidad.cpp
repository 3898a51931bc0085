/*
 * Passes CompruebaNombres a factory for each of the two RSA windows, with four pairs of control
 * name and expected text for FormRSA.
 */
#include "lessons/rsa/FormClaveRSA.h"
#include "lessons/rsa/FormRSA.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormRSA; }, {{"FlexMensajes", "Lista de mensajes"},
                                                  {"FlexTextoCodificado", "Mensaje codificado"},
                                                  {"txtQ(1)", "q(1)="},
                                                  {"txtAsunto", "Asunto"}});
    CompruebaNombres([] { return new FormClaveRSA; });
}
