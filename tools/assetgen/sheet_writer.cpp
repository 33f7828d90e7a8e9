// Renders the frames of a sprite sheet, packs them into one texture and writes the PNG and its
// property list.
#include "tools/assetgen/sheet_writer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace assetgen {

namespace {
// writeSheet drives the work: it renders every frame to its own surface, packs the pixel sizes
// into a sheet, copies the pictures into one atlas and writes the PNG, then the property list. The
// rendered pictures and the packed entries are parallel lists, so both must keep the same order.
// Failures come back as false with a message in error, and the property list is written only once
// the PNG has succeeded.
constexpr int kGap = 2;  // transparent pixels between frames, so filtering never bleeds
constexpr int kMaxSide = 4096;

std::string baseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}
}  // namespace

// Two pixels per point, rounded to nearest: 4.3 points give 9 pixels. At least 1, so that tiny
// frames still get a surface.
int pixelsFor(double points) { return std::max(1, int(std::lround(points * 2.0))); }

cairo_surface_t* renderPicture(double width, double height, const DrawFn& draw, int index) {
    int pw = pixelsFor(width);
    int ph = pixelsFor(height);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    // Scales by the rounded size, so the drawing fills the surface exactly: 9 / 4.3 = 2.093
    // instead of 2. Width and height must be above zero, as they divide here.
    cairo_scale(cr, pw / width, ph / height);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    if (draw) draw(cr, width, height, index);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // The caller owns the surface and has to destroy it.
    return surface;
}

bool writePng(cairo_surface_t* surface, const std::string& path, std::string& error) {
    if (std::filesystem::path(path).has_parent_path()) std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool packFrames(std::vector<PackedFrame>& frames, int& sheetW, int& sheetH) {
    long area = 0;
    int widest = 1, tallest = 1;
    for (const PackedFrame& f : frames) {
        // Each frame is charged one gap per direction. The sum only rules out sheets that are
        // surely too small; the packer decides the rest.
        area += long(f.w + kGap) * (f.h + kGap);
        widest = std::max(widest, f.w + kGap * 2);
        tallest = std::max(tallest, f.h + kGap * 2);
    }
    // Candidate sheets in order of area, squarest first.
    std::vector<std::pair<int, int>> sizes;
    for (int w = 64; w <= kMaxSide; w *= 2)
        for (int h = 64; h <= kMaxSide; h *= 2)
            if (long(w) * h >= area && w >= widest && h >= tallest) sizes.push_back({w, h});
    // Of equal areas the squarer goes first and then the wider: 128 x 128, 256 x 64, 64 x 256.
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long aa = long(a.first) * a.second, bb = long(b.first) * b.second;
        if (aa != bb) return aa < bb;
        int da = std::abs(a.first - a.second), db = std::abs(b.first - b.second);
        if (da != db) return da < db;
        return a.first > b.first;
    });
    for (auto [w, h] : sizes) {
        // One node per pixel of width is what stb_rect_pack needs to pack without losing
        // precision.
        std::vector<stbrp_node> nodes(w);
        stbrp_context ctx;
        // The target is one gap smaller, every rectangle one gap larger, and results move by one
        // gap, which leaves a border on all sides. A 30 x 20 frame packed at 0, 0 is stored at 2,
        // 2 and ends at x = 32; its neighbour starts at 34.
        stbrp_init_target(&ctx, w - kGap, h - kGap, nodes.data(), int(nodes.size()));
        std::vector<stbrp_rect> rects(frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            rects[i].id = int(i);
            rects[i].w = frames[i].w + kGap;
            rects[i].h = frames[i].h + kGap;
        }
        // 1 means that every rectangle found a place; otherwise the next larger candidate is
        // tried. Frames and sheet size are written only on success.
        if (stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1) {
            for (const stbrp_rect& r : rects) {
                frames[r.id].x = r.x + kGap;
                frames[r.id].y = r.y + kGap;
            }
            sheetW = w;
            sheetH = h;
            return true;
        }
    }
    return false;
}

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Works character by character, so the & of an entity just added is never escaped again.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string sheetPlist(const std::vector<PackedFrame>& frames, const std::string& textureFileName, int sheetW,
                       int sheetH) {
    std::vector<const PackedFrame*> sorted;
    for (const PackedFrame& f : frames) sorted.push_back(&f);
    // Sorts pointers, not the frames, so the caller's order stays intact and the listing does not
    // depend on where frames were packed.
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->name < b->name; });

    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n"
      << "    <key>frames</key>\n    <dict>\n";
    for (const PackedFrame* f : sorted) {
        // Frames are neither trimmed nor turned, so the offset is zero and the source size equals
        // the packed size.
        o << "        <key>" << xmlEscape(f->name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << f->x << "," << f->y << "},{" << f->w << ","
          << f->h << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << f->w << "," << f->h
          << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f->w << "," << f->h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(textureFileName) << "</string>\n"
      << "        <key>size</key>\n        <string>{" << sheetW << "," << sheetH << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(textureFileName) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

bool writeSheet(const SheetSpec& sheet, const std::string& root, std::string& error) {
    std::vector<Frame> frames = sheet.frames();
    std::vector<cairo_surface_t*> pictures;
    std::vector<PackedFrame> packed;
    for (const Frame& f : frames) {
        cairo_surface_t* s = renderPicture(f.width, f.height, f.draw, f.index);
        pictures.push_back(s);
        // Takes sizes from the surface, so they include the rounding done in pixelsFor.
        packed.push_back({f.name, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)});
    }
    int sheetW = 0, sheetH = 0;
    bool ok = packFrames(packed, sheetW, sheetH);
    if (!ok) error = sheet.plistPath + ": frames do not fit a 4096 x 4096 sheet";
    if (ok) {
        cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, sheetH);
        cairo_t* cr = cairo_create(atlas);
        // Copies pixels with their alpha as they are instead of blending them. The rectangle below
        // limits each copy to its own slot.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (size_t i = 0; i < packed.size(); ++i) {
            cairo_set_source_surface(cr, pictures[i], packed[i].x, packed[i].y);
            cairo_rectangle(cr, packed[i].x, packed[i].y, packed[i].w, packed[i].h);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        ok = writePng(atlas, root + "/" + sheet.texturePath(), error);
        cairo_surface_destroy(atlas);
    }
    // Runs before the early return, so the pictures are freed after a failure too.
    for (cairo_surface_t* s : pictures) cairo_surface_destroy(s);
    if (!ok) return false;

    std::string plistPath = root + "/" + sheet.plistPath;
    std::ofstream out(plistPath, std::ios::binary);
    out << sheetPlist(packed, baseName(sheet.texturePath()), sheetW, sheetH);
    // A failed open leaves the stream in an error state, so this one test covers opening as well
    // as writing.
    if (!out) {
        error = plistPath + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace assetgen
