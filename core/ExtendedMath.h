// Exact arithmetic for the recognition: every intermediate in the 80-bit
// extended format (long double on x86-64, 64-bit significand, round to
// nearest), a float store exactly where the algorithm rounds, and the
// floating-point faults turned into the errors the user is shown.
//
// Faults are detected where the hardware would trap them: a division is
// checked before it runs, a store checks what it rounded. Underflow,
// denormals and inexact results pass silently.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the recognition needs the 80-bit extended format (x86-64 long double)");

inline constexpr const char* SInvalidOperation = "Invalid floating point operation";
inline constexpr const char* SZeroDivide = "Floating point division by zero";
inline constexpr const char* SOverflow = "Floating point overflow";
inline constexpr const char* SDivByZero = "Division by zero";

[[noreturn]] void ThrowInvalidOperation();
[[noreturn]] void ThrowZeroDivide();
[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowDivByZero();

// r(v): v rounded to the nearest float, ties to even, as a store does.
// A value beyond the float range is "Floating point overflow"; a NaN is
// "Invalid floating point operation".
inline float StoreSingle(Extended value) {
  if (std::isnan(value)) ThrowInvalidOperation();
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) ThrowOverflow();
  return stored;
}

// a / b in extended precision: 0/0 is "Invalid floating point operation",
// x/0 otherwise "Floating point division by zero".
inline Extended DivideExtended(Extended numerator, Extended denominator) {
  if (denominator == 0) {
    if (numerator == 0 || std::isnan(numerator)) ThrowInvalidOperation();
    ThrowZeroDivide();
  }
  return numerator / denominator;
}

// Whole-number division, remainder dropped; by zero is "Division by zero".
inline std::int32_t DivideWhole(std::int32_t numerator, std::int32_t denominator) {
  if (denominator == 0) ThrowDivByZero();
  return numerator / denominator;
}
