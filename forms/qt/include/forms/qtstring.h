#pragma once

// The forms layer's texts (UTF-16, standard C++) as Qt's strings, which hold
// the same units: copied, never decoded.

#include <QString>

#include <string_view>

namespace forms {

[[nodiscard]] inline QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

} // namespace forms
