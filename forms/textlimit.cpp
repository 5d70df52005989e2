#include "forms/textlimit.h"

namespace forms {

TextTooLong::TextTooLong(std::string_view controlName, std::size_t length)
    : std::runtime_error(std::string(controlName) + " refused a text of " + std::to_string(length) +
                         " characters: it takes at most " + std::to_string(kTextBoxCapacity)),
      m_controlName(controlName), m_length(length)
{
}

} // namespace forms
