#include "lessons/fibonacci/FormFibonacci.h"
#include "lessons/fibonacci/FormRecursion1.h"
#include "support/ArbolAccesible.h"

TEST(Accesibilidad, CadaControlTieneNombre) {
    CompruebaNombres([] { return new FormFibonacci; }, {{"FlexValores", "Tabla de valores"},
                                                        {"txtCoeficiente", "α ="},
                                                        {"BtnExp", "Calcular la exponencial"}});
    CompruebaNombres(
        [] { return new FormRecursion1; },
        {{"TxtN", "n ="}, {"BtnFibR", "Calcular FibR"}, {"lblZoomX", "Zoom del eje X"}});
}
