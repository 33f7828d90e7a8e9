// Drawing helpers shared by every picture the asset generator makes.
#include "tools/assetgen/paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Colours are plain doubles, not multiplied by alpha, and reach Cairo through setColor or gradient
// stops. The path functions add a shape to the context's current path, and a fill, shadow or
// stroke function then uses it. Cairo drops the path after a fill or stroke, so helpers that paint
// several passes copy it first, append the copy before later passes and free it at the end. Text
// measuring and drawing share selectFont, so both see the same face and size. Line width, joins,
// caps and dashes set outside a save/restore pair stay on the context after the call.
Rgba hex(unsigned rgb, double alpha) {
    // 0xff9233 splits into ff, 92 and 33, giving r = 1, g = 146/255 = 0.573 and b = 51/255 = 0.2.
    return Rgba{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Blends alpha along with the colour. t = 0 gives a and t = 1 gives b; t is not clamped, so values
// outside that range extrapolate.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white target borrows c's alpha, so the blend changes the shade and leaves the opacity alone.
Rgba lighten(const Rgba& c, double t) { return mix(c, Rgba{1, 1, 1, c.a}, t); }

Rgba darken(const Rgba& c, double t) {
    // Towards a deep navy rather than black, so outlines stay soft and coloured.
    Rgba deep = palette::ink;
    // ink is opaque; without this a translucent colour would also grow more opaque as it darkens.
    deep.a = c.a;
    return mix(c, deep, t);
}

Rgba withAlpha(const Rgba& c, double a) { return Rgba{c.r, c.g, c.b, a}; }

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void pathRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side, so the corner arcs never overlap: w = 40, h =
    // 10, r = 8 gives r = 5 and semicircular ends.
    r = std::min({r, w / 2, h / 2});
    // Starts with no current point; otherwise cairo_arc would draw a line from the end of an
    // earlier shape to this one.
    cairo_new_sub_path(cr);
    // The arcs run clockwise on screen from the top-right corner. Cairo joins each to the next
    // with a straight side, and closing the path adds the top edge.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void pathCircle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void pathPolygon(cairo_t* cr, const std::vector<double>& xy) {
    cairo_new_sub_path(cr);
    // Takes coordinates in pairs; a leftover odd value at the end is ignored.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0)
            cairo_move_to(cr, xy[i], xy[i + 1]);
        else
            cairo_line_to(cr, xy[i], xy[i + 1]);
    }
    cairo_close_path(cr);
}

void fillSoft(cairo_t* cr, const Rgba& fill, double outlineWidth, double sheen) {
    cairo_path_t* path = cairo_copy_path(cr);
    double x1, y1, x2, y2;
    // The extents place both gradients, so the sheen scales with the shape wherever it sits.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);

    setColor(cr, fill);
    cairo_fill_preserve(cr);

    if (sheen > 0) {
        // A lighter top that fades out by the middle: the "clean plastic" look of the game.
        cairo_save(cr);
        // cairo_paint covers everything inside the clip, so the clip is what keeps the gradients
        // within the shape. The restore below lifts it before the outline, whose outer half would
        // otherwise be cut off.
        cairo_clip_preserve(cr);
        // For a shape from y = 10 to y = 60 the sheen is gone at 10 + 50 * 0.6 = 40 and the dark
        // edge starts at 42.5, so the two never overlap.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y1 + (y2 - y1) * 0.6);
        Rgba top = lighten(fill, sheen);
        cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, fill.a);
        cairo_pattern_add_color_stop_rgba(g, 1, top.r, top.g, top.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        // And a slightly deeper bottom edge.
        cairo_pattern_t* b = cairo_pattern_create_linear(0, y1 + (y2 - y1) * 0.65, 0, y2);
        Rgba low = darken(fill, 0.18);
        cairo_pattern_add_color_stop_rgba(b, 0, low.r, low.g, low.b, 0);
        cairo_pattern_add_color_stop_rgba(b, 1, low.r, low.g, low.b, fill.a * 0.8);
        cairo_set_source(cr, b);
        cairo_paint(cr);
        cairo_pattern_destroy(b);
        cairo_restore(cr);
    }

    if (outlineWidth > 0) {
        // Stroked after the gradients so that they do not tint the inner half of the outline.
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        setColor(cr, darken(fill, 0.45));
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_path_destroy(path);
}

void fillFlat(cairo_t* cr, const Rgba& fill, const Rgba& outline, double outlineWidth) {
    setColor(cr, fill);
    if (outlineWidth > 0) {
        // The path has to survive the fill for the stroke to use it; in both branches the last
        // call clears it.
        cairo_fill_preserve(cr);
        setColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void shadowPath(cairo_t* cr, double dy, double alpha) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    // The copied path holds user-space coordinates, so appending it under the shifted matrix moves
    // the whole shape down by dy.
    cairo_translate(cr, 0, dy);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, palette::ink.r, palette::ink.g, palette::ink.b, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
    // The path is not part of what cairo_restore brings back, so the unshifted shape is put back
    // by hand for the caller to paint.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

const char* fontFamily() { return "Comfortaa"; }

static void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, fontFamily(), CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    // Uses the advance, not the inked width, so leading and trailing spaces count.
    return ext.x_advance + style.outlineWidth;
}

TextStyle fitText(cairo_t* cr, const std::string& text, double maxWidth, TextStyle style) {
    double w = textWidth(cr, text, style);
    // Only ever shrinks: text measuring 120 at size 16 with maxWidth 90 becomes size 12, and text
    // that fits keeps its size. The second test avoids dividing by zero.
    if (w > maxWidth && w > 0) style.size *= maxWidth / w;
    return style;
}

TextStyle plainText(double size, Rgba fill) {
    TextStyle style;
    style.size = size;
    style.fill = fill;
    style.outlineWidth = 0;
    style.shadow = false;
    return style;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    // Centre on the ink of capitals: use the font's cap height rather than this string's extents,
    // so that labels of one family share a baseline.
    double capHeight = style.size * 0.72;
    double x = cx - ext.x_advance / 2;
    // y is the baseline, with y pointing down: at size 20 the cap height is 14.4, so the baseline
    // lies 7.2 below cy.
    double y = cy + capHeight / 2;

    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // The glyph outlines are built once and reused, so shadow, outline and fill line up exactly.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadow) {
        cairo_save(cr);
        cairo_translate(cr, 0, style.size * 0.08 + 0.5);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_source_rgba(cr, style.outline.r, style.outline.g, style.outline.b, 0.35 * style.outline.a);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (style.outlineWidth > 0) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        setColor(cr, style.outline);
        // The stroke is centred on the glyph edge and the fill drawn afterwards hides its inner
        // half, so twice the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

void strokeGlow(cairo_t* cr, const Rgba& color, double coreWidth, double glowWidth) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const int passes = 5;
    // Goes from wide to narrow with faint strokes that add up towards the middle. With core 2 and
    // glow 12 the widths are 12, 10, 8, 6 and 4; where all five overlap, an opaque colour reaches
    // 1 - 0.9^5, about 0.41.
    for (int i = passes; i >= 1; --i) {
        double t = double(i) / passes;
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        setColor(cr, withAlpha(color, 0.10 * color.a));
        cairo_set_line_width(cr, coreWidth + (glowWidth - coreWidth) * t);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    setColor(cr, color);
    cairo_set_line_width(cr, coreWidth);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    // A whitened line at 40% of the core width goes on last, as the hot centre of the stroke.
    setColor(cr, withAlpha(lighten(color, 0.7), color.a));
    cairo_set_line_width(cr, coreWidth * 0.4);
    cairo_stroke(cr);
    cairo_path_destroy(path);
    cairo_new_path(cr);
}

void dashed(cairo_t* cr, double on, double off) {
    const double pattern[2] = {on, off};
    // The dash stays on the context until solid() or an enclosing cairo_restore removes it.
    cairo_set_dash(cr, pattern, 2, 0);
}

void solid(cairo_t* cr) { cairo_set_dash(cr, nullptr, 0, 0); }

}  // namespace assetgen
