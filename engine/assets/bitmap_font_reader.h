// AngelCode BMFont text (.fnt) reader: turns a font description into plain data that a bitmap label
// lays out from. Only the text flavour is read; binary and XML flavours are refused with an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/read_result.h"

namespace engine {

// One glyph: its rectangle on a page (texture pixels, y down from the page's top-left corner), where
// to draw it relative to the pen (xoffset, yoffset from the line's top) and how far the pen moves.
struct BitmapFontChar {
    uint32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int page = 0;
    int channel = 15;
};

struct BitmapFontInfo {
    std::string face;
    int size = 0;  // negative in some generators' files: "match char height" — kept as written
    bool bold = false;
    bool italic = false;
    std::string charset;
    bool unicode = false;
    int stretchH = 100;
    bool smooth = false;
    int aa = 1;
    int padding[4] = {0, 0, 0, 0};  // up, right, down, left
    int spacing[2] = {0, 0};        // horizontal, vertical
    int outline = 0;
};

struct BitmapFontCommon {
    int lineHeight = 0;  // pixels from one line's top to the next
    int base = 0;        // pixels from a line's top to the baseline
    int scaleW = 0;      // page texture size in pixels
    int scaleH = 0;
    int pages = 0;
    bool packed = false;
};

struct BitmapFontData {
    BitmapFontInfo info;
    BitmapFontCommon common;
    // Page file names as written in the file, indexed by page id.
    std::vector<std::string> pages;
    // The same names joined to the directory of the .fnt file (readBitmapFont only; parseBitmapFont
    // leaves them equal to `pages`).
    std::vector<std::string> pagePaths;
    std::unordered_map<uint32_t, BitmapFontChar> chars;
    // Keyed by (first << 32) | second.
    std::unordered_map<uint64_t, int> kernings;

    // nullptr when the font has no glyph for `id`.
    const BitmapFontChar* findChar(uint32_t id) const;
    // Extra advance in pixels between `first` and `second`; 0 when the pair has no entry.
    int getKerning(uint32_t first, uint32_t second) const;
};

// Reads and checks the file at `path` (a real path; resolve search paths before calling).
ReadResult<BitmapFontData> readBitmapFont(const std::string& path);

// Parses text already in memory; `nameForErrors` is put at the front of any error message.
ReadResult<BitmapFontData> parseBitmapFont(std::string_view text, const std::string& nameForErrors);

}  // namespace engine
