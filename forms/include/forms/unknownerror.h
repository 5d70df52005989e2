#pragma once

// What a handler's error becomes on its way to the report when it is of no
// standard exception type: it still reaches the user, and the program goes on.

#include <stdexcept>

namespace forms {

class UnknownError : public std::runtime_error {
public:
    UnknownError() : std::runtime_error("error of unknown type") {}
};

} // namespace forms
