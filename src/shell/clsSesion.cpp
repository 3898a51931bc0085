/*
 * Reads and writes the run's settings and picks the verdict clips. Only the working folder is
 * cached; the other settings are read again on each call. ArrancaBigNum hands the precision and
 * the factorization budget to the big-number library, and setPrecision repeats that start after
 * storing a new value.
 */
#include "shell/clsSesion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bignum/BigNum.h"
#include "core/Aleatorio.h"
#include "core/Formato.h"
#include "platform/Ajustes.h"
#include "platform/Sistema.h"
#include "shell/ModGlobal.h"

namespace {
const QString kDptoPorDefecto =
    QStringLiteral("https://es.wikipedia.org/wiki/Matem%C3%A1tica_discreta");
const QString kWendoPorDefecto =
    QStringLiteral("https://es.wikipedia.org/wiki/Teor%C3%ADa_de_n%C3%BAmeros");

// The integer part of a fresh draw times 11 (0 to 10).
int SorteoDeOnce() {
    Randomize();
    return int(EnteroAzar(11, 0));
}
}  // namespace

QString clsSesion::carpeta() {
    if (carpeta_.isEmpty()) carpeta_ = LeeAjuste(QStringLiteral("Programa"), QStringLiteral("Carpeta"));
    if (carpeta_.isEmpty()) carpeta_ = CarpetaInstalacion();
    return carpeta_;
}

void clsSesion::setCarpeta(const QString& valor) {
    GuardaAjuste(QStringLiteral("Programa"), QStringLiteral("Carpeta"), valor);
    carpeta_ = valor;
}

QString clsSesion::DptoURL() const {
    return LeeAjuste(QStringLiteral("Enlaces"), QStringLiteral("Departamento"), kDptoPorDefecto);
}

QString clsSesion::WendoURL() const {
    return LeeAjuste(QStringLiteral("Enlaces"), QStringLiteral("wendo"), kWendoPorDefecto);
}

QString clsSesion::AVIEureka() const {
    // Of the draws 0 to 10, six are even and give clip 01, and five are odd and give 02.
    const int n = SorteoDeOnce() % 2 + 1;
    return QStringLiteral("ClipArt/EUREKA") + Formato(int64_t(n), QStringLiteral("00")) +
           QStringLiteral(".AVI");
}

QString clsSesion::AVIError() const {
    // Remainders 0 and 1 come from four draws each and remainder 2 from three, so clip 03 is
    // slightly rarer.
    const int n = SorteoDeOnce() % 3 + 1;
    return QStringLiteral("ClipArt/ERROR") + Formato(int64_t(n), QStringLiteral("00")) +
           QStringLiteral(".AVI");
}

QString clsSesion::UserName() const {
    QString nombre = NombreUsuario().left(255);
    // The name ends at the first null character, if it holds one.
    const qsizetype nul = nombre.indexOf(QChar(0));
    return nul < 0 ? nombre : nombre.left(nul);
}

int32_t clsSesion::Precision() const {
    const double v = ValorNumerico(
        LeeAjuste(QStringLiteral("Aritmética"), QStringLiteral("Precisión"), QStringLiteral("100")));
    // Half to even, as the settings have always been read; an absurd value is clamped rather
    // than stopping the start-up.
    const double r = std::nearbyint(v);
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Clamped before the cast, because converting a double outside the int32_t range is undefined
    // behaviour.
    return int32_t(std::clamp(r, lo, hi));
}

void clsSesion::setPrecision(int32_t valor) {
    // Stored first, since ArrancaBigNum takes the precision from the settings and not from valor.
    GuardaAjuste(QStringLiteral("Aritmética"), QStringLiteral("Precisión"), QString::number(valor));
    EndBigNum();
    ArrancaBigNum();
}

double clsSesion::Presupuesto() const {
    const double v = ValorNumerico(
        LeeAjuste(QStringLiteral("Aritmética"), QStringLiteral("Presupuesto"), QStringLiteral("60")));
    // Zero and negative budgets fall back to 60 seconds, as does NaN, which fails the comparison.
    return v > 0 ? v : 60.0;
}

void clsSesion::ArrancaBigNum() const {
    InitBigNum(Precision());
    FijaPresupuestoFactorizacion(Presupuesto());
}

clsSesion& Sesion() {
    static clsSesion sesion;
    return sesion;
}
