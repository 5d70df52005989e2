#pragma once

// One row of a table: the value an operation gives, or the kind it fails with.

#include "arithmetic/error.h"
#include "arithmetic/value.h"

#include <gtest/gtest.h>

#include <ostream>
#include <variant>

namespace arithmetic {

using Outcome = std::variant<Value, ArithmeticErrorKind>;

// Found by argument-dependent lookup through ArithmeticErrorKind.
inline void PrintTo(const Outcome &outcome, std::ostream *os)
{
    if (const Value *value = std::get_if<Value>(&outcome))
        *os << *value;
    else
        *os << kindName(std::get<ArithmeticErrorKind>(outcome));
}

namespace checks {

template <typename Operation>
Outcome outcomeOf(Operation &&operation)
{
    try {
        return Outcome{operation()};
    } catch (const ArithmeticError &error) {
        return Outcome{error.kind()};
    }
}

inline constexpr auto Overflow = ArithmeticErrorKind::Overflow;
inline constexpr auto TypeMismatch = ArithmeticErrorKind::TypeMismatch;
inline constexpr auto FloatingPointFault = ArithmeticErrorKind::FloatingPointFault;

} // namespace checks
} // namespace arithmetic
