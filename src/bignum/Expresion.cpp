/*
 * Evaluates a text in one pass, computing values while it parses and building no tree. Control
 * descends from sums through products, signs and powers to numbers, brackets and calls, and each
 * level hands its Q up to the operators that combine it. The parser's methods share one position
 * in the text, which moves only forward. In the integer domain every denominator stays 1, so the
 * operators work on numerators alone. Any broken rule throws one private exception, which the
 * static entry point turns into false.
 */
#include "bignum/Expresion.h"

#include <cstring>
#include <new>
#include <vector>

#include "bignum/BigNum.h"
#include "bignum/Factorizacion.h"

namespace {

// Brackets, unary signs and exponents together; deep enough for any sensible text, shallow
// enough for the stack of a worker thread.
constexpr int kProfundidadMaxima = 1000;

// Ends an evaluation; caught only in Expresion::Evalua.
struct ErrorEvaluacion {};

[[noreturn]] void Falla() {
    throw ErrorEvaluacion{};
}

void Exige(bool condicion) {
    if (!condicion) Falla();
}

bool EsBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool EsLetra(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool EsAbre(char c) {
    return c == '(' || c == '[' || c == '{';
}

// `minusculas` must be lowercase already. Setting bit 0x20 lowers a letter and leaves a digit as
// it is, and Llamada passes nothing else.
bool MismoNombre(std::string_view nombre, std::string_view minusculas) {
    if (nombre.size() != minusculas.size()) return false;
    for (size_t i = 0; i < nombre.size(); ++i)
        if ((nombre[i] | 0x20) != minusculas[i]) return false;
    return true;
}

const fmpz* DiezALaLimite() {
    // Built at the first borderline comparison and then kept, since a million-digit power is
    // costly to recompute.
    static const Z diez = [] {
        Z z;
        PotenciaDeDiez(z, kDigitosLimite);
        return z;
    }();
    return diez;
}

// Holds for values in lowest terms with a positive denominator, the form every operation here
// leaves: 6/3 is stored as 2/1.
bool EsEntero(const Q& q) {
    return fmpz_is_one(q.den());
}

void ExigeLimite(const Q& v) {
    Exige(CabeEnLimite(v.get()));
}

// A rational operation multiplies numerators and denominators crosswise before reducing;
// operands within the limit keep those products within twice the limit.
void ExigeProductoCruzado(const fmpz* a, const fmpz* b) {
    Exige(fmpz_bits(a) + fmpz_bits(b) <= 2 * kBitsLimite + 2);
}

// Intermediate sums obey the limit too: one that exceeds it fails even if a later term would bring
// it back.
void Adiciona(Q& a, const Q& b, bool resta, bool racional) {
    if (racional) {
        ExigeProductoCruzado(a.num(), b.den());
        ExigeProductoCruzado(b.num(), a.den());
        ExigeProductoCruzado(a.den(), b.den());
        if (resta)
            fmpq_sub(a, a, b);
        else
            fmpq_add(a, a, b);
    } else if (resta) {
        fmpz_sub(a.num(), a.num(), b.num());
    } else {
        fmpz_add(a.num(), a.num(), b.num());
    }
    ExigeLimite(a);
}

void Multiplica(Q& a, const Q& b, bool racional) {
    // Zero leaves early because it has 0 bits, and the unsigned estimate below would wrap at 0 + 0
    // − 1.
    if (fmpq_is_zero(a) || fmpq_is_zero(b)) {
        fmpq_zero(a);
        return;
    }
    if (racional) {
        ExigeProductoCruzado(a.num(), b.num());
        ExigeProductoCruzado(a.den(), b.den());
        fmpq_mul(a, a, b);
    } else {
        // Nothing cancels: the product has at least bits(a) + bits(b) − 1 bits.
        Exige(fmpz_bits(a.num()) + fmpz_bits(b.num()) - 1 <= kBitsLimite);
        // The estimate may be one bit short (7·7 = 49 takes 6 bits, not 3 + 3 − 1 = 5), so the
        // exact check still follows.
        fmpz_mul(a.num(), a.num(), b.num());
    }
    ExigeLimite(a);
}

void Divide(Q& a, const Q& b, bool racional) {
    Exige(!fmpq_is_zero(b));
    if (racional) {
        ExigeProductoCruzado(a.num(), b.den());
        ExigeProductoCruzado(a.den(), b.num());
        fmpq_div(a, a, b);
        ExigeLimite(a);
    } else {
        // Rounds towards minus infinity: −7/2 gives −4. The quotient is never larger in magnitude
        // than the dividend, so it needs no limit check.
        fmpz_fdiv_q(a.num(), a.num(), b.num());
    }
}

// The least non-negative remainder modulo |m|.
void Resto(Q& a, const Q& m) {
    // Integers are required in both domains. The sign of m does not matter: −7 % 3 and −7 % −3
    // both give 2.
    Exige(EsEntero(a) && EsEntero(m) && !fmpz_is_zero(m.num()));
    Z modulo;
    fmpz_abs(modulo, m.num());
    fmpz_mod(a.num(), a.num(), modulo);
}

// 0, 1 and −1 by value: their powers stay small whatever the exponent's size.
void ElevaTrivial(Q& base, const fmpz* e) {
    // 0^0 is 1, a negative power of 0 fails as a division by zero, and a positive one leaves 0. An
    // odd power of ±1 leaves the base as it is, even when negative.
    if (fmpq_is_zero(base)) {
        Exige(fmpz_sgn(e) >= 0);
        if (fmpz_is_zero(e)) fmpq_one(base);
    } else if (fmpz_is_even(e)) {
        fmpq_one(base);
    }
}

// |z|^n has more than (bits(z) − 1)·n bits: refuse before computing what cannot fit.
void ExigeCotaPotencia(const fmpz* z, ulong n) {
    const flint_bitcnt_t bits = fmpz_bits(z);
    // With one bit or none the power does not grow, and the division would be by zero. For 10 (4
    // bits) n may reach 3321929 / 3 = 1107309; the exact check after the power rejects what slips
    // through.
    if (bits > 1) Exige(n <= kBitsLimite / (bits - 1));
}

void Eleva(Q& base, const Q& exponente, bool racional) {
    Exige(EsEntero(exponente));
    const fmpz* e = exponente.num();
    const bool negativo = fmpz_sgn(e) < 0;
    // Comes before the trivial bases, so even 1^−1 fails in the integer domain.
    Exige(racional || !negativo);
    // Must precede the word-size test on the exponent: (−1)^(10^30) is valid, while any other base
    // with such an exponent could not fit.
    if (EsEntero(base) && fmpz_cmpabs(base.num(), Z(1)) <= 0) {
        ElevaTrivial(base, e);
        return;
    }
    Exige(fmpz_abs_fits_ui(e));
    Z magnitud;
    fmpz_abs(magnitud, e);
    const ulong n = fmpz_get_ui(magnitud);
    // Turns 2^−3 into (1/2)^3, so that one positive power serves both signs.
    if (negativo) fmpq_inv(base, base);  // base ≠ 0 here
    ExigeCotaPotencia(base.num(), n);
    ExigeCotaPotencia(base.den(), n);
    // Coprime numerator and denominator stay coprime: no reduction needed.
    fmpz_pow_ui(base.num(), base.num(), n);
    fmpz_pow_ui(base.den(), base.den(), n);
    ExigeLimite(base);
}

Q Mcd(const Q& a, const Q& b) {
    Exige(EsEntero(a) && EsEntero(b));
    // A new Q is 0/1, so writing the numerator alone gives a valid integer.
    Q r;
    fmpz_gcd(r.num(), a.num(), b.num());
    return r;
}

// φ(n) = Π p^(e−1)·(p − 1) over a complete factorization of n.
Q Fi(const Q& n) {
    Exige(EsEntero(n) && fmpz_sgn(n.num()) > 0);
    const Factorizacion f = FactorizaEntero(Z(n.num()).str(), PresupuestoFactorizacion(), ParadaDelHilo());
    // An unfinished factorization lists its unsplit rest as a factor with exponent 1, which the
    // formula would wrongly take for a prime.
    Exige(f.completa);
    Q r;
    fmpq_one(r);
    Z p, potencia;
    for (const auto& [primo, exponente] : f.factores) {
        // An exponent of 0 would wrap in the subtraction below. For 12 = 2^2·3 the loop multiplies
        // 2·1 and then 1·2, giving 4.
        Exige(exponente >= 1 && LeeEntero(primo, p));
        fmpz_pow_ui(potencia, p, exponente - 1);
        fmpz_mul(r.num(), r.num(), potencia);
        fmpz_sub_ui(p, p, 1);
        fmpz_mul(r.num(), r.num(), p);
    }
    return r;
}

}  // namespace

bool CabeEnLimite(const fmpz* z) {
    const flint_bitcnt_t bits = fmpz_bits(z);
    // Only an equal bit count needs the comparison. On a small scale, 1000 has 10 bits: 511 surely
    // has three digits or fewer and 1024 surely more, but 999 and 1000 both have 10 bits.
    if (bits != kBitsLimite) return bits < kBitsLimite;
    return fmpz_cmpabs(z, DiezALaLimite()) < 0;
}

bool CabeEnLimite(const fmpq* q) {
    return CabeEnLimite(fmpq_numref(q)) && CabeEnLimite(fmpq_denref(q));
}

namespace {

void AnadeEntero(const fmpz* z, std::string& texto, int base) {
    // Appends after what `texto` already holds, which lets a denominator follow the "/".
    const size_t inicio = texto.size();
    texto.resize(inicio + fmpz_sizeinbase(z, base) + 2);  // sign and terminator
    fmpz_get_str(texto.data() + inicio, base, z);
    // The size estimate may be one digit too high and there may be no sign, so the real length is
    // measured.
    texto.resize(inicio + std::strlen(texto.data() + inicio));
}

}  // namespace

void EscribeEntero(const fmpz* z, std::string& texto, int base) {
    texto.clear();
    AnadeEntero(z, texto, base);
}

void EscribeRacional(const fmpq* q, std::string& texto) {
    EscribeEntero(fmpq_numref(q), texto);
    if (fmpz_is_one(fmpq_denref(q))) return;
    texto += '/';
    AnadeEntero(fmpq_denref(q), texto, 10);
}

bool Expresion::Evalua(std::string_view texto, Dominio dominio, Q& valor) noexcept {
    try {
        Expresion e(texto, dominio);
        Q v = e.Suma();
        e.Mira();
        // Compares positions because Mira also returns '\0' for such a byte inside the text. "2 3"
        // fails here: the sum ends before the 3.
        if (e.pos_ != texto.size()) return false;
        // The first write to the caller's value, after everything has succeeded.
        valor = std::move(v);
        return true;
    } catch (const ErrorEvaluacion&) {
    } catch (const std::bad_alloc&) {
    } catch (...) {
        // The factorization engine runs foreign code (threads, a child program).
    }
    return false;
}

// Moves past the blanks but leaves the character unread; callers advance pos_ themselves once they
// accept it.
char Expresion::Mira() {
    while (pos_ < texto_.size() && EsBlanco(texto_[pos_])) ++pos_;
    return pos_ < texto_.size() ? texto_[pos_] : '\0';
}

bool Expresion::EsDigito(size_t pos) const {
    return pos < texto_.size() && texto_[pos] >= '0' && texto_[pos] <= '9';
}

bool Expresion::EsSeparadorDecimal(size_t pos) const {
    if (!Racional() || pos >= texto_.size()) return false;
    // The count also covers plain brackets nested in a call, so "(1,5)" inside mcd's brackets is
    // no decimal.
    return texto_[pos] == '.' || (texto_[pos] == ',' && argumentosAbiertos_ == 0);
}

void Expresion::Cierra(char abre) {
    const char cierra = abre == '(' ? ')' : abre == '[' ? ']' : '}';
    // The kinds must match: "(2]" fails.
    Exige(Mira() == cierra);
    ++pos_;
}

// Folding as it reads makes the operators group from the left: 7−2−1 is 4.
Q Expresion::Suma() {
    Q v = Termino();
    for (char c = Mira(); c == '+' || c == '-'; c = Mira()) {
        ++pos_;
        Adiciona(v, Termino(), c == '-', Racional());
    }
    return v;
}

// Also groups from the left, so 7/2*2 is 6 with integers and 7 with rationals.
Q Expresion::Termino() {
    Q v = Unario();
    for (char c = Mira(); c == '*' || c == '/' || c == '%'; c = Mira()) {
        ++pos_;
        const Q w = Unario();
        if (c == '*')
            Multiplica(v, w, Racional());
        else if (c == '/')
            Divide(v, w, Racional());
        else
            Resto(v, w);
    }
    return v;
}

Q Expresion::Unario() {
    // Every recursion of the grammar passes through here, so this bounds the stack.
    struct Nivel {
        // When this throws, the destructor does not run and the count stays raised, which is
        // harmless as the evaluation ends there.
        explicit Nivel(int& n) : n_(n) { Exige(++n_ <= kProfundidadMaxima); }
        ~Nivel() { --n_; }
        int& n_;
    } nivel(profundidad_);

    const char c = Mira();
    if (c != '+' && c != '-') return Potencia();
    ++pos_;
    // The sign applies to the whole power that follows: −2^2 is −4.
    Q v = Unario();
    if (c == '-') fmpq_neg(v, v);
    return v;
}

Q Expresion::Potencia() {
    Q base = Primario();
    if (Mira() != '^') return base;
    ++pos_;
    // Reading the exponent as a signed operand allows 2^−1 and groups powers from the right: 2^3^2
    // is 2^9 = 512.
    Eleva(base, Unario(), Racional());
    return base;
}

Q Expresion::Primario() {
    const char c = Mira();
    // Relies on Mira having left pos_ on the first non-blank character.
    if (EsDigito(pos_) || EsSeparadorDecimal(pos_)) return Numero();
    if (EsLetra(c)) return Llamada();
    Exige(EsAbre(c));
    ++pos_;
    Q v = Suma();
    Cierra(c);
    return v;
}

Q Expresion::Numero() {
    const size_t inicio = pos_;
    while (EsDigito(pos_)) ++pos_;
    const std::string_view entera = texto_.substr(inicio, pos_ - inicio);
    std::string_view fraccion;
    if (EsSeparadorDecimal(pos_)) {
        const size_t desde = ++pos_;
        while (EsDigito(pos_)) ++pos_;
        fraccion = texto_.substr(desde, pos_ - desde);
    }
    Exige(!entera.empty() || !fraccion.empty());
    // Counts written digits, leading and trailing zeros included, before any costly conversion.
    Exige(entera.size() + fraccion.size() <= kDigitosLimite);

    std::string digitos;
    digitos.reserve(entera.size() + fraccion.size());
    digitos.append(entera).append(fraccion);
    Q v;
    fmpz_set_str(v.num(), digitos.c_str(), 10);
    if (!fraccion.empty()) {
        // "2.50" becomes 250/100 and reduces to 5/2.
        PotenciaDeDiez(v.den(), fraccion.size());
        fmpq_canonicalise(v);
    }
    // Still needed after the digit count: a million decimals ending in 1 leave the denominator
    // 10^1,000,000, one digit too long.
    ExigeLimite(v);
    return v;
}

Q Expresion::Llamada() {
    const size_t inicio = pos_;
    while (pos_ < texto_.size() && (EsLetra(texto_[pos_]) || EsDigito(pos_))) ++pos_;
    const std::string_view nombre = texto_.substr(inicio, pos_ - inicio);
    // 0 marks an unknown name. Digits belong to the name, so "fi2(5)" is unknown rather than a
    // call of fi.
    const size_t aridad = MismoNombre(nombre, "fi") ? 1 : MismoNombre(nombre, "mcd") ? 2 : 0;
    Exige(aridad > 0);
    const char abre = Mira();
    Exige(EsAbre(abre));
    ++pos_;

    std::vector<Q> argumentos;
    ++argumentosAbiertos_;  // a failure ends the whole evaluation, so no unwinding is needed
    argumentos.push_back(Suma());
    for (char c = Mira(); c == ',' || c == ';'; c = Mira()) {
        // Refuses a surplus argument before evaluating it; one missing is caught after the bracket
        // closes.
        Exige(argumentos.size() < aridad);
        ++pos_;
        argumentos.push_back(Suma());
    }
    --argumentosAbiertos_;
    Cierra(abre);
    Exige(argumentos.size() == aridad);
    return aridad == 1 ? Fi(argumentos[0]) : Mcd(argumentos[0], argumentos[1]);
}

namespace {

// The result is written only once the value is complete, so both strings may be the same object.
// Running out of memory while writing counts as a failure, and every failure leaves `resultado`
// empty.
int Evalua(const std::string& expresion, Expresion::Dominio dominio, std::string& resultado) {
    Q valor;
    try {
        if (Expresion::Evalua(expresion, dominio, valor)) {
            EscribeRacional(valor, resultado);
            return 1;
        }
    } catch (const std::bad_alloc&) {
    }
    resultado.clear();
    return 0;
}

}  // namespace

int ZEval(const std::string& expresion, std::string& resultado) {
    return Evalua(expresion, Expresion::Dominio::Enteros, resultado);
}

int32_t QEval(const std::string& expresion, std::string& resultado) {
    return Evalua(expresion, Expresion::Dominio::Racionales, resultado);
}
