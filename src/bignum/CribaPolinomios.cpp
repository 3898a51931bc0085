// The quadratic sieve's polynomials: A, its B's and every prime's roots.
#include "bignum/CribaPolinomios.h"

#include <algorithm>
#include <cmath>

#include <flint/ulong_extras.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// No branch: a miss is written and not counted.
size_t MueveGrandesPortable(const uint32_t* p, const uint32_t* paso, uint32_t* s1, uint32_t* s2,
                            int desde, int hasta, bool sube, uint32_t largo, uint32_t* golpes) {
    size_t n = 0;
    for (int k = desde; k < hasta; ++k) {
        const uint32_t d = sube ? paso[k] : p[k] - paso[k];
        uint32_t a = s1[k] + d, c = s2[k] + d;
        a = std::min(a, a - p[k]);
        c = std::min(c, c - p[k]);
        s1[k] = a;
        s2[k] = c;
        const uint32_t clave = uint32_t(k) << PolinomioCriba::kBitsPosicion;
        golpes[n] = clave | a;
        n += a < largo;
        golpes[n] = clave | c;
        n += c < largo;
    }
    return n;
}

#if defined(__x86_64__)
// For each 8-bit mask, the lanes it selects, packed to the front.
struct Compresion {
    uint64_t carriles[256];
    Compresion() {
        for (int m = 0; m < 256; ++m) {
            uint64_t c = 0;
            int j = 0;
            for (int i = 0; i < 8; ++i)
                if (m >> i & 1) c |= uint64_t(i) << (8 * j++);
            carriles[m] = c;
        }
    }
};
const Compresion kCompresion;

// Eight primes at a time; the hits of each eight are packed to the front of a store of eight
// (hence the slack of the hits' array).
__attribute__((target("avx2"))) size_t MueveGrandesAvx2(const uint32_t* p, const uint32_t* paso,
                                                        uint32_t* s1, uint32_t* s2, int desde,
                                                        int hasta, bool sube, uint32_t largo,
                                                        uint32_t* golpes) {
    size_t n = 0;
    int k = desde;
    const __m256i limite = _mm256_set1_epi32(int(largo));
    const __m256i ocho = _mm256_set1_epi32(8);
    __m256i indice = _mm256_slli_epi32(
        _mm256_add_epi32(_mm256_set1_epi32(k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
        PolinomioCriba::kBitsPosicion);
    const __m256i pasoIndice = _mm256_slli_epi32(ocho, PolinomioCriba::kBitsPosicion);
    for (; k + 8 <= hasta; k += 8) {
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
        const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(paso + k));
        const __m256i d = sube ? e : _mm256_sub_epi32(q, e);
        __m256i a = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<__m256i*>(s1 + k)), d);
        __m256i c = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<__m256i*>(s2 + k)), d);
        a = _mm256_min_epu32(a, _mm256_sub_epi32(a, q));
        c = _mm256_min_epu32(c, _mm256_sub_epi32(c, q));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(s1 + k), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(s2 + k), c);
        const __m256i raices[2] = {a, c};
        for (const __m256i& raiz : raices) {
            // Roots are below 2^31, so the signed comparison serves.
            const int m = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(limite, raiz)));
            const __m256i orden =
                _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(kCompresion.carriles[m])));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(golpes + n),
                                _mm256_permutevar8x32_epi32(_mm256_or_si256(indice, raiz), orden));
            n += size_t(__builtin_popcount(unsigned(m)));
        }
        indice = _mm256_add_epi32(indice, pasoIndice);
    }
    return n + MueveGrandesPortable(p, paso, s1, s2, k, hasta, sube, largo, golpes + n);
}
#endif

}  // namespace

size_t MueveGrandes(const uint32_t* p, const uint32_t* paso, uint32_t* s1, uint32_t* s2, int desde,
                    int hasta, bool sube, uint32_t largo, uint32_t* golpes, bool portable) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && !portable)
        return MueveGrandesAvx2(p, paso, s1, s2, desde, hasta, sube, largo, golpes);
#endif
    return MueveGrandesPortable(p, paso, s1, s2, desde, hasta, sube, largo, golpes);
}

PolinomioCriba::PolinomioCriba(const BaseCriba& b, uint64_t semilla)
    : b_(b), azar_(semilla), F_(b.F()) {
    sol1_.resize(size_t(F_));
    sol2_.resize(size_t(F_));
    salta_.resize(size_t(F_));
    bainv_.assign(size_t(b.s), std::vector<uint32_t>(size_t(F_)));
    Bl_.resize(size_t(b.s));
    // Each large prime hits the interval at most once per root.
    golpes_.resize(2 * size_t(F_ - b.primerGrande) + kHolguraGolpes);
}

bool PolinomioCriba::EligeA(const std::function<bool(uint64_t)>& nueva) {
    const int s = b_.s;
    q_.clear();
    double log2A = 0;
    std::uniform_int_distribution<int> elige(b_.desdeA, b_.hastaA);
    for (int intentos = 0; int(q_.size()) < s - 1 && intentos < 1000; ++intentos) {
        const int j = elige(azar_);
        if (b_.raiz[size_t(j)] == 0 || std::find(q_.begin(), q_.end(), j) != q_.end()) continue;
        q_.push_back(j);
        log2A += b_.log2p[size_t(j)];
    }
    if (int(q_.size()) < s - 1) return false;
    // The last prime brings A closest to its ideal size.
    const double falta = std::exp2(b_.log2T - log2A);
    int j = int(std::lower_bound(b_.p.begin() + b_.primerCribado, b_.p.end(),
                                 uint32_t(std::min(falta, 4e9))) -
                b_.p.begin());
    j = std::clamp(j, b_.primerCribado, F_ - 1);
    if (j > b_.primerCribado &&
        std::fabs(b_.p[size_t(j - 1)] - falta) < std::fabs(b_.p[size_t(j)] - falta))
        --j;
    for (int paso = 1; b_.raiz[size_t(j)] == 0 || std::find(q_.begin(), q_.end(), j) != q_.end();
         ++paso) {
        j += (paso % 2 ? paso : -paso);
        if (j < b_.primerCribado || j >= F_) return false;
    }
    q_.push_back(j);
    fmpz_one(A_);
    for (const int i : q_) fmpz_mul_ui(A_, A_, b_.p[size_t(i)]);
    Z bajo;
    fmpz_fdiv_r_2exp(bajo, A_, 64);
    const uint64_t clave = fmpz_get_ui(bajo);
    return nueva(clave);
}

bool PolinomioCriba::PreparaB() {
    const int s = b_.s;
    Z Aq;
    fmpz_zero(B_);
    for (int l = 0; l < s; ++l) {
        const uint32_t q = b_.p[size_t(q_[size_t(l)])];
        fmpz_divexact_ui(Aq, A_, q);
        const ulong inv = n_invmod(fmpz_fdiv_ui(Aq, q), q);
        ulong gamma = MulMod(b_.raiz[size_t(q_[size_t(l)])], inv, q);
        if (gamma > q / 2) gamma = q - gamma;
        fmpz_mul_ui(Bl_[size_t(l)], Aq, gamma);
        fmpz_add(B_, B_, Bl_[size_t(l)]);
    }
    Z c;
    fmpz_mul(c, B_, B_);
    fmpz_sub(c, c, b_.kn);
    if (!fmpz_divisible(c, A_)) return false;

    std::copy(b_.sinRaices.begin(), b_.sinRaices.end(), salta_.begin());
    for (const int i : q_) salta_[size_t(i)] = 1;
    for (int i = b_.primerCribado; i < F_; ++i) {
        const uint32_t p = b_.p[size_t(i)];
        if (salta_[size_t(i)]) {
            // Steps of 0 keep the roots at p - 1, beyond the block for a large prime.
            for (int l = 0; l < s; ++l) bainv_[size_t(l)][size_t(i)] = 0;
            sol1_[size_t(i)] = sol2_[size_t(i)] = p - 1;
            continue;
        }
        const ulong pinv = b_.preinv[size_t(i)];
        const ulong ainv = n_invmod(ModP(A_, p, pinv), p);
        const uint32_t bm = ModP(B_, p, pinv);
        const uint32_t t = b_.raiz[size_t(i)];
        const uint32_t mm = b_.mModP[size_t(i)];
        const uint32_t r1 = MulMod((t + p - bm) % p, ainv, p);
        const uint32_t r2 = MulMod((2 * uint64_t(p) - t - bm) % p, ainv, p);
        sol1_[size_t(i)] = (r1 + mm) % p;
        sol2_[size_t(i)] = (r2 + mm) % p;
        for (int l = 0; l < s; ++l) {
            const uint32_t dos = uint32_t(2 * uint64_t(ModP(Bl_[size_t(l)], p, pinv)) % p);
            bainv_[size_t(l)][size_t(i)] = MulMod(dos, ainv, p);
        }
    }
    AnotaGolpes();
    CalculaC();
    return true;
}

// Cloned for AVX2 where the compiler can clone a member function (gcc; clang 14 cannot, and
// its build, the fuzzers', keeps the plain version).
#if defined(__clang__)
void PolinomioCriba::SiguienteB(int i) {
#else
__attribute__((target_clones("avx2", "default"))) void PolinomioCriba::SiguienteB(int i) {
#endif
    const int v = __builtin_ctz(unsigned(i));
    const bool resta = ((i >> (v + 1)) & 1) == 0;
    Z doble;
    fmpz_mul_2exp(doble, Bl_[size_t(v)], 1);
    // B falls by 2B_l: the roots ainv·(±t − B) rise by the step; B rises: they fall by it.
    if (resta)
        fmpz_sub(B_, B_, doble);
    else
        fmpz_add(B_, B_, doble);
    const std::vector<uint32_t>& paso = bainv_[size_t(v)];
    const uint32_t* primos = b_.p.data();
    const uint32_t* pasos = paso.data();
    uint32_t* s1 = sol1_.data();
    uint32_t* s2 = sol2_.data();
    const uint32_t largo = b_.longitud;
    // One loop, made twice so that the direction is not decided per prime; the large primes
    // note where they hit the interval as their roots move.
    const auto mueve = [&](auto avance) {
        // Below 2p, a - p wraps around for a < p: the smaller of the two is a mod p (and
        // the loop goes into vector instructions).
        for (int k = b_.primerCribado; k < b_.primerGrande; ++k) {
            const uint32_t p = primos[k];
            const uint32_t d = avance(p, pasos[k]);
            const uint32_t a = s1[k] + d, c = s2[k] + d;
            s1[k] = std::min(a, a - p);
            s2[k] = std::min(c, c - p);
        }
    };
    if (resta)
        mueve([](uint32_t, uint32_t s) { return s; });
    else
        mueve([](uint32_t p, uint32_t s) { return p - s; });
    nGolpes_ =
        MueveGrandes(primos, pasos, s1, s2, b_.primerGrande, F_, resta, largo, golpes_.data());
    CalculaC();
}

void PolinomioCriba::AnotaGolpes() {
    size_t n = 0;
    for (int k = b_.primerGrande; k < F_; ++k)
        for (const uint32_t r : {sol1_[size_t(k)], sol2_[size_t(k)]})
            if (r < b_.longitud) golpes_[n++] = uint32_t(k) << kBitsPosicion | r;
    nGolpes_ = n;
}

void PolinomioCriba::CalculaC() {
    fmpz_mul(C_, B_, B_);
    fmpz_sub(C_, C_, b_.kn);
    fmpz_divexact(C_, C_, A_);
}
