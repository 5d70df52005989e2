// The formulas' results are defined operation by operation: each product and
// each sum is rounded to a double by itself. Compilers contract a * b + c
// into one fused multiply-add, rounded once, wherever the processor has one
// (AArch64 always; x86-64 from Haswell on, when built for it), unless told
// not to: the arithmetic's options must tell them so on every compiler and
// architecture it is built for.

#include "multiplyadd.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arithmetic::checks {
namespace {

TEST(ContractionTest, ProductIsRoundedBeforeTheSum)
{
    // (1 + 2^-30)(1 - 2^-30) = 1 - 2^-60 exactly, which rounds to 1: the
    // sum with -1 is 0, while a fused multiply-add keeps the -2^-60.
    constexpr double a = 1.0 + 0x1p-30;
    constexpr double b = 1.0 - 0x1p-30;
    ASSERT_EQ(std::fma(a, b, -1.0), -0x1p-60) << "the case no longer tells a fused multiply-add apart";
    EXPECT_EQ(multiplyAdd(a, b, -1.0), 0.0) << "a * b + c was contracted into a fused multiply-add";
}

} // namespace
} // namespace arithmetic::checks
