#include <gtest/gtest.h>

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

}  // namespace
