// The one list of everything the asset generator makes: every sprite sheet with its frames, every
// loose image, bitmap font, sound and data file, and the numbered name patterns with their ranges.
// Nothing is written that is not listed here, and tests check the game's names against this list.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/paint.h"

namespace assetgen {

// Draws one picture. The context is scaled so that one unit is one design point (two pixels), the
// origin is the picture's top-left corner and y grows downwards. `index` is the number of a frame of
// a numbered row (0 for a plain name).
using DrawFn = std::function<void(cairo_t* cr, double width, double height, int index)>;

// One row of a sheet: a plain frame name, or a printf pattern with one %d and its inclusive range.
struct FrameRow {
    std::string name;
    int first = 0;
    int last = 0;
    double width = 0;  // design points; pixels are twice this
    double height = 0;
    DrawFn draw;
};

// A frame of a sheet after numbered rows are expanded.
struct Frame {
    std::string name;
    double width = 0;
    double height = 0;
    int index = 0;
    DrawFn draw;
};

struct SheetSpec {
    std::string plistPath;  // relative to the resource root, e.g. "images/main_gameimage_1.plist"
    std::vector<FrameRow> rows;

    std::string texturePath() const;  // the .png beside the plist
    std::vector<Frame> frames() const;
};

// A picture written as its own PNG file.
struct ImageSpec {
    std::string path;  // relative to the resource root
    double width = 0;  // design points
    double height = 0;
    DrawFn draw;
};

// Look of a bitmap font: a vertical gradient fill with a rounded outline.
struct FontLook {
    Rgba top;
    Rgba bottom;
    Rgba outline;
    double outlineWidth = 3;  // pixels
};

struct FontSpec {
    std::string path;   // the .fnt, relative to the resource root; the page PNG sits beside it
    double pixelSize;   // glyph size in texture pixels (points × 2)
    FontLook look;
};

// Mono samples at 44100 Hz in [-1, 1].
using SynthFn = std::function<std::vector<float>()>;

struct SoundSpec {
    std::string path;
    double seconds;  // nominal length of the sound as heard
    bool loops;      // music and the drum roll are played looped
    SynthFn synth;
};

struct DataSpec {
    std::string path;
    std::function<std::string()> contents;
};

// A file copied from outside (the TrueType font), found by the key given on the command line.
struct CopySpec {
    std::string path;
    std::string sourceOption;  // e.g. "--ttf"
};

// A printf pattern with one integer and the numbers the game fills it with.
struct NamePattern {
    std::string pattern;
    int first;
    int last;
    bool generated;  // false for names that committed content provides (the stage maps)
};

struct Manifest {
    std::vector<SheetSpec> sheets;
    std::vector<ImageSpec> images;
    std::vector<FontSpec> fonts;
    std::vector<SoundSpec> sounds;
    std::vector<DataSpec> data;
    std::vector<CopySpec> copies;
    std::vector<NamePattern> patterns;

    // Every file written below the resource root, as relative paths, sorted.
    std::vector<std::string> files() const;
    // Every sprite-frame name of every sheet, sorted.
    std::vector<std::string> frameNames() const;
};

const Manifest& manifest();

// The folders the game searches for a bare file name, in order; the resource root itself is last.
const std::vector<std::string>& searchFolders();

}  // namespace assetgen
