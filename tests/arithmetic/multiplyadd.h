#pragma once

// a * b + c, written as the arithmetic writes its formulas and compiled with
// the arithmetic target's own options (see CMakeLists.txt), in a file of its
// own so that no call's constants fold into it.

namespace arithmetic::checks {

[[nodiscard]] double multiplyAdd(double a, double b, double c) noexcept;

} // namespace arithmetic::checks
