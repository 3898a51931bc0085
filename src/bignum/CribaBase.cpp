// The quadratic sieve's parameters, multiplier and factor base.
#include "bignum/CribaBase.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

#include "bignum/PrimosPequenos.h"

namespace {

// Primes below this are not sieved (they cost the most passes and add the least); candidates
// are tried on them by division.
constexpr uint32_t kPisoCriba = 40;

// Measured on this machine's class of hardware; from 183 to 250 bits the factor base is a
// fifth larger than it was before the large primes' roots moved eight at a time, as
// bench/ajuste_criba found at 60 and 70 digits (5 to 8 % less time).
constexpr ParametrosCriba kTabla[] = {
    {64, 78, 0.25, 80, 6},    {100, 180, 0.25, 120, 7}, {128, 420, 1, 160, 8},
    {150, 850, 1, 200, 8},    {166, 1300, 1, 240, 9},   {183, 2640, 1, 280, 9},
    {200, 4080, 1, 320, 10},  {216, 6600, 1, 360, 10},  {233, 10920, 1, 400, 11},
    {250, 17160, 1, 440, 11}, {266, 23400, 1, 480, 12}, {300, 41600, 1, 560, 12},
    {366, 78000, 1, 640, 13},
};

std::atomic<ParametrosCriba (*)(double)> gAjuste{nullptr};

}  // namespace

void FijaParametrosCriba(ParametrosCriba (*ajuste)(double bits)) {
    gAjuste = ajuste;
}

ParametrosCriba ParametrosPara(double bits) {
    if (const auto ajuste = gAjuste.load()) return ajuste(bits);
    const size_t n = std::size(kTabla);
    if (bits <= kTabla[0].bits) return kTabla[0];
    if (bits >= kTabla[n - 1].bits) return kTabla[n - 1];
    size_t i = 1;
    while (kTabla[i].bits < bits) ++i;
    const ParametrosCriba& a = kTabla[i - 1];
    const ParametrosCriba& b = kTabla[i];
    const double t = (bits - a.bits) / (b.bits - a.bits);
    auto mezcla = [t](double x, double y) { return x + t * (y - x); };
    return {bits,
            mezcla(a.primos, b.primos),
            mezcla(a.parteBloque, b.parteBloque),
            mezcla(a.grande, b.grande),
            mezcla(a.holgura, b.holgura),
            mezcla(a.dobles, b.dobles)};
}

ulong Multiplicador(const Z& n) {
    static constexpr ulong kCandidatos[] = {1,  3,  5,  7,  11, 13, 15, 17, 19, 21, 23,
                                            29, 31, 33, 35, 37, 39, 41, 43, 47, 51, 53,
                                            55, 57, 59, 61, 65, 67, 69, 71, 73};
    constexpr int kPrimos = 60;
    const auto& primos = kPrimosPequenos;
    std::vector<ulong> resto(kPrimos);
    for (int i = 1; i <= kPrimos; ++i) resto[size_t(i - 1)] = fmpz_fdiv_ui(n, primos[i]);
    const ulong n8 = fmpz_fdiv_ui(n, 8);
    ulong mejor = 1;
    double mejorValor = -1e300;
    for (const ulong k : kCandidatos) {
        double valor = -0.5 * std::log(double(k));
        switch ((k * n8) % 8) {
            case 1:
                valor += 2 * std::log(2.0);
                break;
            case 5:
                valor += std::log(2.0);
                break;
            default:
                valor += 0.5 * std::log(2.0);
        }
        for (int i = 1; i <= kPrimos; ++i) {
            const ulong p = primos[i];
            const ulong r = (k % p) * resto[size_t(i - 1)] % p;
            const double lp = std::log(double(p));
            if (r == 0)
                valor += lp / double(p);
            else if (n_jacobi(long(r), p) == 1)
                valor += 2 * lp / double(p - 1);
        }
        if (valor > mejorValor) {
            mejorValor = valor;
            mejor = k;
        }
    }
    return mejor;
}

bool PreparaBase(const Z& n, BaseCriba& b, Z& factor) {
    const ulong k = Multiplicador(n);
    b.k = k;
    b.n = n;
    fmpz_mul_ui(b.kn, n, k);
    const double bits = double(fmpz_bits(b.kn));
    const ParametrosCriba par = ParametrosPara(bits);
    const int primos = std::max(30, int(par.primos));
    b.p = {1, 2};
    b.raiz = {0, 1};
    n_primes_t it;
    n_primes_init(it);
    n_primes_next(it);  // 2
    while (int(b.p.size()) < primos) {
        const ulong p = n_primes_next(it);
        const ulong r = fmpz_fdiv_ui(b.kn, p);
        if (r == 0) {
            if (k % p != 0) {
                fmpz_set_ui(factor, p);
                n_primes_clear(it);
                return false;
            }
            b.p.push_back(uint32_t(p));
            b.raiz.push_back(0);
        } else if (n_jacobi(long(r), p) == 1) {
            b.p.push_back(uint32_t(p));
            b.raiz.push_back(uint32_t(n_sqrtmod(r, p)));
        }
    }
    n_primes_clear(it);
    const int F = int(b.p.size());
    b.primerCribado = 2;
    while (b.primerCribado < F && b.p[size_t(b.primerCribado)] < kPisoCriba) ++b.primerCribado;
    // A block, or a part of it (a multiple of 64 bytes) for small numbers.
    b.longitud =
        std::clamp(uint32_t(kBloque * par.parteBloque) / 64 * 64, 1024u, uint32_t(kBloque));
    b.M = int(b.longitud / 2);
    b.grande = uint64_t(double(b.p.back()) * par.grande);
    // The values reach about M·sqrt(kn/2); those that split leave at most the large prime.
    const double lg = std::log2(double(b.M)) + 0.5 * (bits - 1);
    double umbral = lg - std::log2(double(b.grande)) - par.holgura;
    b.dosGrandes = par.dobles >= 0.5;
    if (b.dosGrandes) {
        const double cuadrado = std::min(double(b.grande) * double(b.grande), 1.8e19);
        b.grande2 = uint64_t(cuadrado);
        umbral -= par.dobles * std::log2(double(b.grande));
    }
    // Sums of logarithms must stay below 128 in a byte: large numbers count in smaller units.
    const double escala = std::min(1.0, 100.0 / std::max(1.0, umbral));
    b.logp.resize(size_t(F));
    b.log2p.resize(size_t(F));
    b.inverso.resize(size_t(F));
    b.cociente.resize(size_t(F));
    b.preinv.resize(size_t(F));
    b.mModP.resize(size_t(F));
    b.sinRaices.resize(size_t(F));
    for (int i = 1; i < F; ++i) {
        b.preinv[size_t(i)] = n_preinvert_limb(b.p[size_t(i)]);
        b.mModP[size_t(i)] = uint32_t(b.M % b.p[size_t(i)]);
        b.sinRaices[size_t(i)] = b.raiz[size_t(i)] == 0;
    }
    b.primerGrande = b.primerCribado;
    while (b.primerGrande < F && b.p[size_t(b.primerGrande)] < b.longitud) ++b.primerGrande;
    for (int i = 2; i < F; ++i) {
        const uint32_t p = b.p[size_t(i)];
        uint32_t x = p;  // right to 3 bits; each step doubles that
        for (int k = 0; k < 4; ++k) x *= 2 - p * x;
        b.inverso[size_t(i)] = x;
        b.cociente[size_t(i)] = UINT32_MAX / p;
    }
    for (int i = 0; i < F; ++i) {
        b.log2p[size_t(i)] = i == 0 ? 0 : std::log2(double(b.p[size_t(i)]));
        b.logp[size_t(i)] = uint8_t(std::lround(b.log2p[size_t(i)] * escala));
    }
    umbral *= escala;
    b.inicio = uint8_t(128 - std::clamp(int(std::lround(umbral)), 8, 120));
    // A's primes: s of them, of about equal size, not much above 2000.
    b.log2T = 0.5 * (bits + 1) - std::log2(double(b.M));
    const double preferido = std::log2(std::min<double>(2000, b.p[size_t(F * 2 / 3)]));
    b.s = std::clamp(int(std::ceil(b.log2T / preferido)), 2, 16);
    const double ideal = std::exp2(b.log2T / b.s);
    int centro = b.primerCribado;
    while (centro + 1 < F && b.p[size_t(centro)] < ideal) ++centro;
    const int ancho = std::max(b.s + 6, 12);
    b.desdeA = std::max(b.primerCribado, centro - ancho);
    b.hastaA = std::min(F - 1, b.desdeA + 2 * ancho);
    b.desdeA = std::max(b.primerCribado, b.hastaA - 2 * ancho);
    return true;
}
