#include "multiplyadd.h"

namespace arithmetic::testing {

double multiplyAdd(double a, double b, double c) noexcept { return a * b + c; }

} // namespace arithmetic::testing
