#pragma once
// Inside the library only: the expression evaluator behind ZEval and QEval, the size limit
// that every value the library builds obeys, and the writing of values as decimal text.
#include <string>
#include <string_view>

#include "bignum/Enteros.h"

// The digits after the point that ToDecimal writes (InitBigNum's value, kept within 1..10^6).
int PrecisionBigNum();

// No value may exceed 1,000,000 decimal digits; 10^1,000,000 has kBitsLimite bits, so a value
// with more bits is certainly too big and one with fewer certainly fits.
inline constexpr size_t kDigitosLimite = 1000000;
inline constexpr flint_bitcnt_t kBitsLimite = 3321929;

// True when |z| has at most kDigitosLimite decimal digits.
bool CabeEnLimite(const fmpz* z);
// Both the numerator and the denominator within the limit.
bool CabeEnLimite(const fmpq* q);

// z in `base` (2..36, lowercase digits) written straight into `texto`: results may be huge,
// so no intermediate copy.
void EscribeEntero(const fmpz* z, std::string& texto, int base = 10);
// "p/q" in lowest terms with the sign in front; an integer without "/".
void EscribeRacional(const fmpq* q, std::string& texto);

// A recursive-descent reader of arithmetic expressions: sums, products, exact or floored
// quotients, remainders, powers, brackets of three kinds and the functions Fi and mcd.
// Every failure (syntax, division by zero, size, depth) ends the evaluation at once.
class Expresion {
public:
    enum class Dominio { Enteros, Racionales };

    // The value of `texto`, or false (and `valor` untouched). Never throws.
    static bool Evalua(std::string_view texto, Dominio dominio, Q& valor) noexcept;

private:
    Expresion(std::string_view texto, Dominio dominio) : texto_(texto), dominio_(dominio) {}

    Q Suma();
    Q Termino();
    Q Unario();
    Q Potencia();
    Q Primario();
    Q Numero();
    Q Llamada();

    bool Racional() const { return dominio_ == Dominio::Racionales; }
    // The next character after blanks, '\0' at the end of the text.
    char Mira();
    bool EsDigito(size_t pos) const;
    // The decimal point, in fractions only: '.', or ',' wherever '.' may stand outside a
    // function's brackets, where a comma always separates arguments (mcd(36,48) is a gcd, not
    // φ of 36.48). Either may stand without digits on one side (".5", ",5", "3,").
    bool EsSeparadorDecimal(size_t pos) const;
    void Cierra(char abre);

    std::string_view texto_;
    Dominio dominio_;
    size_t pos_ = 0;
    int profundidad_ = 0;
    int argumentosAbiertos_ = 0;  // function brackets around the current position
};
