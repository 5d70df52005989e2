#pragma once

// Every number the window keeps is a signed 16-bit whole number.

#include <cstdint>

namespace arithmetic {

using Value = std::int16_t;

} // namespace arithmetic
