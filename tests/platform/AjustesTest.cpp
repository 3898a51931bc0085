#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "platform/Ajustes.h"

namespace {

TEST(Ajustes, GuardadoSeLeeYAusenteDaElDefecto) {
    GuardaAjuste("Aritmética", "Precisión", "cincuenta dígitos");
    EXPECT_EQ(LeeAjuste("Aritmética", "Precisión"), "cincuenta dígitos");
    EXPECT_EQ(LeeAjuste("Aritmética", "Ausente", "nada"), "nada");
    EXPECT_EQ(LeeAjuste("Otra", "Precisión"), "");
    GuardaAjuste("Aritmética", "Precisión", "diez");
    EXPECT_EQ(LeeAjuste("Aritmética", "Precisión", "nada"), "diez");
}

// Quelda.conf edited by hand, as the README tells a person to: lists with ";" or "," and an
// address with commas come back exactly as written; what the program wrote itself (quoted,
// with escapes or accents) still reads as it was written.
TEST(Ajustes, FicheroEditadoAMano) {
    GuardaAjuste("Programa", "Carpeta", "C:\\Quelda, curso 2026;grupo A");
    GuardaAjuste("Aritmética", "Precisión", "50");
    const QString fichero =
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).fileName();
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(
        "\n[Programa]\nCalculadora = kcalc;gnome-calculator\n"
        "[Enlaces]\nDepartamento=https://ejemplo.org/mapa?lat=40,4&lon=-3,7\nwendo=a,b , c\n");
    f.close();
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* valor;
    };
    for (const Caso& c :
         {Caso{"Programa", "Calculadora", "kcalc;gnome-calculator"},
          Caso{"Enlaces", "Departamento", "https://ejemplo.org/mapa?lat=40,4&lon=-3,7"},
          Caso{"Enlaces", "wendo", "a,b , c"},
          Caso{"Programa", "Carpeta", "C:\\Quelda, curso 2026;grupo A"},
          Caso{"Aritmética", "Precisión", "50"}})
        EXPECT_EQ(LeeAjuste(c.seccion, c.clave, "defecto"), QString::fromUtf8(c.valor)) << c.clave;
    EXPECT_EQ(LeeAjuste("Programa", "Ausente", "defecto"), "defecto");
}

}  // namespace
