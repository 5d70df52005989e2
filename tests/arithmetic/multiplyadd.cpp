#include "multiplyadd.h"

namespace arithmetic::checks {

double multiplyAdd(double a, double b, double c) noexcept { return a * b + c; }

} // namespace arithmetic::checks
