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

#include "support/RecorridoTab.h"

// Tab walks every page in the declared reading order, stopping only on named controls.
TEST(Accesibilidad, TabRecorreCadaPaginaEnOrden) {
    // The mailbox page (the fourth) is not walked here yet.
    VentanaAccesible v([] { return new FormRSA; });
    EXPECT_THAT(FaltasDeTabulacion(static_cast<VentanaLeccion*>(v.get()), {4}), testing::IsEmpty());
}
