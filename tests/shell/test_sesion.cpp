/*
 * Checks that clsSesion reads and writes the stored settings, falls back to defaults, and passes
 * precision and factorisation budget on to the big-number library. The tests write with
 * GuardaAjuste and read through the session, or the other way round, to see which values are
 * cached and which are read afresh. The library's precision and budget outlive a session object,
 * unlike its cached folder.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QSet>
#include <QSettings>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Aleatorio.h"
#include "platform/Ajustes.h"
#include "shell/ModGlobal.h"
#include "shell/clsSesion.h"

namespace {

class SesionDePrueba : public testing::Test {
protected:
    // Empties the Quelda settings before each test, and TearDown does so after it, so the defaults
    // can be checked and no value reaches the next test.
    void SetUp() override { QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear(); }
    void TearDown() override { QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear(); }
};

TEST_F(SesionDePrueba, CarpetaSinAjusteEsLaDeInstalacionSinGuardarla) {
    clsSesion s;
    EXPECT_EQ(s.carpeta(), CarpetaInstalacion());
    EXPECT_EQ(LeeAjuste(QStringLiteral("Programa"), QStringLiteral("Carpeta")), QString());
}

TEST_F(SesionDePrueba, CarpetaEscritaSeGuardaYQuedaEnCache) {
    clsSesion s;
    s.setCarpeta(QStringLiteral("/tmp/quelda"));
    EXPECT_EQ(LeeAjuste(QStringLiteral("Programa"), QStringLiteral("Carpeta")), QStringLiteral("/tmp/quelda"));
    GuardaAjuste(QStringLiteral("Programa"), QStringLiteral("Carpeta"), QStringLiteral("/otra"));
    // The session keeps the folder it set itself and does not see the later change in the store; a
    // new session does.
    EXPECT_EQ(s.carpeta(), QStringLiteral("/tmp/quelda"));
    clsSesion nueva;
    EXPECT_EQ(nueva.carpeta(), QStringLiteral("/otra"));
    // An empty folder counts as no setting, so the installation folder is returned again.
    nueva.setCarpeta(QString());
    EXPECT_EQ(nueva.carpeta(), CarpetaInstalacion());
}

TEST_F(SesionDePrueba, EnlacesConValoresPorDefecto) {
    clsSesion s;
    EXPECT_TRUE(s.DptoURL().startsWith(QStringLiteral("https://")));
    GuardaAjuste(QStringLiteral("Enlaces"), QStringLiteral("wendo"), QStringLiteral("https://example.org/"));
    EXPECT_EQ(s.WendoURL(), QStringLiteral("https://example.org/"));
}

TEST_F(SesionDePrueba, PrecisionLeidaRedondeadaAlPar) {
    clsSesion s;
    EXPECT_EQ(s.Precision(), 100);
    // Halves go to the even neighbour: 12,5 gives 12 and 13,5 gives 14. Text that is no number
    // gives 0, not the default 100, and negatives pass unchanged. One session serves all the
    // cases, so the setting is read again at each call.
    const struct {
        const char* ajuste;
        int32_t precision;
    } casos[] = {{"250", 250}, {"12,5", 12}, {"13,5", 14}, {"nada", 0}, {"-3", -3}};
    for (const auto& c : casos) {
        GuardaAjuste(QStringLiteral("Aritmética"), QStringLiteral("Precisión"), QString::fromUtf8(c.ajuste));
        EXPECT_EQ(s.Precision(), c.precision) << c.ajuste;
    }
}

TEST_F(SesionDePrueba, EscribirLaPrecisionReiniciaLaBiblioteca) {
    clsSesion s;
    s.setPrecision(5);
    EXPECT_EQ(LeeAjuste(QStringLiteral("Aritmética"), QStringLiteral("Precisión")), QStringLiteral("5"));
    EXPECT_EQ(ADecimal(QStringLiteral("1/3")), QStringLiteral("0,33333"));
    s.setPrecision(2);
    EXPECT_EQ(ADecimal(QStringLiteral("2/3")), QStringLiteral("0,67"));
    // Goes back to 100, the default, because the precision set in the library would otherwise
    // carry over to later tests.
    s.setPrecision(100);
}

TEST_F(SesionDePrueba, AnimacionesDeAciertoYError) {
    clsSesion s;
    QSet<QString> eureka, error;
    // The clips are drawn at random; with even draws, the chance that 400 rounds miss one of two
    // or three names is negligible.
    for (int i = 0; i < 400; ++i) {
        eureka.insert(s.AVIEureka());
        error.insert(s.AVIError());
    }
    EXPECT_EQ(eureka, (QSet<QString>{"ClipArt/EUREKA01.AVI", "ClipArt/EUREKA02.AVI"}));
    EXPECT_EQ(error, (QSet<QString>{"ClipArt/ERROR01.AVI", "ClipArt/ERROR02.AVI", "ClipArt/ERROR03.AVI"}));
}

TEST_F(SesionDePrueba, NombreDeUsuario) {
    EXPECT_FALSE(Sesion().UserName().isEmpty());
    EXPECT_LE(Sesion().UserName().size(), 255);
}

}  // namespace

namespace {
TEST_F(SesionDePrueba, PresupuestoDeFactorizacionDeLosAjustes) {
    clsSesion s;
    EXPECT_DOUBLE_EQ(s.Presupuesto(), 60.0);
    GuardaAjuste(QStringLiteral("Aritmética"), QStringLiteral("Presupuesto"), QStringLiteral("2,5"));
    // The new setting reaches the library through this call, which is therefore repeated after
    // each change.
    s.ArrancaBigNum();
    EXPECT_DOUBLE_EQ(PresupuestoFactorizacion(), 2.5);
    GuardaAjuste(QStringLiteral("Aritmética"), QStringLiteral("Presupuesto"), QStringLiteral("no"));
    s.ArrancaBigNum();
    // Text that is no number gives the default of 60 here, whereas for the precision it gives 0.
    EXPECT_DOUBLE_EQ(PresupuestoFactorizacion(), 60.0);
}
}  // namespace
