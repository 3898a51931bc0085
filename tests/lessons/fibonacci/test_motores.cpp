// The engines of both Fibonacci windows, without a window.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "bignum/BigNum.h"
#include "lessons/fibonacci/ContadorFibR.h"
#include "lessons/fibonacci/SerieFibonacci.h"

namespace {

// F(46) = 1836311903 is the last one below 2^31; F(47) = 2971215073 would no longer fit in 32
// bits. Index n holds F(n).
TEST(SerieFibonacci, LlegaAF46SinDesbordar) {
    const std::vector<Moneda> fib = CalculaFibonacci(46);
    EXPECT_EQ(fib[1], Moneda(1));
    EXPECT_EQ(fib[2], Moneda(1));
    EXPECT_EQ(fib[20], Moneda(6765));
    EXPECT_EQ(fib[46], Moneda::DesdeEntero(1836311903));
}

// Zero doubles as the answer for a result that doesn't fit or isn't a number, so it can't be told
// from a true zero by the value alone.
TEST(SerieFibonacci, ExponencialFueraDe32BitsNoTieneValor) {
    struct Caso {
        double a, b, t;
        int32_t esperado;
    } casos[] = {
        {1, 0.5, 1, 2},            // e^0,5 = 1,65
        {1, 0.5, 42, 1318815734},  // e^21, the last below 2^31
        {1, 0.5, 43, 0},           // e^21,5 > 2^31
        {0, 1000, 1, 0},           // 0 · ∞
        {-1, 0.5, 2, -3},          // negative values round away from zero
        {0.44721, 0.48121, 20, 6765},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValorExponencial(c.a, c.b, c.t), c.esperado) << c.a << " " << c.b << " " << c.t;
}

// The evaluator's text may be a fraction, an integer or an error. What isn't a number gives an
// empty result, so it has to be tested before it is dereferenced.
TEST(SerieFibonacci, ResultadosDelEvaluadorEnDecimales) {
    InitBigNum(100);
    EXPECT_DOUBLE_EQ(*DecimalDeResultado(QStringLiteral("1/2")), 0.5);
    EXPECT_DOUBLE_EQ(*DecimalDeResultado(QStringLiteral("44721/100000")), 0.44721);
    EXPECT_DOUBLE_EQ(*DecimalDeResultado(QStringLiteral("-3")), -3);
    EXPECT_FALSE(DecimalDeResultado(QStringLiteral("Error")));
    EXPECT_FALSE(DecimalDeResultado(QString()));
}

// Plain recursion, kept apart from the engines so that it can judge them. Its cost grows as F(n)
// itself, which is fine for the small n used here.
int32_t F(int n) {
    return n <= 2 ? 1 : F(n - 1) + F(n - 2);
}

TEST(ContadorFibR, CuentaFDeNMenosXMasUno) {
    for (int n : {1, 2, 5, 20}) {
        const std::atomic<bool> detener{false};
        ContadorFibR contador(n, detener);
        EXPECT_EQ(contador.Ejecuta(), F(n));
        // The counts F(n), F(n − 1), … F(1) add up to F(n + 2) − 1: for n = 5, 13 − 1 = 12.
        EXPECT_EQ(contador.Llamadas(), F(n + 2) - 1) << n;
        for (int x = 1; x <= n; ++x) EXPECT_EQ(contador.FibC()[x], F(n - x + 1)) << n << " " << x;
    }
}

TEST(ContadorFibR, CincoHaceDoceLlamadas) {
    const std::atomic<bool> detener{false};
    ContadorFibR contador(5, detener);
    contador.Ejecuta();
    // Index 0 is a filler that stays at 0, so the count for x sits at index x.
    EXPECT_EQ(contador.FibC(), (std::vector<int32_t>{0, 5, 3, 2, 1, 1}));
    EXPECT_EQ(contador.Llamadas(), 12);
}

TEST(ContadorFibR, ParadoDejaDeContarAlMomento) {
    std::atomic<bool> detener{false};
    int cesiones = 0;
    std::vector<int64_t> vistas;
    // Called once every LlamadasPorCesion calls, on the counter itself. The third time it raises
    // the flag the counter watches, well before the F(32) − 1 = 2178308 calls of a full run.
    ContadorFibR contador(30, detener, [&](const ContadorFibR& c) {
        vistas.push_back(c.Llamadas());
        if (++cesiones == 3) detener = true;
    });
    contador.Ejecuta();
    // Nothing is counted after the stop: the calls end where the third cession left them.
    EXPECT_EQ(contador.Llamadas(), 3 * ContadorFibR::LlamadasPorCesion);
    // Each cession sees the counts of its own moment.
    constexpr int64_t k = ContadorFibR::LlamadasPorCesion;
    EXPECT_EQ(vistas, (std::vector<int64_t>{k, 2 * k, 3 * k}));
    // The deepest count was complete from the first descent, while the count for x = 1 was still
    // growing when the run stopped.
    EXPECT_EQ(contador.FibC()[30], 1);
    EXPECT_LT(contador.FibC()[1], F(30));
}

}  // namespace
