// The self-initialising quadratic sieve (SIQS). For n and a small multiplier k, the
// polynomials g(x) = ((Ax + B)^2 - kn) / A, with A a product of s primes of the factor base,
// take values of about M·sqrt(kn/2) over the interval [-M, M); the sieve marks the x whose
// value splits over the factor base (up to one large prime), two relations with the same
// large prime make one, and a set of relations whose exponents add up to even numbers gives
// X^2 ≡ Y^2 (mod n), so gcd(X - Y, n) is a factor with probability 1/2.
//
// Each thread takes A's of its own and runs through the 2^(s-1) values of B that go with each
// (in Gray-code order, so that the roots of the next polynomial are the previous ones plus or
// minus one precomputed term); the relations go into one store, and the calling thread solves
// the linear system over GF(2) once there are enough.
#include "bignum/CribaCuadratica.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/ulong_extras.h>

#include "bignum/PrimosPequenos.h"

namespace {

// Bytes of the sieve that one pass covers: it stays in the first-level cache.
constexpr int kBloque = 32768;
// Primes below this are not sieved (they cost the most passes and add the least); candidates
// are tried on them by division.
constexpr uint32_t kPisoCriba = 40;
// Relations beyond the size of the system, so that it has dependencies to spare.
constexpr int kSobrantes = 64;

// By the size of kn in bits: primes in the factor base, the share of a 32 KB block that the
// interval takes (one block at most: a longer interval only costs more), the large-prime bound as a
// multiple of the largest prime of the base, and how many bits below the expected size of a value
// (less the large prime) a sieve total may fall and still be tried. Measured on this machine's
// class of hardware.
struct Parametros {
    double bits, primos, parteBloque, grande, holgura;
};
constexpr Parametros kTabla[] = {
    {64, 78, 0.25, 80, 6},    {100, 180, 0.25, 120, 7}, {128, 420, 1, 160, 8},
    {150, 850, 1, 200, 8},    {166, 1300, 1, 240, 9},   {183, 2200, 1, 280, 9},
    {200, 3400, 1, 320, 10},  {216, 5500, 1, 360, 10},  {233, 9100, 1, 400, 11},
    {250, 14300, 1, 440, 11}, {266, 23400, 1, 480, 12}, {300, 41600, 1, 560, 12},
    {366, 78000, 1, 640, 13},
};

Parametros ParametrosPara(double bits) {
    const size_t n = std::size(kTabla);
    if (bits <= kTabla[0].bits) return kTabla[0];
    if (bits >= kTabla[n - 1].bits) return kTabla[n - 1];
    size_t i = 1;
    while (kTabla[i].bits < bits) ++i;
    const Parametros& a = kTabla[i - 1];
    const Parametros& b = kTabla[i];
    const double t = (bits - a.bits) / (b.bits - a.bits);
    auto mezcla = [t](double x, double y) { return x + t * (y - x); };
    return {bits, mezcla(a.primos, b.primos), mezcla(a.parteBloque, b.parteBloque),
            mezcla(a.grande, b.grande), mezcla(a.holgura, b.holgura)};
}

uint32_t MulMod(uint64_t a, uint64_t b, uint32_t p) {
    return uint32_t(a * b % p);
}

// x mod p in [0, p), x of either sign, with p's precomputed inverse: a few multiplications
// per word of x where fmpz_fdiv_ui would first compute that inverse again.
uint32_t ModP(const fmpz_t x, uint32_t p, ulong pinv) {
    if (!COEFF_IS_MPZ(*x)) {
        const slong v = *x;
        const ulong r = (v < 0 ? ulong(-v) : ulong(v)) % p;
        return uint32_t(v < 0 && r ? p - r : r);
    }
    const __mpz_struct* m = COEFF_TO_PTR(*x);
    const slong tam = m->_mp_size < 0 ? -m->_mp_size : m->_mp_size;
    ulong r = 0;
    for (slong i = tam - 1; i >= 0; --i) r = n_ll_mod_preinv(r, m->_mp_d[i], p, pinv);
    return uint32_t(m->_mp_size < 0 && r ? p - r : r);
}

// Knuth and Schroeppel's choice of k: the one that makes the most small primes split in
// kn's favour, less the cost of the larger values.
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

// What every thread reads: the number, the factor base and the sieve's settings. Index 0 of
// the base stands for the sign, index 1 for 2.
struct Base {
    Z n, kn;
    std::vector<uint32_t> p, raiz;
    std::vector<uint8_t> logp;
    int primerCribado = 0;
    int M = 0;
    uint32_t longitud = 0;  // of the interval, 2M
    uint64_t grande = 0;
    uint8_t inicio = 0;  // the sieve starts at this value; a byte reaching 128 is a candidate
    int s = 0;           // primes in A
    int desdeA = 0, hastaA = 0;  // where A's first s - 1 primes are drawn from
    double log2T = 0;            // A should be about 2^log2T = sqrt(2kn)/M
    std::vector<double> log2p;
    // For an odd p: its inverse modulo 2^32 and (2^32 - 1) / p; p divides d exactly when
    // d·inverse (mod 2^32) is at most that quotient, a multiplication instead of a division.
    std::vector<uint32_t> inverso, cociente;
    std::vector<ulong> preinv;       // FLINT's precomputed inverse of each p, for remainders
    std::vector<uint32_t> mModP;     // M mod p: the roots are counted from the interval's start
    std::vector<uint8_t> sinRaices;  // the primes of k, tried by division only
    int primerGrande = 0;            // the first prime not below the interval's length
};

// Builds the factor base; false with a factor of n in `factor` when a prime of it divides n.
bool PreparaBase(const Z& n, Base& b, Z& factor) {
    const ulong k = Multiplicador(n);
    b.n = n;
    fmpz_mul_ui(b.kn, n, k);
    const double bits = double(fmpz_bits(b.kn));
    const Parametros par = ParametrosPara(bits);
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

// A relation: y^2 ≡ (-1)^e0 · product of the base's primes (one entry per power) · grande^2
// (mod n).
struct Relacion {
    Z y;
    std::vector<uint32_t> factores;
    uint64_t grande = 1;
};

struct Almacen {
    std::mutex mutex;
    std::condition_variable aviso;
    std::vector<Relacion> completas;
    std::unordered_map<uint64_t, Relacion> parciales;
    std::unordered_set<uint64_t> usadas;  // the A's taken so far (their low word)
    int objetivo = 0;
    std::atomic<bool> parar{false};

    // Called with the mutex held: once there are enough, every thread stops.
    void Cuenta() {
        if (int(completas.size()) < objetivo) return;
        parar = true;
        aviso.notify_all();
    }
    void Completa(Relacion r) {
        std::lock_guard<std::mutex> cerrojo(mutex);
        completas.push_back(std::move(r));
        Cuenta();
    }
    void Parcial(Relacion r, const Z& n) {
        std::lock_guard<std::mutex> cerrojo(mutex);
        auto [it, nueva] = parciales.try_emplace(r.grande, std::move(r));
        if (nueva) return;
        Relacion& otra = it->second;
        if (fmpz_equal(otra.y, r.y)) return;
        Relacion unida;
        fmpz_mul(unida.y, otra.y, r.y);
        fmpz_mod(unida.y, unida.y, n);
        unida.factores = otra.factores;
        unida.factores.insert(unida.factores.end(), r.factores.begin(), r.factores.end());
        unida.grande = r.grande;
        completas.push_back(std::move(unida));
        Cuenta();
    }
};

// One thread's sieve: its A, the B's and the roots of the polynomial at hand.
class Cribador {
public:
    Cribador(const Base& b, Almacen& almacen, uint64_t semilla)
        : b_(b), almacen_(almacen), azar_(semilla), F_(int(b.p.size())) {
        sol1_.resize(size_t(F_));
        sol2_.resize(size_t(F_));
        salta_.resize(size_t(F_));
        bainv_.assign(size_t(b.s), std::vector<uint32_t>(size_t(F_)));
        Bl_.resize(size_t(b.s));
        criba_.resize(kBloque + 1);
    }

    // On the calling thread, `seguir` is asked between polynomials; on a thread of the sieve's
    // own, only the store's flag.
    void Trabaja(const std::function<bool()>* seguir = nullptr) {
        while (!almacen_.parar.load(std::memory_order_relaxed)) {
            if (!EligeA()) continue;
            if (!PreparaB()) continue;
            const int polinomios = 1 << (b_.s - 1);
            for (int i = 0; i < polinomios; ++i) {
                if (seguir && !(*seguir)()) almacen_.parar = true;
                if (almacen_.parar.load(std::memory_order_relaxed)) return;
                if (i > 0) SiguienteB(i);
                Criba();
            }
        }
    }

private:
    bool EligeA() {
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
        for (int paso = 1;
             b_.raiz[size_t(j)] == 0 || std::find(q_.begin(), q_.end(), j) != q_.end(); ++paso) {
            j += (paso % 2 ? paso : -paso);
            if (j < b_.primerCribado || j >= F_) return false;
        }
        q_.push_back(j);
        fmpz_one(A_);
        for (const int i : q_) fmpz_mul_ui(A_, A_, b_.p[size_t(i)]);
        Z bajo;
        fmpz_fdiv_r_2exp(bajo, A_, 64);
        const uint64_t clave = fmpz_get_ui(bajo);
        std::lock_guard<std::mutex> cerrojo(almacen_.mutex);
        return almacen_.usadas.insert(clave).second;
    }

    // The B_l of this A, the first B, and every prime's roots and steps.
    bool PreparaB() {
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
        return true;
    }

    // Polynomial i of the Gray-code walk: one B_l changes sign.
    void SiguienteB(int i) {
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
        // One loop, made twice so that the direction is not decided per prime.
        const auto mueve = [&](auto avance) {
            for (int k = b_.primerCribado; k < F_; ++k) {
                const uint32_t p = b_.p[size_t(k)];
                const uint32_t d = avance(p, paso[size_t(k)]);
                const uint32_t a = sol1_[size_t(k)] + d, c = sol2_[size_t(k)] + d;
                sol1_[size_t(k)] = a >= p ? a - p : a;
                sol2_[size_t(k)] = c >= p ? c - p : c;
            }
        };
        if (resta)
            mueve([](uint32_t, uint32_t s) { return s; });
        else
            mueve([](uint32_t p, uint32_t s) { return p - s; });
    }

    // The interval is one block: the roots are the starting points, and a prime at least as
    // long as the block hits at most once per root (a miss adds to the spare byte past the
    // end, so that no branch is needed).
    void Criba() {
        fmpz_mul(C_, B_, B_);
        fmpz_sub(C_, C_, b_.kn);
        fmpz_divexact(C_, C_, A_);
        uint8_t* criba = criba_.data();
        const uint32_t largo = b_.longitud;
        std::memset(criba, b_.inicio, largo);
        const uint32_t* p = b_.p.data();
        const uint8_t* logp = b_.logp.data();
        const uint32_t* s1 = sol1_.data();
        const uint32_t* s2 = sol2_.data();
        const uint8_t* salta = salta_.data();
        for (int k = b_.primerCribado; k < b_.primerGrande; ++k) {
            if (salta[k]) continue;
            const uint32_t q = p[k];
            const uint8_t lg = logp[k];
            uint32_t j1 = s1[k], j2 = s2[k];
            if (j1 > j2) std::swap(j1, j2);
            while (j2 < largo) {
                criba[j1] += lg;
                criba[j2] += lg;
                j1 += q;
                j2 += q;
            }
            if (j1 < largo) criba[j1] += lg;
        }
        for (int k = b_.primerGrande; k < F_; ++k) {
            // The primes of A have both roots beyond the block (p - 1).
            const uint8_t lg = logp[k];
            criba[std::min(s1[k], largo)] += lg;
            criba[std::min(s2[k], largo)] += lg;
        }
        for (uint32_t w = 0; w < largo / 8; ++w) {
            uint64_t ocho;
            std::memcpy(&ocho, criba + 8 * w, sizeof ocho);
            if (!(ocho & 0x8080808080808080ULL)) continue;
            for (int k = 0; k < 8; ++k)
                if (criba[8 * w + k] & 0x80) Candidato(8 * w + uint32_t(k));
        }
    }

    void Divide(int i, Z& valor) {
        const uint32_t p = b_.p[size_t(i)];
        while (ModP(valor, p, b_.preinv[size_t(i)]) == 0) {
            fmpz_divexact_ui(valor, valor, p);
            factores_.push_back(uint32_t(i));
        }
    }

    // Sieve position j: splits the value over the base, if it does, into a relation.
    void Candidato(uint32_t j) {
        const slong x = slong(j) - b_.M;
        Z& y = y_;
        Z& valor = valor_;
        // y = Ax + B, and the value A x^2 + 2Bx + C = (y + B) x + C.
        fmpz_mul_si(y, A_, x);
        fmpz_add(y, y, B_);
        fmpz_add(valor, y, B_);
        fmpz_mul_si(valor, valor, x);
        fmpz_add(valor, valor, C_);
        factores_.clear();
        if (fmpz_sgn(valor) < 0) {
            factores_.push_back(0);
            fmpz_neg(valor, valor);
        }
        if (fmpz_is_zero(valor)) return;
        for (const int i : q_) factores_.push_back(uint32_t(i));
        if (const ulong v = fmpz_val2(valor); v > 0) {
            fmpz_tdiv_q_2exp(valor, valor, v);
            factores_.insert(factores_.end(), v, 1u);
        }
        for (int i = 2; i < b_.primerCribado; ++i) Divide(i, valor);
        for (int i = b_.primerCribado; i < F_; ++i) {
            const uint32_t p = b_.p[size_t(i)];
            if (salta_[size_t(i)]) {
                Divide(i, valor);
                continue;
            }
            // p divides the value when j is one of its roots modulo p.
            const uint32_t inv = b_.inverso[size_t(i)], tope = b_.cociente[size_t(i)];
            if ((j + p - sol1_[size_t(i)]) * inv <= tope ||
                (j + p - sol2_[size_t(i)]) * inv <= tope) {
                Divide(i, valor);
                if (fmpz_is_one(valor)) break;
            }
        }
        const bool completa = fmpz_is_one(valor);
        if (!completa && !(fmpz_abs_fits_ui(valor) && fmpz_get_ui(valor) < b_.grande)) return;
        Relacion rel;
        fmpz_mod(rel.y, y, b_.n);
        rel.factores = factores_;
        if (completa) return almacen_.Completa(std::move(rel));
        rel.grande = fmpz_get_ui(valor);
        almacen_.Parcial(std::move(rel), b_.n);
    }

    const Base& b_;
    Almacen& almacen_;
    std::mt19937_64 azar_;
    const int F_;
    Z A_, B_, C_, y_, valor_;
    std::vector<Z> Bl_;
    std::vector<int> q_;
    std::vector<uint32_t> sol1_, sol2_;
    std::vector<std::vector<uint32_t>> bainv_;
    std::vector<uint8_t> salta_;
    std::vector<uint8_t> criba_;
    std::vector<uint32_t> factores_;
};

// Collects relations on `hilos` threads until the store holds `objetivo`; false on a stop.
bool Recolecta(const Base& b, Almacen& almacen, int hilos, int objetivo, uint64_t ronda,
               const std::function<bool()>& seguir) {
    {
        std::lock_guard<std::mutex> cerrojo(almacen.mutex);
        almacen.objetivo = objetivo;
        if (int(almacen.completas.size()) >= objetivo) return true;
    }
    almacen.parar = false;
    const auto semilla = [&](int h) {
        return (ronda << 32) ^ (uint64_t(h) * 0x9E3779B97F4A7C15ULL) ^
               fmpz_fdiv_ui(b.n, 1000000007);
    };
    // One thread is the calling one: a small number is done before a thread would start.
    if (hilos <= 1) {
        Cribador(b, almacen, semilla(0)).Trabaja(&seguir);
        std::lock_guard<std::mutex> cerrojo(almacen.mutex);
        return int(almacen.completas.size()) >= objetivo;
    }
    std::vector<std::thread> hilosEnMarcha;
    for (int h = 0; h < hilos; ++h) {
        hilosEnMarcha.emplace_back([&b, &almacen, s = semilla(h)] {
            Cribador(b, almacen, s).Trabaja();
            // FLINT keeps a cache of integers per thread.
            flint_cleanup();
        });
    }
    bool completo = false;
    {
        std::unique_lock<std::mutex> cerrojo(almacen.mutex);
        while (true) {
            if (int(almacen.completas.size()) >= objetivo) {
                completo = true;
                break;
            }
            cerrojo.unlock();
            const bool sigue = seguir();
            cerrojo.lock();
            if (!sigue) break;
            almacen.aviso.wait_for(cerrojo, std::chrono::milliseconds(2));
        }
    }
    almacen.parar = true;
    for (std::thread& h : hilosEnMarcha) h.join();
    return completo;
}

// A row of the system: the columns (primes) where its exponents are odd, and the relations
// whose product it is; both sorted.
struct Fila {
    std::vector<uint32_t> columnas, origen;
};

void DiferenciaSimetrica(std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    std::vector<uint32_t> r;
    r.reserve(a.size() + b.size());
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(r));
    a.swap(r);
}

// Shrinks the system before the dense elimination: a row with a prime of its own can be in no
// dependency and goes; a prime found in a few rows (up to 16) is removed by adding the
// lightest of them into the others. Each step takes one row and at least one column out, so
// the excess of rows over columns stays. The lists of rows per column are rebuilt on every
// pass: a list is exact for every column that no pivot row of the pass contained.
void Reduce(std::vector<Fila>& filas, std::vector<uint8_t>& viva, int F) {
    constexpr size_t kFusion = 16;
    for (bool cambio = true; cambio;) {
        cambio = false;
        std::vector<std::vector<int>> lista(static_cast<size_t>(F));
        std::vector<int> peso(static_cast<size_t>(F), 0);
        for (size_t r = 0; r < filas.size(); ++r)
            if (viva[r])
                for (const uint32_t c : filas[r].columnas) ++peso[c];
        for (size_t r = 0; r < filas.size(); ++r)
            if (viva[r])
                for (const uint32_t c : filas[r].columnas)
                    if (size_t(peso[c]) <= kFusion) lista[c].push_back(int(r));
        // A column that was in a pivot row may have reached rows missing from its list.
        std::vector<uint8_t> tocada(static_cast<size_t>(F), 0);
        std::vector<int> filasDe;
        for (int c = 0; c < F; ++c) {
            if (tocada[size_t(c)]) continue;
            filasDe.clear();
            for (const int r : lista[size_t(c)])
                if (viva[size_t(r)] &&
                    std::binary_search(filas[size_t(r)].columnas.begin(),
                                       filas[size_t(r)].columnas.end(), uint32_t(c)))
                    filasDe.push_back(r);
            if (filasDe.empty() || filasDe.size() > kFusion) continue;
            cambio = true;
            const int pivote = *std::min_element(filasDe.begin(), filasDe.end(), [&](int x, int y) {
                return filas[size_t(x)].columnas.size() < filas[size_t(y)].columnas.size();
            });
            if (filasDe.size() > 1)
                for (const uint32_t k : filas[size_t(pivote)].columnas) tocada[k] = 1;
            for (const int r : filasDe) {
                if (r == pivote) continue;
                DiferenciaSimetrica(filas[size_t(r)].columnas, filas[size_t(pivote)].columnas);
                DiferenciaSimetrica(filas[size_t(r)].origen, filas[size_t(pivote)].origen);
            }
            viva[size_t(pivote)] = 0;
        }
    }
}

// Gaussian elimination over GF(2) on the relations' exponent parities, after the system is
// shrunk. Tries the dependencies until one splits n.
bool Resuelve(const Base& b, const std::vector<Relacion>& relaciones, Z& factor) {
    const int F = int(b.p.size());
    const int R = int(relaciones.size());
    std::vector<Fila> todas(static_cast<size_t>(R));
    {
        std::vector<uint8_t> paridad(size_t(F), 0);
        for (int r = 0; r < R; ++r) {
            for (const uint32_t f : relaciones[size_t(r)].factores) paridad[f] ^= 1;
            Fila& fila = todas[size_t(r)];
            for (const uint32_t f : relaciones[size_t(r)].factores)
                if (paridad[f]) {
                    fila.columnas.push_back(f);
                    paridad[f] = 0;
                }
            std::sort(fila.columnas.begin(), fila.columnas.end());
            fila.origen = {uint32_t(r)};
        }
    }
    std::vector<uint8_t> viva(size_t(R), 1);
    Reduce(todas, viva, F);
    std::vector<int> columna(size_t(F), -1);
    int C = 0;
    for (int r = 0; r < R; ++r)
        if (viva[size_t(r)])
            for (const uint32_t f : todas[size_t(r)].columnas)
                if (columna[f] < 0) columna[f] = 0;
    for (int f = 0; f < F; ++f)
        if (columna[size_t(f)] == 0) columna[size_t(f)] = C++;
    std::vector<int> filas;
    for (int r = 0; r < R && int(filas.size()) < C + kSobrantes; ++r)
        if (viva[size_t(r)]) filas.push_back(r);
    const int Rv = int(filas.size());
    if (Rv <= C) return false;

    const int wm = (C + 63) / 64, wi = (Rv + 63) / 64, w = wm + wi;
    std::vector<uint64_t> m(size_t(Rv) * size_t(w), 0);
    for (int i = 0; i < Rv; ++i) {
        uint64_t* fila = &m[size_t(i) * size_t(w)];
        for (const uint32_t f : todas[size_t(filas[size_t(i)])].columnas) {
            const int c = columna[f];
            fila[c / 64] |= uint64_t(1) << (c % 64);
        }
        fila[wm + i / 64] |= uint64_t(1) << (i % 64);
    }
    int rango = 0;
    for (int c = 0; c < C && rango < Rv; ++c) {
        const int wc = c / 64;
        const uint64_t bit = uint64_t(1) << (c % 64);
        int piv = rango;
        while (piv < Rv && !(m[size_t(piv) * size_t(w) + size_t(wc)] & bit)) ++piv;
        if (piv == Rv) continue;
        uint64_t* pf = &m[size_t(rango) * size_t(w)];
        if (piv != rango) std::swap_ranges(pf, pf + w, &m[size_t(piv) * size_t(w)]);
        for (int r = rango + 1; r < Rv; ++r) {
            uint64_t* fila = &m[size_t(r) * size_t(w)];
            if (!(fila[wc] & bit)) continue;
            for (int k = wc; k < w; ++k) fila[k] ^= pf[k];
        }
        ++rango;
    }

    Z X, Y, t, d;
    std::vector<uint64_t> cuenta(static_cast<size_t>(F));
    std::vector<uint32_t> usadas;
    for (int r = rango; r < Rv; ++r) {
        const uint64_t* fila = &m[size_t(r) * size_t(w)];
        fmpz_one(X);
        fmpz_one(Y);
        std::fill(cuenta.begin(), cuenta.end(), 0);
        usadas.clear();
        for (int i = 0; i < Rv; ++i)
            if (fila[wm + i / 64] >> (i % 64) & 1)
                DiferenciaSimetrica(usadas, todas[size_t(filas[size_t(i)])].origen);
        for (const uint32_t u : usadas) {
            const Relacion& rel = relaciones[u];
            fmpz_mul(X, X, rel.y);
            fmpz_mod(X, X, b.n);
            fmpz_mul_ui(Y, Y, rel.grande);
            fmpz_mod(Y, Y, b.n);
            for (const uint32_t f : rel.factores) ++cuenta[f];
        }
        bool par = true;
        for (int f = 0; f < F && par; ++f) par = cuenta[size_t(f)] % 2 == 0;
        if (!par) continue;
        for (int f = 1; f < F; ++f) {
            if (!cuenta[size_t(f)]) continue;
            fmpz_set_ui(t, b.p[size_t(f)]);
            fmpz_powm_ui(t, t, cuenta[size_t(f)] / 2, b.n);
            fmpz_mul(Y, Y, t);
            fmpz_mod(Y, Y, b.n);
        }
        fmpz_sub(d, X, Y);
        fmpz_gcd(factor, d, b.n);
        if (fmpz_cmp_ui(factor, 1) > 0 && fmpz_cmp(factor, b.n) < 0) return true;
    }
    return false;
}

}  // namespace

bool CribaCuadratica(const Z& n, int hilos, const std::function<bool()>& seguir, Z& factor,
                     const std::function<void(const AvanceCriba&)>& avance) {
    const size_t digitos = fmpz_sizeinbase(n, 10);
    if (digitos < 20 || digitos > size_t(kCifrasMaximasCriba) || fmpz_is_even(n)) return false;
    Base b;
    if (!PreparaBase(n, b, factor)) return true;
    Almacen almacen;
    const int F = int(b.p.size());
    int objetivo = F + kSobrantes;
    // The caller hears of every new relation when it asks whether to go on.
    int contadas = -1;
    const auto seguirYAvisar = [&] {
        if (avance) {
            int ahora = 0;
            {
                std::lock_guard<std::mutex> cerrojo(almacen.mutex);
                ahora = std::min(int(almacen.completas.size()), objetivo);
            }
            if (ahora != contadas) avance({false, contadas = ahora, objetivo});
        }
        return seguir();
    };
    for (uint64_t ronda = 0; ronda < 8; ++ronda) {
        if (!Recolecta(b, almacen, std::max(1, hilos), objetivo, ronda, seguirYAvisar))
            return false;
        if (avance) avance({true, int(almacen.completas.size()), objetivo});
        if (Resuelve(b, almacen.completas, factor)) return true;
        objetivo += F / 10 + kSobrantes;
    }
    return false;
}
