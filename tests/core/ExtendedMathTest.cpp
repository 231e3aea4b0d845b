// The exact-arithmetic helpers: float stores round to nearest with ties to
// even and turn overflow and NaN into the user's errors; extended and whole
// divisions report their zero divisors with the right message.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/ExtendedMath.h"
#include "platform/Exception.h"

namespace {

// Turns the outcome of a call into a string, so one table can hold returns and throws alike. Only
// Exception is caught; another type leaves the helper and fails the test in gtest. A call that
// returns gives "(no error)", which equals none of the expected messages, so a missing throw shows
// as a mismatch.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no error)";
}

TEST(StoreSingle, RoundsToNearestWithTiesToEven) {
  struct Case {
    const char* name;
    Extended value;
    float expected;
  };
  const float floatMax = std::numeric_limits<float>::max();  // 2^128 - 2^104
  // Floats just above 1 lie 2^-23 apart, so 2^-24 is exactly half a step and 3*2^-24 one and a
  // half. The inputs are long double because the bits below float precision must still be there
  // when StoreSingle rounds. The overflow case lies 2^103 - 2^90 above float max, just under the
  // half step of 2^103, so it rounds back down.
  const std::vector<Case> cases = {
      {"1 + 2^-24: tie, down to even 1", 1 + std::ldexp(1.0L, -24), 1.0f},
      {"1 + 3*2^-24: tie, up to even 1 + 2^-22", 1 + 3 * std::ldexp(1.0L, -24), 1.0f + std::ldexp(1.0f, -22)},
      {"1 + 2^-24 + 2^-40: above the tie", 1 + std::ldexp(1.0L, -24) + std::ldexp(1.0L, -40),
       1.0f + std::ldexp(1.0f, -23)},
      {"-(1 + 2^-24): symmetric", -(1 + std::ldexp(1.0L, -24)), -1.0f},
      {"just below the overflow tie", std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103) - std::ldexp(1.0L, 90),
       floatMax},
      {"underflow passes silently", std::ldexp(1.0L, -200), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison is exact, with no tolerance, since a result one float step away is the fault
    // looked for.
    EXPECT_EQ(StoreSingle(c.value), c.expected);
  }
}

TEST(ExtendedMath, FaultsBecomeTheUsersErrors) {
  struct Case {
    const char* name;
    std::function<void()> action;
    const char* message;
  };
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  // A zero divisor does not settle the message alone: 0 / 0 and NaN / 0 are invalid operations,
  // while 1 / 0 and -1 / 0 are divisions by zero. Whole division has one message, even for 0 / 0.
  const std::vector<Case> cases = {
      {"store beyond float", [] { StoreSingle(1e39L); }, "Floating point overflow"},
      {"store below -float max", [] { StoreSingle(-1e39L); }, "Floating point overflow"},
      // 2^128 - 2^103 is halfway between float max (odd) and 2^128: rounds up
      {"store at the overflow tie", [] { StoreSingle(std::ldexp(1.0L, 128) - std::ldexp(1.0L, 103)); },
       "Floating point overflow"},
      {"store NaN", [nan] { StoreSingle(nan); }, "Invalid floating point operation"},
      {"0 / 0", [] { DivideExtended(0, 0); }, "Invalid floating point operation"},
      {"NaN / 0", [nan] { DivideExtended(nan, 0); }, "Invalid floating point operation"},
      {"1 / 0", [] { DivideExtended(1, 0); }, "Floating point division by zero"},
      {"-1 / 0", [] { DivideExtended(-1, 0); }, "Floating point division by zero"},
      {"whole 7 / 0", [] { DivideWhole(7, 0); }, "Division by zero"},
      {"whole 0 / 0", [] { DivideWhole(0, 0); }, "Division by zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf(c.action), c.message);
  }
}

TEST(DivideWhole, TruncatesTowardZero) {
  struct Case {
    std::int32_t numerator;
    std::int32_t denominator;
    std::int32_t expected;
  };
  // All four sign pairs are here because flooring differs only when the signs differ: -7 / 2 is -3
  // truncated but -4 floored.
  const Case cases[] = {{7, 2, 3}, {-7, 2, -3}, {7, -2, -3}, {-7, -2, 3}, {1, 3, 0}, {-1, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.numerator) + " / " + std::to_string(c.denominator));
    EXPECT_EQ(DivideWhole(c.numerator, c.denominator), c.expected);
  }
}

TEST(DivideExtended, DividesInExtendedPrecision) {
  // 1/3 held in 64 significand bits differs from its double rounding.
  const Extended third = DivideExtended(1, 3);
  // The right side is rounded to double first and then widened, so a quotient that passed through
  // double would be equal and fail here. This needs an Extended wider than double.
  EXPECT_NE(third, static_cast<Extended>(1.0 / 3.0));
  EXPECT_EQ(DivideExtended(6, 3), 2);
}

}  // namespace
