// The game's desktop icon: the spinning stick on a sky-blue tile, between a mine and a gear. Written
// for the desktop's icon theme as PNGs at the usual sizes and, when Cairo can, as SVG.
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

namespace assetgen {

// The pixel sizes written as PNG, smallest first.
const std::vector<int>& desktopIconSizes();

// Draws the icon filling a square of `size` units from the origin.
void drawDesktopIcon(cairo_t* cr, double size);

// Writes `DIR/hicolor/NxN/apps/NAME.png` for every size and `DIR/hicolor/scalable/apps/NAME.svg`
// (when this Cairo has an SVG surface). Returns false with the reason in `error`.
bool writeDesktopIcons(const std::string& dir, const std::string& name, std::string& error);

}  // namespace assetgen
