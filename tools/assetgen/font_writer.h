// Writes a bitmap font: every printable ASCII glyph (32-126) drawn in the game's rounded face with a
// gradient fill and an outline, packed onto one PNG page, described by an AngelCode BMFont text file.
#pragma once

#include <string>

#include "tools/assetgen/manifest.h"

namespace assetgen {

// The .fnt text and page for `font`, written below `root`; false with `error` on failure.
bool writeBitmapFont(const FontSpec& font, const std::string& root, std::string& error);

// The page PNG's path (relative to the root) for a font.
std::string fontPagePath(const FontSpec& font);

}  // namespace assetgen
