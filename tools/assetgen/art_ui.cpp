// Pictures of the controls and widgets: buttons, captions, panels, icons, the HUD and the pop-ups.
#include <cmath>

#include "tools/assetgen/art.h"

namespace assetgen::art {

namespace p = palette;

namespace {
// A label that fits `maxWidth`, broken onto two lines when one would be too small to read.
void label(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth, TextStyle style) {
    // Measured at the wished size, before any shrinking. With maxWidth 100, a text 104 wide stays
    // on one line and is fitted, while one 106 wide is split at its first space. Without a space
    // it always stays on one line.
    double full = textWidth(cr, text, style);
    size_t space = text.find(' ');
    if (full > maxWidth * 1.05 && space != std::string::npos) {
        std::string a = text.substr(0, space), b = text.substr(space + 1);
        TextStyle s2 = style;
        s2.size = style.size;
        // The piece with more characters decides the size, and both lines use it, so the two never
        // differ in height.
        s2 = fitText(cr, a.size() > b.size() ? a : b, maxWidth, s2);
        // The lines sit 0.58 of the text size above and below the centre, so at size 20 they are
        // 23.2 units apart.
        drawText(cr, a, cx, cy - s2.size * 0.58, s2);
        drawText(cr, b, cx, cy + s2.size * 0.58, s2);
        return;
    }
    drawText(cr, text, cx, cy, fitText(cr, text, maxWidth, style));
}

// The given height includes the shadow: the panel itself is h - 3 tall, and the same shape 3 units
// lower leaves a dark lip along the bottom. Anything drawn inside has to allow for those 3 units.
void panelShape(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& fill, const Rgba& rim) {
    pathRoundedRect(cr, x, y + 3, w, h - 3, r);
    setColor(cr, withAlpha(p::ink, 0.25));
    cairo_fill(cr);
    pathRoundedRect(cr, x, y, w, h - 3, r);
    fillFlat(cr, fill, rim, 3);
}
}  // namespace

DrawFn button(const std::string& text, const Rgba& colour, double textSize) {
    // Text, colour and size are captured by value because the returned function runs after this
    // call has ended; references to the parameters would dangle by then.
    return [text, colour, textSize](cairo_t* cr, double w, double h, int) {
        // The face is h - 6 tall, and its corner radius may not exceed half of that. A button 30
        // high gets 12, and from 34 upwards the radius stays at 14.
        const double r = std::min(14.0, (h - 6) / 2);
        pathRoundedRect(cr, 2, 4, w - 4, h - 6, r);
        setColor(cr, darken(colour, 0.45));
        cairo_fill(cr);
        // Same shape as the dark one before it but 2 units higher, so a strip of the darker colour
        // remains visible below and makes the button look raised.
        pathRoundedRect(cr, 2, 2, w - 4, h - 6, r);
        fillSoft(cr, colour, 1.5, 0.4);
        TextStyle s;
        s.size = textSize;
        s.outline = darken(colour, 0.55);
        // A tenth of the text size, but at least 1.2 so the rim doesn't vanish on small text: size
        // 10 gives 1.2, size 20 gives 2.
        s.outlineWidth = std::max(1.2, textSize * 0.1);
        s.shadow = false;
        label(cr, text, w / 2, (h - 4) / 2, w - 16, s);
    };
}

DrawFn caption(const std::string& text, const Rgba& fill, const Rgba& outline, double size) {
    return [text, fill, outline, size](cairo_t* cr, double w, double h, int) {
        TextStyle s;
        s.size = size;
        s.fill = fill;
        s.outline = outline;
        s.outlineWidth = std::max(1.2, size * 0.1);
        // There is no plate behind this text; only its outline separates it from the background.
        // The text is fitted to leave 3 units on each side for that outline.
        drawText(cr, text, w / 2, h / 2 - 1, fitText(cr, text, w - 6, s));
    };
}

DrawFn banner(const std::string& text, const Rgba& colour) {
    return [text, colour](cairo_t* cr, double w, double h, int) {
        // The two tails are filled before the plate, which starts at x = 10 and so covers the
        // inner 4 units of each. The notch at (h + 2) / 2 is the exact middle between the tail's
        // top at 6 and its bottom at h - 4.
        pathPolygon(cr, {2, 6, 14, 6, 14, h - 4, 2, h - 4, 8, (h + 2) / 2});
        pathPolygon(cr, {w - 2, 6, w - 14, 6, w - 14, h - 4, w - 2, h - 4, w - 8, (h + 2) / 2});
        fillSoft(cr, darken(colour, 0.25), 1.5, 0.2);
        pathRoundedRect(cr, 10, 2, w - 20, h - 8, 8);
        fillSoft(cr, colour, 1.8, 0.4);
        TextStyle s;
        s.size = h * 0.5;
        s.outline = darken(colour, 0.55);
        s.outlineWidth = 2;
        s.shadow = false;
        drawText(cr, text, w / 2, (h - 6) / 2, fitText(cr, text, w - 36, s));
    };
}

DrawFn badge(const std::string& text, const Rgba& colour) {
    return [text, colour](cairo_t* cr, double w, double h, int) {
        // A corner radius of half the height turns the rectangle into a pill with fully round
        // ends.
        pathRoundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
        fillSoft(cr, colour, 1.5, 0.35);
        TextStyle s;
        s.size = h * 0.55;
        s.outline = darken(colour, 0.55);
        s.outlineWidth = 1.4;
        s.shadow = false;
        drawText(cr, text, w / 2, h / 2, fitText(cr, text, w - 10, s));
    };
}

DrawFn ribbon(const std::string& text, const Rgba& colour) {
    return [text, colour](cairo_t* cr, double w, double h, int) {
        // One six-point shape with a notch cut 8 units deep into each end. The notches narrow the
        // middle to w - 20, so the text is fitted to w - 28 to keep 4 units clear of their points.
        pathPolygon(cr, {2, 3, w - 2, 3, w - 10, h / 2, w - 2, h - 3, 2, h - 3, 10, h / 2});
        fillSoft(cr, colour, 1.5, 0.35);
        TextStyle s;
        s.size = h * 0.5;
        s.outline = darken(colour, 0.55);
        s.outlineWidth = 1.5;
        s.shadow = false;
        drawText(cr, text, w / 2, h / 2, fitText(cr, text, w - 28, s));
    };
}

DrawFn logo(const std::string& text, const Rgba& top, const Rgba& bottom) {
    return [text, top, bottom](cairo_t* cr, double w, double h, int) {
        // Big lettering with a thick rim and a gradient fill, on a white plate so it reads over anything.
        pathRoundedRect(cr, 6, h * 0.2 + 3, w - 12, h * 0.62, h * 0.3);
        setColor(cr, withAlpha(p::ink, 0.3));
        cairo_fill(cr);
        pathRoundedRect(cr, 6, h * 0.2, w - 12, h * 0.62, h * 0.3);
        fillFlat(cr, p::white, bottom, 3);
        TextStyle s;
        s.size = h * 0.6;
        // fitText supplies the size only. The lettering is traced as a path so that it can be
        // stroked several times, which is why the font and the fitted size are set by hand below.
        s = fitText(cr, text, w - 30, s);
        cairo_select_font_face(cr, fontFamily(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, s.size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text.c_str(), &ext);
        // cairo_move_to sets the baseline, not the middle of the text, so y lies 0.36 of the size
        // below the centre. With h = 100 and size 60 the baseline is at 71.6.
        double x = w / 2 - ext.x_advance / 2, y = h / 2 + s.size * 0.36;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, text.c_str());
        // Each stroke or fill empties the path. The copy is appended again for the white rim, the
        // dark rim and the gradient fill, and is freed at the end.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_save(cr);
        cairo_translate(cr, 0, 3);
        setColor(cr, withAlpha(p::ink, 0.35));
        cairo_set_line_width(cr, 9);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_append_path(cr, path);
        setColor(cr, p::white);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        // At 4.5 wide, the dark line covers the inner half of the 9 wide white one, leaving 2.25
        // of dark and then 2.25 of white outside the letters. It has to follow the white stroke,
        // or it would be painted over.
        setColor(cr, darken(bottom, 0.5));
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        // The gradient spans the letters, not the whole picture: from 0.75 of the size above the
        // baseline down to the baseline. For size 60 and baseline 71.6 that is 26.6 to 71.6, with
        // the pure `top` colour reached near 46.9.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - s.size * 0.75, 0, y);
        cairo_pattern_add_color_stop_rgb(g, 0, lighten(top, 0.4).r, lighten(top, 0.4).g, lighten(top, 0.4).b);
        cairo_pattern_add_color_stop_rgb(g, 0.45, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_path_destroy(path);
    };
}

DrawFn insetBox(const Rgba& colour) {
    return [colour](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 1.5, 1.5, w - 3, h - 3, std::min(10.0, h / 3));
        fillFlat(cr, lighten(colour, 0.82), lighten(colour, 0.2), 2);
        // A thin, faint strip just under the upper edge works as an inner shadow, which makes the
        // box look sunk into its panel.
        pathRoundedRect(cr, 4, 4, w - 8, 4, 2);
        setColor(cr, withAlpha(darken(colour, 0.1), 0.18));
        cairo_fill(cr);
    };
}

DrawFn arrow(bool right) {
    return [right](cairo_t* cr, double w, double h, int) {
        cairo_save(cr);
        if (!right) {
            // The left arrow is the right one mirrored: scaling x by -1 flips it, and the
            // translate by w brings it back into the picture, so x = 4 lands at w - 4. The
            // transform has to be set before the path is built.
            cairo_translate(cr, w, 0);
            cairo_scale(cr, -1, 1);
        }
        pathPolygon(cr, {4, 4, w - 4, h / 2, 4, h - 4});
        cairo_path_t* path = cairo_copy_path(cr);
        setColor(cr, darken(p::orange, 0.5));
        // Half of this width lies outside the triangle and forms a rim 3 units wide, which fits in
        // the margin of 4 left around the points. The fill comes second and hides the inner half.
        cairo_set_line_width(cr, 6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        fillSoft(cr, p::orange, 0, 0.45);
        cairo_path_destroy(path);
        cairo_restore(cr);
    };
}

DrawFn closeButton() {
    return [](cairo_t* cr, double w, double h, int) {
        // Both circles take their radius from the width alone, so the picture is meant to be
        // square. The darker one sits lower and shows as a thin edge beneath the red.
        pathCircle(cr, w / 2, h / 2 + 1, w / 2 - 2);
        setColor(cr, darken(p::red, 0.45));
        cairo_fill(cr);
        pathCircle(cr, w / 2, h / 2, w / 2 - 2.5);
        fillSoft(cr, p::red, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double d = w * 0.17;
        // Both bars of the cross form one path with two separate pieces and are stroked once.
        // Their half-length follows the width: 6.8 at w = 40.
        cairo_move_to(cr, w / 2 - d, h / 2 - d);
        cairo_line_to(cr, w / 2 + d, h / 2 + d);
        cairo_move_to(cr, w / 2 + d, h / 2 - d);
        cairo_line_to(cr, w / 2 - d, h / 2 + d);
        setColor(cr, p::white);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    };
}

DrawFn checkBox() {
    return [](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 4);
        fillFlat(cr, p::white, p::steel, 1.8);
    };
}

DrawFn checkMark() {
    return [](cairo_t* cr, double w, double h, int) {
        cairo_move_to(cr, w * 0.2, h * 0.52);
        cairo_line_to(cr, w * 0.43, h * 0.76);
        cairo_line_to(cr, w * 0.85, h * 0.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, p::white);
        cairo_set_line_width(cr, 5);
        // Keeps the path so the same tick can be stroked again. The green line is 2 narrower than
        // the white one, which leaves a white rim 1 unit wide on each side.
        cairo_stroke_preserve(cr);
        setColor(cr, p::mint);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    };
}

DrawFn coinIcon() {
    return [](cairo_t* cr, double w, double h, int) {
        pathCircle(cr, w / 2, h / 2, w / 2 - 1.5);
        fillSoft(cr, p::yellow, 1.5);
        // This ring runs 3.5 units inside the coin's edge and is only stroked, giving the coin a
        // raised border.
        pathCircle(cr, w / 2, h / 2, w / 2 - 5);
        setColor(cr, darken(p::yellow, 0.25));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        TextStyle s = plainText(h * 0.45, darken(p::yellow, 0.35));
        drawText(cr, "C", w / 2, h / 2, s);
    };
}

DrawFn gauge(bool full) {
    return [full](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
        if (full) {
            fillSoft(cr, p::mint, 1.5, 0.45);
            cairo_save(cr);
            pathRoundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
            // Confines the stripes to the pill, which is why its outline is built a second time
            // after the fill used up the first. A clip can only be narrowed further, so the
            // surrounding save and restore are what remove it again.
            cairo_clip(cr);
            // Stripes 6 wide repeat every 14 units and lean right by h from bottom to top.
            // Starting at -h lets the leaning tops of the first stripes cover the left end, which
            // would otherwise stay bare.
            for (double x = -h; x < w + h; x += 14) pathPolygon(cr, {x, h, x + 6, h, x + 6 + h, 0, x + h, 0});
            setColor(cr, withAlpha(p::white, 0.2));
            cairo_fill(cr);
            cairo_restore(cr);
        } else {
            fillFlat(cr, hex(0xe6ebf2), p::steel, 1.5);
        }
    };
}

DrawFn roundIcon(Icon icon, const Rgba& colour) {
    return [icon, colour](cairo_t* cr, double w, double h, int) {
        // The disc's centre is raised by 1 to leave room for the darker disc 2 units below it. In
        // a square picture that lower disc ends 1 unit above the bottom edge. The symbols are
        // drawn at fixed offsets from this centre and do not grow with the picture.
        const double cx = w / 2, cy = h / 2 - 1;
        pathCircle(cr, cx, cy + 2, w / 2 - 2);
        setColor(cr, darken(colour, 0.45));
        cairo_fill(cr);
        pathCircle(cr, cx, cy, w / 2 - 2);
        fillSoft(cr, colour, 1.5, 0.4);
        // White and the round line ends are set once here, after the disc is filled, and serve the
        // speaker and share symbols below.
        setColor(cr, p::white);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        switch (icon) {
            // Both speaker states share the loudspeaker body; the test further down then adds
            // either two sound waves or a cross.
            case Icon::SpeakerOn:
            case Icon::SpeakerOff:
                pathPolygon(cr, {cx - 10, cy - 4, cx - 5, cy - 4, cx + 1, cy - 9, cx + 1, cy + 9, cx - 5, cy + 4,
                                 cx - 10, cy + 4});
                cairo_fill(cr);
                cairo_set_line_width(cr, 2.2);
                if (icon == Icon::SpeakerOn) {
                    cairo_arc(cr, cx + 1, cy, 5.5, -0.8, 0.8);
                    // Each wave is stroked on its own. A single path would let cairo_arc draw a
                    // line from the end of the first wave to the start of the second.
                    cairo_stroke(cr);
                    cairo_arc(cr, cx + 1, cy, 10, -0.8, 0.8);
                    cairo_stroke(cr);
                } else {
                    cairo_move_to(cr, cx + 4, cy - 5);
                    cairo_line_to(cr, cx + 11, cy + 5);
                    cairo_move_to(cr, cx + 11, cy - 5);
                    cairo_line_to(cr, cx + 4, cy + 5);
                    cairo_stroke(cr);
                }
                break;
            case Icon::Share: {
                cairo_set_line_width(cr, 2.2);
                double ax = cx - 7, ay = cy, bx = cx + 6, by = cy - 7, ccx = cx + 6, ccy = cy + 7;
                cairo_move_to(cr, ax, ay);
                cairo_line_to(cr, bx, by);
                cairo_move_to(cr, ax, ay);
                cairo_line_to(cr, ccx, ccy);
                cairo_stroke(cr);
                // Walks over the three x values by address, and the comparison of pointers picks
                // the matching y for each. The values must therefore stay separate variables, and
                // a fourth point would need its own branch.
                for (double* q : {&ax, &bx, &ccx}) {
                    double qy = q == &ax ? ay : q == &bx ? by : ccy;
                    pathCircle(cr, *q, qy, 3.6);
                    cairo_fill(cr);
                }
                break;
            }
            case Icon::Help: {
                TextStyle s;
                s.size = 22;
                s.outline = darken(colour, 0.55);
                s.outlineWidth = 1.5;
                s.shadow = false;
                drawText(cr, "?", cx, cy, s);
                break;
            }
        }
    };
}

DrawFn joystickBack() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2, r = w / 2 - 2;
        pathCircle(cr, cx, cy, r);
        fillFlat(cr, withAlpha(p::white, 0.35), withAlpha(p::navy, 0.6), 3);
        pathCircle(cr, cx, cy, r * 0.55);
        setColor(cr, withAlpha(p::navy, 0.25));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            double a = M_PI / 2 * i;
            double tx = cx + (r - 9) * std::cos(a), ty = cy + (r - 9) * std::sin(a);
            // nx, ny points outwards and -ny, nx lies at a right angle to it, so one formula makes
            // all four arrowheads. For i = 0 the tip is at cx + r - 4, cy and the base corners are
            // at cx + r - 9, cy ± 5.
            double nx = std::cos(a), ny = std::sin(a);
            pathPolygon(cr, {tx + nx * 5, ty + ny * 5, tx - ny * 5, ty + nx * 5, tx + ny * 5, ty - nx * 5});
            setColor(cr, withAlpha(p::navy, 0.5));
            cairo_fill(cr);
        }
    };
}

DrawFn joystickThumb() {
    return [](cairo_t* cr, double w, double h, int) {
        pathCircle(cr, w / 2, h / 2 + 1.5, w / 2 - 2);
        setColor(cr, withAlpha(p::ink, 0.3));
        cairo_fill(cr);
        // Drawn over the shadow and 1.5 units higher, so the dark disc shows only along the lower
        // edge and the knob seems to float over its base.
        pathCircle(cr, w / 2, h / 2, w / 2 - 2.5);
        fillSoft(cr, p::orange, 2, 0.45);
        pathCircle(cr, w / 2, h / 2, w / 2 - 10);
        setColor(cr, withAlpha(p::white, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    };
}

DrawFn confetti() {
    return [](cairo_t* cr, double w, double h, int) {
        // White so the emitter's colours tint it; a rounded star reads as "celebration" at any size.
        std::vector<double> star;
        // Ten points 36 degrees apart, starting straight up, alternate between the outer radius
        // 0.48 w and the inner 0.22 w, which makes a five-pointed star. At w = 20 the radii are
        // 9.6 and 4.4.
        for (int i = 0; i < 10; ++i) {
            double a = -M_PI / 2 + M_PI * i / 5;
            double r = i % 2 ? w * 0.22 : w * 0.48;
            star.push_back(w / 2 + r * std::cos(a));
            star.push_back(h / 2 + r * std::sin(a));
        }
        pathPolygon(cr, star);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, p::white);
        cairo_set_line_width(cr, 1.5);
        // The round-joined stroke around the star blunts its points, and keeping the path lets the
        // fill close the inside.
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    };
}

DrawFn timeFrame() {
    return [](cairo_t* cr, double w, double h, int) {
        // The stage label sits centred on the top edge, the time inside on the right.
        pathRoundedRect(cr, 2, 8, w - 4, h - 10, 10);
        fillFlat(cr, withAlpha(p::navy, 0.78), withAlpha(p::white, 0.9), 2);
        // The tab is 15 high and begins at 0.5, so its middle falls exactly on the frame's top
        // edge at y = 8. Only the empty tab and frame are drawn here, with no text.
        pathRoundedRect(cr, w / 2 - 38, 0.5, 76, 15, 7.5);
        fillSoft(cr, p::pink, 1.2, 0.4);
        pathCircle(cr, 17, h / 2 + 4, 8);
        fillFlat(cr, p::white, p::sky, 1.5);
        // Two clock hands from the dial's centre: the long one straight up, the short one to the
        // right and slightly down.
        cairo_move_to(cr, 17, h / 2 + 4);
        cairo_line_to(cr, 17, h / 2 - 1);
        cairo_move_to(cr, 17, h / 2 + 4);
        cairo_line_to(cr, 20.5, h / 2 + 5.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, p::navy);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
}

DrawFn pauseButton() {
    return [](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 2, 2, w - 4, h - 4, 9);
        fillSoft(cr, p::sky, 1.5, 0.4);
        // The bars are 5 wide and lie from -7 to -2 and from 2 to 7 around the centre, leaving an
        // even gap of 4. They share one path and one fill.
        pathRoundedRect(cr, w / 2 - 7, h / 2 - 8, 5, 16, 2);
        pathRoundedRect(cr, w / 2 + 2, h / 2 - 8, 5, 16, 2);
        setColor(cr, p::white);
        cairo_fill(cr);
    };
}

DrawFn itemBack() {
    return [](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 2, 2, w - 4, h - 4, 9);
        fillFlat(cr, withAlpha(p::white, 0.92), p::sky, 2);
    };
}

DrawFn itemStick() {
    return [](cairo_t* cr, double w, double h, int) {
        // The radius is half of the inner height, so the ends are fully round as long as the
        // picture is at least as wide as it is high.
        pathRoundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
        fillFlat(cr, hex(0x7fd4ff), p::blue, 1.2);
        pathCircle(cr, w / 2, h / 2, 2);
        setColor(cr, p::white);
        cairo_fill(cr);
    };
}

DrawFn itemHub() {
    return [](cairo_t* cr, double w, double h, int) {
        pathCircle(cr, w / 2, h / 2, w / 2 - 2);
        dashed(cr, 3, 3);
        setColor(cr, withAlpha(p::blue, 0.55));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Clears the dash again, since it would otherwise stay set on the context for whatever is
        // stroked next.
        solid(cr);
    };
}

DrawFn itemBarrier() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        pathCircle(cr, cx, cy, w / 2 - 2);
        // The bubble is nearly clear in the middle (alpha 0.15) and denser towards the rim (alpha
        // 0.8), so it reads as a hollow shell and the shield in its centre stays easy to see.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 2, cx, cy, w / 2 - 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.95, 1, 0.15);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.75, 1, 0.8);
        cairo_set_source(cr, g);
        // Keeps the circle so the blue rim can be stroked along the same path. The pattern may be
        // released right after, because the context still holds its own reference.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, p::blue);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        pathPolygon(cr, {cx, cy - 7, cx + 6, cy - 4, cx + 5, cy + 3, cx, cy + 7, cx - 5, cy + 3, cx - 6, cy - 4});
        fillFlat(cr, p::white, p::blue, 1.2);
    };
}

DrawFn itemButton(bool chosen) {
    return [chosen](cairo_t* cr, double w, double h, int) {
        Rgba c = chosen ? p::mint : hex(0xe9eef5);
        pathRoundedRect(cr, 2, 4, w - 4, h - 6, 14);
        setColor(cr, darken(c, 0.4));
        cairo_fill(cr);
        pathRoundedRect(cr, 2, 2, w - 4, h - 6, 14);
        fillSoft(cr, c, 1.5, 0.4);
        // The chosen state differs in two ways, green instead of pale grey and a white ring
        // inside. The ring keeps 3 units from the face on each side; its height is w's counterpart
        // minus 2 more because the face stops 4 units above the bottom.
        if (chosen) {
            pathRoundedRect(cr, 5, 5, w - 10, h - 12, 11);
            setColor(cr, withAlpha(p::white, 0.8));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    };
}

DrawFn popupFrame() {
    return [](cairo_t* cr, double w, double h, int) {
        panelShape(cr, 2, 2, w - 4, h - 4, 18, p::cream, p::orange);
        pathRoundedRect(cr, 8, 8, w - 16, h - 19, 13);
        setColor(cr, withAlpha(p::orange, 0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
}

DrawFn timeBonusBoard() {
    return [](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 1, 1, w - 2, h - 2, 8);
        fillFlat(cr, p::white, lighten(p::sky, 0.3), 1.5);
        // The dashed line halves the board, with the heading in the upper part. The dash is
        // cleared after the stroke, before the text is drawn.
        cairo_move_to(cr, 8, h / 2);
        cairo_line_to(cr, w - 8, h / 2);
        dashed(cr, 3, 3);
        setColor(cr, lighten(p::sky, 0.2));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        solid(cr);
        TextStyle s = plainText(8, p::steel);
        drawText(cr, "TIME BONUS", w / 2, 8, s);
    };
}

DrawFn scorePanel() {
    return [](cairo_t* cr, double w, double h, int) {
        // The fill is 90% opaque, so a little of the background and of the panel's own shadow
        // shows through the navy.
        panelShape(cr, 2, 2, w - 4, h - 4, 16, withAlpha(p::navy, 0.9), p::white);
        TextStyle s = plainText(11, p::yellow);
        drawText(cr, "SCORE", w / 2, 14, s);
    };
}

DrawFn movieFrame() {
    return [](cairo_t* cr, double w, double h, int) {
        panelShape(cr, 2, 2, w - 4, h - 4, 18, p::cream, p::pink);
        // A play symbol on a little screen, and the offer in a few words.
        pathRoundedRect(cr, w / 2 - 26, 18, 52, 36, 7);
        fillSoft(cr, p::navy, 1.2, 0.2);
        pathPolygon(cr, {w / 2 - 7, 26, w / 2 + 10, 36, w / 2 - 7, 46});
        setColor(cr, p::white);
        cairo_fill(cr);
        TextStyle s;
        s.size = 17;
        s.fill = p::pink;
        s.outline = p::white;
        s.outlineWidth = 2;
        s.shadow = false;
        drawText(cr, "WATCH A VIDEO", w / 2, 74, fitText(cr, "WATCH A VIDEO", w - 30, s));
        // The style is reused for the second line: only size and fill change, while the white
        // outline stays. Each line is fitted on its own, so shrinking one does not alter the
        // other.
        s.size = 14;
        s.fill = p::navy;
        drawText(cr, "AND DOUBLE YOUR COINS!", w / 2, 96, fitText(cr, "AND DOUBLE YOUR COINS!", w - 30, s));
    };
}

}  // namespace assetgen::art
