/*
 * Exercises Moneda, a fixed-point amount held as an int64_t count of ten-thousandths, so 2.5 is
 * raw 25000. Three tables feed parameterized tests for operations that must overflow, for
 * conversion from double and for products and quotients; plain tests cover the range limits,
 * compound assignment and text. Results that need rounding go to the nearest raw unit, with halves
 * to the even one, and those outside the int64_t range must throw ErrorDesbordamiento.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "core/ErrorDesbordamiento.h"
#include "core/Moneda.h"

namespace {

const Moneda kUnidad = Moneda::DesdeBruto(1);  // one ten-thousandth

struct CasoDesborde {
    const char* nombre;
    // Deferred as a callable so that the throwing expression runs inside EXPECT_THROW and not
    // while the table is being built.
    std::function<Moneda()> operacion;
};

class MonedaDesborda : public testing::TestWithParam<CasoDesborde> {};

TEST_P(MonedaDesborda, LanzaErrorDesbordamiento) {
    EXPECT_THROW(GetParam().operacion(), ErrorDesbordamiento);
}

// The cases sit at or past the edges of the raw range. 922337203685478 scaled by 10000 is
// 9223372036854780000, just above the int64_t maximum of 9223372036854775807. Dividing by raw
// 5000, which is 0.5, doubles the maximum. A zero divisor, NaN and infinity are reported with the
// same exception as a result that is too large. The minimum has no opposite, because its magnitude
// is one raw unit more than the maximum.
INSTANTIATE_TEST_SUITE_P(
    Casos, MonedaDesborda,
    testing::Values(
        CasoDesborde{"MaximoMasUnaUnidad", [] { return Moneda::Maximo() + kUnidad; }},
        CasoDesborde{"MinimoMenosUnaUnidad", [] { return Moneda::Minimo() - kUnidad; }},
        CasoDesborde{"ProductoGrande", [] { return Moneda::Maximo() * Moneda(2); }},
        CasoDesborde{"ProductoDeEnteros",
                     [] { return Moneda::DesdeEntero(40000000) * Moneda::DesdeEntero(40000000); }},
        CasoDesborde{"CocientePorDecimal",
                     [] { return Moneda::Maximo() / Moneda::DesdeBruto(5000); }},
        CasoDesborde{"DivisionPorCero", [] { return Moneda(1) / Moneda(); }},
        CasoDesborde{"CeroEntreCero", [] { return Moneda() / Moneda(); }},
        CasoDesborde{"EnteroSobreElMaximo", [] { return Moneda::DesdeEntero(922337203685478); }},
        CasoDesborde{"EnteroBajoElMinimo", [] { return Moneda::DesdeEntero(-922337203685478); }},
        CasoDesborde{"EnteroEnorme",
                     [] { return Moneda::DesdeEntero(std::numeric_limits<int64_t>::max()); }},
        CasoDesborde{"Double1e20", [] { return Moneda::DesdeDouble(1e20); }},
        CasoDesborde{"DoubleJustoFuera", [] { return Moneda::DesdeDouble(922337203685478.0); }},
        CasoDesborde{"DoubleNaN", [] { return Moneda::DesdeDouble(std::nan("")); }},
        CasoDesborde{"DoubleInfinito",
                     [] { return Moneda::DesdeDouble(-std::numeric_limits<double>::infinity()); }},
        CasoDesborde{"OpuestoDelMinimo", [] { return -Moneda::Minimo(); }},
        CasoDesborde{"AbsDelMinimo", [] { return Moneda::Minimo().Abs(); }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Moneda, LimitesDelRango) {
    EXPECT_EQ(Moneda::Maximo().Bruto(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Moneda::Minimo().Bruto(), std::numeric_limits<int64_t>::min());
    // The largest whole amount that fits leaves raw 5807 unused below the maximum, so the next
    // integer up already overflows.
    EXPECT_EQ(Moneda::DesdeEntero(922337203685477).Bruto(), 9223372036854770000);
    EXPECT_EQ(Moneda::DesdeEntero(-922337203685477).Bruto(), -9223372036854770000);
    EXPECT_EQ((Moneda::Maximo() - kUnidad) + kUnidad, Moneda::Maximo());
    // Exact where a double would not be.
    EXPECT_EQ(Moneda::Maximo() * Moneda(1), Moneda::Maximo());
    // Scaling the dividend by 10000 before dividing goes far beyond 64 bits, yet the quotient fits
    // and must come out exact.
    EXPECT_EQ(Moneda::Maximo() / Moneda(1), Moneda::Maximo());
    // In raw terms this is -2^63 divided by -2, which is 2^62, so the minimum is usable as a
    // dividend even though it cannot be negated.
    EXPECT_EQ(Moneda::Minimo() / Moneda(-2), Moneda::DesdeBruto(4611686018427387904));
}

struct CasoDouble {
    double valor;
    int64_t bruto;
};

class MonedaDesdeDouble : public testing::TestWithParam<CasoDouble> {};

TEST_P(MonedaDesdeDouble, RedondeaAlParEnLaCuartaCifra) {
    EXPECT_EQ(Moneda::DesdeDouble(GetParam().valor).Bruto(), GetParam().bruto) << GetParam().valor;
}

INSTANTIATE_TEST_SUITE_P(Casos, MonedaDesdeDouble,
                         testing::Values(CasoDouble{0.00005, 0}, CasoDouble{0.00015, 2},
                                         CasoDouble{0.00025, 2}, CasoDouble{-0.00015, -2},
                                         CasoDouble{-0.00005, 0}, CasoDouble{2.50005, 25000},
                                         CasoDouble{2.50015, 25002}, CasoDouble{1.23456, 12346},
                                         CasoDouble{0.1, 1000}, CasoDouble{-7.0, -70000},
                                         CasoDouble{1e-30, 0}, CasoDouble{0.0, 0},
                                         CasoDouble{123456789.0123, 1234567890123},
                                         CasoDouble{922337203685477.0, 9223372036854770000}));

struct CasoOperacion {
    int64_t a, b;  // raw ten-thousandths
    int64_t producto, cociente;
};

class MonedaAritmetica : public testing::TestWithParam<CasoOperacion> {};

// The raw product is a * b / 10000 and the raw quotient a * 10000 / b, each rounded once at the
// end. For 3 and 5000 that is 15000 / 10000 = 1.5, rounded to 2, and 30000 / 5000 = 6.
TEST_P(MonedaAritmetica, ProductoYCocienteAlPar) {
    const Moneda a = Moneda::DesdeBruto(GetParam().a), b = Moneda::DesdeBruto(GetParam().b);
    EXPECT_EQ((a * b).Bruto(), GetParam().producto);
    EXPECT_EQ((a / b).Bruto(), GetParam().cociente);
}

INSTANTIATE_TEST_SUITE_P(Casos, MonedaAritmetica,
                         testing::Values(
                             // a, b, a*b, a/b
                             CasoOperacion{1, 5000, 0, 2},              // 0.00005 → 0; 0.0002
                             CasoOperacion{3, 5000, 2, 6},              // 0.00015 → 0.0002
                             CasoOperacion{10000, 30000, 30000, 3333},  // 1 / 3
                             CasoOperacion{20000, 30000, 60000, 6667},  // 2 / 3
                             CasoOperacion{-20000, 30000, -60000,
                                           -6667},           // the sign does not bias the rounding
                             CasoOperacion{1, 20000, 2, 0},  // 0.0001 / 2 = 0.00005 → 0
                             CasoOperacion{3, -20000, -6, -2},  // 0.0003 / -2 = -0.00015 → -0.0002
                             CasoOperacion{25000, 25000, 62500, 10000}));

TEST(Moneda, SumaYRestaComprobadas) {
    EXPECT_EQ(Moneda(2) + Moneda::DesdeBruto(5000), Moneda::DesdeBruto(25000));
    EXPECT_EQ(Moneda(2) - Moneda(5), Moneda(-3));
    // Each compound operator must update m in place: 7 becomes 8, 24, 6 and finally 5.
    Moneda m(7);
    m += Moneda(1);
    m *= Moneda(3);
    m /= Moneda(4);
    m -= Moneda(1);
    EXPECT_EQ(m, Moneda(5));
}

TEST(Moneda, ConversionesYTexto) {
    const Moneda menosTresYMedio = Moneda::DesdeBruto(-35000);
    // ParteEntera cuts toward zero while Suelo goes down, so they differ only for negative amounts
    // with a fraction: -3.5 gives -3 and -4, but -3 stays -3 in Suelo.
    EXPECT_EQ(menosTresYMedio.ParteEntera(), -3);
    EXPECT_EQ(menosTresYMedio.Suelo(), -4);
    EXPECT_EQ(Moneda::DesdeBruto(-30000).Suelo(), -3);
    EXPECT_EQ(Moneda::DesdeBruto(35000).Suelo(), 3);
    EXPECT_DOUBLE_EQ(menosTresYMedio.ADouble(), -3.5);
    EXPECT_FALSE(menosTresYMedio.EsEntero());
    EXPECT_TRUE(Moneda(-3).EsEntero());
    EXPECT_EQ(menosTresYMedio.Abs(), Moneda::DesdeBruto(35000));

    EXPECT_EQ(Moneda(12).ATexto(), "12");
    EXPECT_EQ(menosTresYMedio.ATexto(), "-3.5");
    EXPECT_EQ(kUnidad.ATexto(), "0.0001");
    // The integer part here is 0, which carries no sign, so the minus has to come from the whole
    // amount.
    EXPECT_EQ(Moneda::DesdeBruto(-1).ATexto(), "-0.0001");
    EXPECT_EQ(Moneda().ATexto(), "0");
    EXPECT_EQ(Moneda::Maximo().ATexto(), "922337203685477.5807");
    // ATexto must write the minimum without negating it in int64_t. It uses a point for decimals
    // and drops trailing zeros, unlike the localized Formato.
    EXPECT_EQ(Moneda::Minimo().ATexto(), "-922337203685477.5808");
}

}  // namespace
