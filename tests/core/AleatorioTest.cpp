/*
 * Checks the random generator and its shared state: fixing a seed makes the sequence repeatable
 * and keeps Randomize from changing it. The fixture releases the seed after each test, so that a
 * fixed sequence does not carry over into the next. Rnd gives a float in [0, 1), and EnteroAzar
 * gives integers from a start upwards.
 */
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/Aleatorio.h"

namespace {

class Aleatorio : public testing::Test {
protected:
    void TearDown() override { LiberaSemillaAleatoria(); }
    static std::vector<float> Serie(int n) {
        std::vector<float> v;
        for (int i = 0; i < n; ++i) v.push_back(Rnd());
        return v;
    }
};

TEST_F(Aleatorio, SemillaFijaRepiteYRandomizeNoLaRompe) {
    FijaSemillaAleatoria(1234);
    const std::vector<float> primera = Serie(50);
    FijaSemillaAleatoria(1234);
    Randomize();
    EXPECT_EQ(Serie(50), primera);
    FijaSemillaAleatoria(4321);
    EXPECT_NE(Serie(50), primera);
}

TEST_F(Aleatorio, VeinticuatroBitsEnCeroUno) {
    FijaSemillaAleatoria(7);
    float menor = 1, mayor = 0;
    for (const float x : Serie(200000)) {
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        // 16777216 is 2^24. Multiplying by a power of two is exact in float, so a whole result
        // proves a multiple of 2^-24.
        const float escalado = x * 16777216.0f;
        ASSERT_EQ(escalado, std::floor(escalado)) << x;
        menor = std::min(menor, x);
        mayor = std::max(mayor, x);
    }
    EXPECT_LT(menor, 0.001f);
    EXPECT_GT(mayor, 0.999f);
}

TEST_F(Aleatorio, EnteroAzarCubreSuRango) {
    FijaSemillaAleatoria(99);
    std::set<int64_t> vistos;
    for (int i = 0; i < 10000; ++i) {
        EXPECT_EQ(EnteroAzar(1, 1), 1);
        // The first argument is how many values there are and the second the lowest: 6 and 1 give
        // 1 to 6.
        const int64_t dado = EnteroAzar(6, 1);
        ASSERT_GE(dado, 1);
        ASSERT_LE(dado, 6);
        vistos.insert(dado);
        const int64_t negativo = EnteroAzar(3, -5);  // -5, -4 or -3
        ASSERT_GE(negativo, -5);
        ASSERT_LE(negativo, -3);
    }
    EXPECT_EQ(vistos.size(), 6u);
}

TEST_F(Aleatorio, RandomizeSinSemillaCambiaLaSerie) {
    Randomize();
    const std::vector<float> una = Serie(20);
    Randomize();
    EXPECT_NE(Serie(20), una);
}

}  // namespace
