#pragma once
#include <stdexcept>

// The program's one arithmetic error: a value left the range of its type (a fixed-point
// overflow, a rounding beyond 32 bits, a range that does not fit). Handlers that skip a step
// on an overflow catch exactly this type.
class ErrorDesbordamiento : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};
