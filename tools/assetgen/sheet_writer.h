// Renders the frames of a sprite sheet, packs them into one texture and writes the PNG and its
// property list (see FORMATS.md).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace assetgen {

// Renders a picture of `width` × `height` design points at content scale 2 into a new surface.
cairo_surface_t* renderPicture(double width, double height, const DrawFn& draw, int index);

// Pixel size of a picture measured in design points.
int pixelsFor(double points);

// Writes `surface` as PNG; returns false and fills `error` on failure.
bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error);

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // pixels on the sheet, y down
};

// Packs the rectangles (w, h) with a gap between them into the smallest power-of-two sheet that
// holds them; returns false when no sheet up to 4096 × 4096 does.
bool packFrames(std::vector<PackedFrame>& frames, int& sheetW, int& sheetH);

// The property list of a packed sheet.
std::string sheetPlist(const std::vector<PackedFrame>& frames, const std::string& textureFileName, int sheetW,
                       int sheetH);

// Renders, packs and writes one sheet below `root`; false with `error` on failure.
bool writeSheet(const SheetSpec& sheet, const std::string& root, std::string& error);

std::string xmlEscape(const std::string& text);

}  // namespace assetgen
