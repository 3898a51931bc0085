#include "spreadsheet/FormCalc.h"
#include "spreadsheet/FormZoom.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres(
        [] { return new FormCalc; },
        {{"FlexCalc", "Hoja de cálculo"}, {"txtPrecisión", "Precisión"}, {"wbIntro", "Ayuda"}});
}
