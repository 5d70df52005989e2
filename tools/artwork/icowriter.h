#pragma once

#include "icon.h"

#include <QByteArray>

#include <span>

namespace artwork {

// Writes a Windows .ico whose images are 4-bit DIBs on the VGA palette, each followed by its
// 1-bit AND mask; transparent pixels get mask bit 1 over colour 0 so they do not invert.
[[nodiscard]] QByteArray encodeIco(std::span<const IndexedIcon> icons);

} // namespace artwork
