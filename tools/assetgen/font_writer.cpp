// Writes a bitmap font: printable ASCII in the game's rounded face on one PNG page plus a BMFont
// text description.
#include "tools/assetgen/font_writer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/assetgen/sheet_writer.h"

namespace assetgen {

namespace {
// Draws each printable ASCII character to its own small surface, packs those onto one page and
// writes the page as PNG with a text description beside it. Measuring happens on a throwaway
// context, and drawing on a fresh context per character with the same face and size. Two lists run
// in step: one holds every character, the other only those with a picture, so later loops advance
// the second index only when a picture exists. The PNG is written before the description, and a
// failure with the page leaves the description unwritten.
struct Glyph {
    int id = 0;
    // Owned by writeBitmapFont, which destroys it at the end. Null marks a character with nothing
    // to draw, such as the space.
    cairo_surface_t* picture = nullptr;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

// Used for both the measuring and the drawing contexts; if they differed, the glyphs would no
// longer fit the surfaces sized for them.
void selectFace(cairo_t* cr, double size) {
    cairo_select_font_face(cr, fontFamily(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}
}  // namespace

// Swaps the extension and keeps the folder, so "fonts/a.fnt" gives "fonts/a.png".
std::string fontPagePath(const FontSpec& font) {
    std::filesystem::path p(font.path);
    return p.replace_extension(".png").string();
}

bool writeBitmapFont(const FontSpec& font, const std::string& root, std::string& error) {
    // Font metrics need a context, so this tiny surface exists for measuring only and is never
    // drawn on.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* pcr = cairo_create(probe);
    selectFace(pcr, font.pixelSize);
    cairo_font_extents_t fext;
    cairo_font_extents(pcr, &fext);
    const int base = int(std::ceil(fext.ascent));
    const int lineHeight = int(std::ceil(fext.ascent + fext.descent));
    const double ow = font.look.outlineWidth;
    // Room on each side for the outline, which reaches ow beyond the letter shape, plus two spare
    // pixels. An outline of 2.5 gives 3 + 2 = 5.
    const int pad = int(std::ceil(ow)) + 2;
    const double capHeight = font.pixelSize * 0.72;

    std::vector<Glyph> glyphs;
    std::vector<PackedFrame> packed;
    for (int id = 32; id <= 126; ++id) {
        char text[2] = {char(id), 0};
        cairo_text_extents_t ext;
        cairo_text_extents(pcr, text, &ext);
        Glyph g;
        g.id = id;
        // Widens the step by most of the outline so neighbours do not crowd: an advance of 20.3
        // with an outline of 3 gives 22.7, rounded to 23.
        g.xadvance = int(std::lround(ext.x_advance + ow * 0.8));
        // A blank still goes into the list, because its advance is what makes the gap in a line of
        // text.
        if (id == ' ' || ext.width <= 0) {
            glyphs.push_back(g);
            continue;
        }
        // Rounds outwards so no ink is cut off. With a bearing of 1.4, a width of 10.2 and a pad
        // of 5, left is 1 and w is 12 - 1 + 10 = 21.
        int left = int(std::floor(ext.x_bearing));
        int top = int(std::floor(ext.y_bearing));
        int w = int(std::ceil(ext.x_bearing + ext.width)) - left + 2 * pad;
        int h = int(std::ceil(ext.y_bearing + ext.height)) - top + 2 * pad;
        g.xoffset = left - pad;
        // Cairo measures y downwards from the baseline, so top is normally negative. With base 40,
        // top -30 and pad 5, the picture starts 5 pixels below the top of the line.
        g.yoffset = base + top - pad;

        g.picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(g.picture);
        selectFace(cr, font.pixelSize);
        double ox = pad - left, oy = pad - top;  // where the pen (baseline origin) sits
        cairo_move_to(cr, ox, oy);
        cairo_text_path(cr, text);
        // Stroking clears the current path, so a copy is kept for the fill that follows.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (ow > 0) {
            const Rgba& o = font.look.outline;
            cairo_set_source_rgba(cr, o.r, o.g, o.b, o.a);
            // A stroke is centred on the path, so double width leaves ow outside. The fill comes
            // afterwards and covers the inner half.
            cairo_set_line_width(cr, ow * 2);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        // Runs from cap height down to the baseline; parts below the baseline, such as the tail of
        // a g, take the bottom colour.
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, oy - capHeight, 0, oy);
        const Rgba& t = font.look.top;
        const Rgba& b = font.look.bottom;
        cairo_pattern_add_color_stop_rgba(grad, 0, t.r, t.g, t.b, t.a);
        cairo_pattern_add_color_stop_rgba(grad, 1, b.r, b.g, b.b, b.a);
        cairo_set_source(cr, grad);
        cairo_fill(cr);
        cairo_pattern_destroy(grad);
        cairo_path_destroy(path);
        cairo_destroy(cr);
        cairo_surface_flush(g.picture);
        packed.push_back({std::string(1, char(id)), 0, 0, w, h});
        glyphs.push_back(g);
    }
    cairo_destroy(pcr);
    cairo_surface_destroy(probe);

    int pageW = 0, pageH = 0;
    // Sets the positions and the page size. The loops below match pictures to frames by index, so
    // the order of packed must stay as it was pushed.
    bool ok = packFrames(packed, pageW, pageH);
    if (!ok) error = font.path + ": glyphs do not fit one page";
    std::string pagePath = fontPagePath(font);
    std::string pageFile = std::filesystem::path(pagePath).filename().string();

    std::ostringstream o;
    if (ok) {
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
        cairo_t* cr = cairo_create(page);
        size_t k = 0;
        for (Glyph& g : glyphs) {
            if (!g.picture) continue;
            const PackedFrame& p = packed[k++];
            cairo_set_source_surface(cr, g.picture, p.x, p.y);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
        ok = writePng(page, root + "/" + pagePath, error);
        cairo_surface_destroy(page);

        std::string face = "Tamelo Basic";
        o << "info face=\"" << face << "\" size=" << int(std::lround(font.pixelSize))
          << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2"
          << " outline=0\n";
        o << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW << " scaleH=" << pageH
          << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
        o << "page id=0 file=\"" << pageFile << "\"\n";
        // Counts blanks as well: 95 characters for codes 32 to 126.
        o << "chars count=" << glyphs.size() << "\n";
        k = 0;
        for (const Glyph& g : glyphs) {
            int x = 0, y = 0, w = 0, h = 0;
            if (g.picture) {
                const PackedFrame& p = packed[k++];
                x = p.x, y = p.y, w = p.w, h = p.h;
            }
            o << "char id=" << g.id << " x=" << x << " y=" << y << " width=" << w << " height=" << h
              << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
              << " page=0 chnl=15\n";
        }
        o << "kernings count=0\n";
    }
    // Runs before the failure return, so the pictures are released on both paths.
    for (Glyph& g : glyphs)
        if (g.picture) cairo_surface_destroy(g.picture);
    if (!ok) return false;

    std::string fntPath = root + "/" + font.path;
    std::filesystem::create_directories(std::filesystem::path(fntPath).parent_path());
    std::ofstream out(fntPath, std::ios::binary);
    out << o.str();
    if (!out) {
        error = fntPath + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace assetgen
