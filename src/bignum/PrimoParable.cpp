#include "bignum/PrimoParable.h"

#include <algorithm>
#include <vector>

#include <gmp.h>

#include <flint/ulong_extras.h>

namespace {

// Squarings between two looks at the stop flag: a few milliseconds even at 20,000 digits.
constexpr int kPasosEntreMiradas = 16;
// Odd primes below 2^16 sieve the candidates of the next prime.
constexpr ulong kPrimosCriba = 6542;

class M {
public:
    M() { mpz_init(v_); }
    ~M() { mpz_clear(v_); }
    M(const M&) = delete;
    M& operator=(const M&) = delete;
    operator mpz_ptr() { return v_; }
    operator mpz_srcptr() const { return v_; }
    // GMP's macros (mpz_sgn, mpz_odd_p...) reach the fields through the pointer.
    mpz_ptr operator->() { return v_; }
    mpz_srcptr operator->() const { return v_; }

private:
    mpz_t v_;
};

bool Parado(const std::atomic<bool>* parar) {
    return parar && parar->load(std::memory_order_relaxed);
}

// One step of the left-to-right powering of 2: x = x^(2^k) · 2^c mod n.
void PasoDeDos(M& x, ulong k, ulong c, const M& n) {
    M e;
    mpz_set_ui(e, 1);
    mpz_mul_2exp(e, e, k);
    mpz_powm(x, x, e, n);
    if (c == 0) return;
    mpz_mul_2exp(x, x, c);
    mpz_mod(x, x, n);
}

// 2^e mod n, looking at the flag between pieces of the exponent; false when stopped.
bool PotenciaDeDos(M& x, const M& e, const M& n, const std::atomic<bool>* parar) {
    mpz_set_ui(x, 1);
    const ulong bits = mpz_sizeinbase(e, 2);
    // Pieces of k bits with 2^k no longer than n: the shift by c < 2^k bits costs one
    // reduction, and the flag is seen every k squarings.
    ulong pieza = 1;
    while (pieza < kPasosEntreMiradas && (ulong(1) << (pieza + 1)) <= mpz_sizeinbase(n, 2)) ++pieza;
    ulong i = bits;
    while (i > 0) {
        if (Parado(parar)) return false;
        const ulong k = std::min(pieza, i);
        ulong c = 0;
        for (ulong b = 0; b < k; ++b) c = (c << 1) | ulong(mpz_tstbit(e, i - 1 - b));
        PasoDeDos(x, k, c, n);
        i -= k;
    }
    return true;
}

Veredicto Fuerte2(const M& n, const std::atomic<bool>* parar) {
    M d, x, menosUno;
    mpz_sub_ui(menosUno, n, 1);
    const ulong s = mpz_scan1(menosUno, 0);
    mpz_tdiv_q_2exp(d, menosUno, s);
    if (!PotenciaDeDos(x, d, n, parar)) return Veredicto::Parado;
    if (mpz_cmp_ui(x, 1) == 0 || mpz_cmp(x, menosUno) == 0) return Veredicto::Primo;
    for (ulong r = 1; r < s; ++r) {
        if (r % kPasosEntreMiradas == 0 && Parado(parar)) return Veredicto::Parado;
        mpz_mul(x, x, x);
        mpz_mod(x, x, n);
        if (mpz_cmp(x, menosUno) == 0) return Veredicto::Primo;
        if (mpz_cmp_ui(x, 1) == 0) return Veredicto::Compuesto;
    }
    return Veredicto::Compuesto;
}

// x / 2 mod n for odd n.
void Mitad(M& x, const M& n) {
    if (mpz_odd_p(x)) mpz_add(x, x, n);
    mpz_tdiv_q_2exp(x, x, 1);
}

// The Lucas test: with D the first of 5, −7, 9, −11, … whose Jacobi symbol is −1, P = 1 and
// Q = (1 − D)/4, n passes when U(n + 1) ≡ 0 (mod n).
Veredicto Lucas(const M& n, const std::atomic<bool>* parar) {
    if (mpz_perfect_square_p(n)) return Veredicto::Compuesto;
    M dd;
    long d = 5;
    for (;;) {
        mpz_set_si(dd, d);
        const int j = mpz_jacobi(dd, n);
        if (j == -1) break;
        // A D sharing a factor with n shows n composite (unless n is that |D|).
        if (j == 0 && mpz_cmpabs_ui(n, ulong(d < 0 ? -d : d)) != 0) return Veredicto::Compuesto;
        d = d > 0 ? -(d + 2) : -d + 2;
    }
    M q, u, v, qk, t, k1;
    mpz_set_si(q, (1 - d) / 4);
    mpz_mod(q, q, n);
    mpz_set_si(dd, d);
    mpz_mod(dd, dd, n);
    mpz_add_ui(k1, n, 1);
    // U(1) = 1, V(1) = P = 1, Q^1.
    mpz_set_ui(u, 1);
    mpz_set_ui(v, 1);
    mpz_set(qk, q);
    const long bits = long(mpz_sizeinbase(k1, 2));
    for (long i = bits - 2; i >= 0; --i) {
        if ((bits - 2 - i) % kPasosEntreMiradas == 0 && Parado(parar)) return Veredicto::Parado;
        // Doubling: U(2k) = U(k)·V(k), V(2k) = V(k)² − 2·Q^k.
        mpz_mul(u, u, v);
        mpz_mod(u, u, n);
        mpz_mul(v, v, v);
        mpz_submul_ui(v, qk, 2);
        mpz_mod(v, v, n);
        mpz_mul(qk, qk, qk);
        mpz_mod(qk, qk, n);
        if (mpz_tstbit(k1, ulong(i))) {
            // k + 1: U = (P·U + V)/2, V = (D·U + P·V)/2, with P = 1.
            mpz_add(t, u, v);
            mpz_mul(u, u, dd);
            mpz_add(v, v, u);
            mpz_mod(v, v, n);
            Mitad(v, n);
            mpz_mod(t, t, n);
            Mitad(t, n);
            mpz_swap(u, t);
            mpz_mul(qk, qk, q);
            mpz_mod(qk, qk, n);
        }
    }
    return mpz_sgn(u) == 0 ? Veredicto::Primo : Veredicto::Compuesto;
}

// Marks the k in [0, ventana) for which c + 2k has an odd prime factor below 2^16 (c odd,
// far above 2^16).
void CribaVentana(const M& c, std::vector<uint8_t>& compuesto) {
    const ulong* primos = n_primes_arr_readonly(kPrimosCriba);
    std::fill(compuesto.begin(), compuesto.end(), uint8_t(0));
    for (ulong i = 1; i < kPrimosCriba; ++i) {
        const ulong p = primos[i];
        const ulong r = mpz_fdiv_ui(c, p);
        // c + 2k ≡ 0 (mod p)  ⇔  k ≡ −r · 2⁻¹, and 2⁻¹ = (p + 1) / 2.
        const ulong k0 = (p - r) % p * ((p + 1) / 2) % p;
        for (ulong k = k0; k < compuesto.size(); k += p) compuesto[k] = 1;
    }
}

}  // namespace

Veredicto EsPrimoProbableParable(const Z& z, const std::atomic<bool>* parar) {
    M n;
    fmpz_get_mpz(n, z);
    // Small factors first: most composites end here, at once.
    const ulong* primos = n_primes_arr_readonly(200);
    for (ulong i = 1; i < 200; ++i)
        if (mpz_cmp_ui(n, primos[i]) > 0 && mpz_divisible_ui_p(n, primos[i]))
            return Veredicto::Compuesto;
    const Veredicto fuerte = Fuerte2(n, parar);
    if (fuerte != Veredicto::Primo) return fuerte;
    return Lucas(n, parar);
}

bool SiguientePrimoParable(const Z& z, Z& siguiente, const std::atomic<bool>* parar) {
    M c, candidato;
    fmpz_get_mpz(c, z);
    mpz_add_ui(c, c, 1);
    if (mpz_even_p(c)) mpz_add_ui(c, c, 1);
    // Prime gaps near n are about ln n: a window of a few of them is sieved at a time.
    std::vector<uint8_t> compuesto(size_t(mpz_sizeinbase(c, 2)) * 2 + 64);
    for (;;) {
        CribaVentana(c, compuesto);
        for (size_t k = 0; k < compuesto.size(); ++k) {
            if (compuesto[k]) continue;
            if (Parado(parar)) return false;
            mpz_add_ui(candidato, c, 2 * k);
            Z zc;
            fmpz_set_mpz(zc, candidato);
            switch (EsPrimoProbableParable(zc, parar)) {
                case Veredicto::Primo:
                    siguiente = zc;
                    return true;
                case Veredicto::Parado:
                    return false;
                case Veredicto::Compuesto:
                    break;
            }
        }
        mpz_add_ui(c, c, 2 * compuesto.size());
    }
}
