#pragma once
// Inside the library only: value types over FLINT's integers and rationals, and the strict
// reading of decimal texts. Never included by a public header.
#include <string>
#include <string_view>
#include <utility>

#include <flint/fmpq.h>
#include <flint/fmpz.h>

class Z {
public:
    Z() { fmpz_init(v_); }
    Z(slong x) { fmpz_init_set_si(v_, x); }
    explicit Z(const fmpz_t x) { fmpz_init_set(v_, x); }
    Z(const Z& o) { fmpz_init_set(v_, o.v_); }
    Z(Z&& o) noexcept { fmpz_init(v_); fmpz_swap(v_, o.v_); }
    Z& operator=(const Z& o) { fmpz_set(v_, o.v_); return *this; }
    Z& operator=(Z&& o) noexcept { fmpz_swap(v_, o.v_); return *this; }
    ~Z() { fmpz_clear(v_); }
    fmpz* get() { return v_; }
    const fmpz* get() const { return v_; }
    operator fmpz*() { return v_; }
    operator const fmpz*() const { return v_; }
    std::string str(int base = 10) const;

private:
    fmpz_t v_;
};

class Q {
public:
    Q() { fmpq_init(v_); }
    Q(const Q& o) { fmpq_init(v_); fmpq_set(v_, o.v_); }
    Q(Q&& o) noexcept { fmpq_init(v_); fmpq_swap(v_, o.v_); }
    Q& operator=(const Q& o) { fmpq_set(v_, o.v_); return *this; }
    Q& operator=(Q&& o) noexcept { fmpq_swap(v_, o.v_); return *this; }
    ~Q() { fmpq_clear(v_); }
    fmpq* get() { return v_; }
    const fmpq* get() const { return v_; }
    operator fmpq*() { return v_; }
    operator const fmpq*() const { return v_; }
    fmpz* num() { return fmpq_numref(v_); }
    fmpz* den() { return fmpq_denref(v_); }
    const fmpz* num() const { return fmpq_numref(v_); }
    const fmpz* den() const { return fmpq_denref(v_); }
    // "p/q" in lowest terms, sign in front; an integer without "/".
    std::string str() const;

private:
    fmpq_t v_;
};

// Blanks, tabs, CR and LF around the text are ignored; then an optional sign and one or more
// decimal digits, nothing else. False (and z untouched) otherwise.
bool LeeEntero(std::string_view texto, Z& z);
// z = 10^e.
void PotenciaDeDiez(fmpz_t z, ulong e);
// An integer, "p/q" (q ≠ 0, either may carry a sign) or a decimal fraction with ',' or '.'.
bool LeeRacional(std::string_view texto, Q& q);
