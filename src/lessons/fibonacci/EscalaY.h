#pragma once
#include <cstdint>

// The value the top of the vertical axis stands for in both Fibonacci plots. It is one value
// for the whole program: the Fibonacci window sets it to F(46) when it opens and every run of
// the recursion window sets it to F(n), and each drawing or pointer reading in either window
// uses the value it has at that moment. 0 until one of them sets it.
extern int32_t EscalaY;
