// Pictures of the course: the stick, the obstacles, effects, markers, borders and backgrounds.
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/shapes.h"

namespace assetgen::art {

namespace p = palette;

namespace {
// Shape coordinates are centred with y up; pictures are drawn y down.
void pathShape(cairo_t* cr, const std::vector<Point>& pts, double cx, double cy) {
    // A new sub-path keeps the shape from being joined to a point left over from earlier drawing.
    // Subtracting y from cy does the flip, so a point at y = 10 lands 10 above the centre.
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, cx + pts[i].x, cy - pts[i].y);
        else
            cairo_line_to(cr, cx + pts[i].x, cy - pts[i].y);
    }
    cairo_close_path(cr);
}

// The squeeze applies only while the circle is traced. The path outlives cairo_restore, so what
// gets filled is an ellipse 2r wide and 1.2r high: r = 5 gives 10 by 6. Call it after the shape
// below has been filled, as the highlight lies on top.
void shine(cairo_t* cr, double x, double y, double r) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, 0.6);
    pathCircle(cr, 0, 0, r);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}

void radialGlow(cairo_t* cr, double cx, double cy, double r, const Rgba& c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    // Both stops share one colour and differ in alpha alone, so the glow fades out at radius r
    // without changing hue.
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    pathCircle(cr, cx, cy, r);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this only
    // gives up ours.
    cairo_pattern_destroy(g);
}
}  // namespace

DrawFn stick(bool) {
    return [](cairo_t* cr, double w, double h, int) {
        const double cy = h / 2;
        // Soft glow around a capsule of energy.
        cairo_move_to(cr, 7, cy);
        cairo_line_to(cr, w - 7, cy);
        strokeGlow(cr, hex(0x7fe3ff), 6, 15);
        // A height of 9 with a radius of 4.5 makes the ends full half circles. The width follows
        // w, so the same code fits a stick of another length.
        pathRoundedRect(cr, 2.5, cy - 4.5, w - 5, 9, 4.5);
        // The gradient spans just the capsule's height, so its end colours fall on the top and
        // bottom edges.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - 4.5, 0, cy + 4.5);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.98, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 0.45, 0.85, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.6, 0.98, 0.9);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Bright core and the hub it spins about.
        cairo_move_to(cr, 8, cy - 1);
        // The core lies one point above the middle, so the light seems to come from above.
        cairo_line_to(cr, w - 8, cy - 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        pathCircle(cr, w / 2, cy, 4);
        fillFlat(cr, p::white, p::blue, 1.5);
    };
}

DrawFn stickOutline() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cy = h / 2;
        // The outline is 10.5 high against the stick's 9, so it runs 0.75 outside the capsule at
        // top and bottom.
        pathRoundedRect(cr, 1.75, cy - 5.25, w - 3.5, 10.5, 5.25);
        cairo_set_line_width(cr, 2.2);
        setColor(cr, p::navy);
        // The path is kept for a second stroke. White 1.0 wide over navy 2.2 wide leaves 0.6 of
        // navy showing on either side.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.0);
        setColor(cr, withAlpha(p::white, 0.9));
        cairo_stroke(cr);
    };
}

DrawFn mine() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        std::vector<double> spikes;
        for (int i = 0; i < 8; ++i) {
            double a = M_PI * 2 * i / 8;
            double b = 0.36;
            // Each spike is a triangle with its base corners at radius 9 and its tip at 15.5. The
            // body of radius 10.5 is drawn afterwards and hides the bases, so the order matters.
            pathPolygon(cr, {cx + 9 * std::cos(a - b), cy + 9 * std::sin(a - b), cx + 15.5 * std::cos(a),
                             cy + 15.5 * std::sin(a), cx + 9 * std::cos(a + b), cy + 9 * std::sin(a + b)});
        }
        fillSoft(cr, hex(0xffb23f), 1.4, 0.2);
        pathCircle(cr, cx, cy, 10.5);
        fillSoft(cr, p::red, 1.5);
        pathCircle(cr, cx, cy, 4);
        fillFlat(cr, p::yellow, darken(p::red, 0.3), 1);
        shine(cr, cx - 3.5, cy - 5, 3);
    };
}

DrawFn gear() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        GearGeometry g = gearGeometry();
        // With no current point, the first cairo_line_to acts as a move, so the loop needs no
        // special case for its first corner.
        cairo_new_sub_path(cr);
        for (int i = 0; i < g.teeth; ++i) {
            double a = 2 * M_PI * i / g.teeth;
            // y up in the geometry, so angles run the other way on screen.
            auto pt = [&](double r, double ang) { cairo_line_to(cr, cx + r * std::cos(ang), cy - r * std::sin(ang)); };
            // Four corners per tooth go up one flank, across the tip and down the other. The line
            // to the next tooth's first corner forms the gap, and closing the path makes the last
            // gap.
            pt(g.root, a - g.rootHalfAngle);
            pt(g.outer, a - g.tipHalfAngle);
            pt(g.outer, a + g.tipHalfAngle);
            pt(g.root, a + g.rootHalfAngle);
        }
        cairo_close_path(cr);
        fillSoft(cr, p::orange, 1.8);
        pathCircle(cr, cx, cy, 14);
        fillSoft(cr, hex(0xffc069), 1.2, 0.2);
        pathCircle(cr, cx, cy, 6);
        fillFlat(cr, darken(p::orange, 0.35), darken(p::orange, 0.55), 1);
        for (int i = 0; i < 4; ++i) {
            double a = M_PI / 4 + M_PI / 2 * i;
            // The bolt heads sit at radius 10 and reach from 8.4 to 11.6, between the hub at 6 and
            // the disc's edge at 14. The four circles gather in one path and are filled together.
            pathCircle(cr, cx + 10 * std::cos(a), cy + 10 * std::sin(a), 1.6);
        }
        setColor(cr, darken(p::orange, 0.4));
        cairo_fill(cr);
        shine(cr, cx - 9, cy - 16, 5);
    };
}

DrawFn bumper() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        pathShape(cr, bumperOutline(), cx, cy);
        fillSoft(cr, p::purple, 2);
        std::vector<Point> inner;
        // Scaling by 0.68 shrinks the outline towards the middle because its points are centred on
        // the origin; it must happen before cx and cy are added.
        for (const Point& q : bumperOutline()) inner.push_back({q.x * 0.68, q.y * 0.68});
        pathShape(cr, inner, cx, cy);
        fillSoft(cr, hex(0xc3a6ff), 1.2, 0.3);
        // A star in the middle: the bumper kicks things away.
        std::vector<double> star;
        for (int i = 0; i < 10; ++i) {
            // With y down, -90 degrees points up, so the first corner is the top tip. Corners
            // follow every 36 degrees, tips at 7.5 and notches at 3.2.
            double a = -M_PI / 2 + M_PI * i / 5;
            double r = i % 2 ? 3.2 : 7.5;
            star.push_back(cx + r * std::cos(a));
            star.push_back(cy + r * std::sin(a));
        }
        pathPolygon(cr, star);
        fillFlat(cr, p::yellow, darken(p::purple, 0.3), 1);
        shine(cr, cx - 7, cy - 12, 4.5);
    };
}

DrawFn gateBase() {
    return [](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 6);
        fillSoft(cr, p::steel, 1.5);
        pathCircle(cr, w / 2, h / 2, 5.5);
        fillSoft(cr, p::pink, 1.2);
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the quotient the row: i = 2 gives the left rivet
            // of the bottom row.
            double x = i % 2 ? w - 5 : 5, y = i / 2 ? h - 5 : 5;
            pathCircle(cr, x, y, 1.3);
            setColor(cr, lighten(p::steel, 0.5));
            cairo_fill(cr);
        }
    };
}

DrawFn gateBar() {
    return [](cairo_t* cr, double w, double h, int) {
        // Only the caps (4 points at each end) may vary along the bar: the middle is stretched.
        pathRoundedRect(cr, 1, 0.5, w - 2, h - 1, 3);
        cairo_pattern_t* g = cairo_pattern_create_linear(1, 0, w - 1, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.2, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 0.45, 1, 0.85, 0.93);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.2, 0.45);
        cairo_set_source(cr, g);
        // The fill keeps the path so that the outline follows the same edge. The line is 1 wide
        // and centred 0.5 from the top and bottom, so it just stays inside the frame there.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, darken(p::pink, 0.5));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    };
}

DrawFn room() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        pathShape(cr, roomOutline(), cx, cy);
        fillSoft(cr, p::teal, 2);
        pathRoundedRect(cr, cx - 20, cy - 20, 40, 40, 5);
        fillFlat(cr, darken(p::teal, 0.25), darken(p::teal, 0.5), 1);
        for (int i = 0; i < 4; ++i) {
            // Panes of 14 at steps of 18 leave bars of 4 between them. They span -16 to 16 around
            // the centre, so the same 4 remains to the edge of the 40-point panel.
            double x = cx - 16 + (i % 2) * 18, y = cy - 16 + (i / 2) * 18;
            pathRoundedRect(cr, x, y, 14, 14, 3);
            fillSoft(cr, hex(0xfff2a8), 0.8, 0.4);
        }
        shine(cr, cx - 14, cy - 24, 5);
    };
}

DrawFn hazardBar() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        pathShape(cr, barOutline(), cx, cy);
        setColor(cr, p::yellow);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        // The clip keeps the path so that the outline can be copied for the final stroke. The path
        // is then emptied, or the stripes would be filled together with the outline.
        cairo_clip_preserve(cr);
        cairo_path_t* outline = cairo_copy_path(cr);
        cairo_new_path(cr);
        // A stripe leans right by h from bottom to top, so the first one starts at -h to have its
        // top end at x = 0. Navy 6 wide at steps of 12 leaves 6 of yellow.
        for (double x = -h; x < w + h; x += 12) {
            pathPolygon(cr, {x, h, x + 6, h, x + 6 + h, 0, x + h, 0});
        }
        setColor(cr, p::navy);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        // Painting covers whatever the clip lets through, so the sheen stays inside the bar.
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        // The clip has to go before the outline is stroked, or the outer half of the line would be
        // cut away.
        cairo_restore(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, outline);
        // cairo_copy_path hands its copy to the caller, who must free it.
        cairo_path_destroy(outline);
        setColor(cr, darken(p::yellow, 0.6));
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        for (double x : {cx - 38.0, cx + 38.0}) {
            pathCircle(cr, x, cy, 4);
            fillFlat(cr, p::red, darken(p::red, 0.5), 1);
        }
        pathCircle(cr, cx, cy, 5);
        fillFlat(cr, p::white, p::navy, 1.2);
    };
}

DrawFn cross() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        std::vector<Polygon> arms = crossArms();
        // The first corner of the first arm gives half the arm's length and half its thickness.
        // The absolute values make it irrelevant which corner comes first, but that arm must lie
        // along x and be centred.
        const double l = std::abs(arms[0][0].x), a = std::abs(arms[0][0].y);
        // One outline for both arms: draw the union, then the sheen.
        cairo_new_path(cr);
        pathRoundedRect(cr, cx - l, cy - a, 2 * l, 2 * a, a);
        pathRoundedRect(cr, cx - a, cy - l, 2 * a, 2 * l, a);
        // Under the winding rule the square where the arms cross is filled; with even-odd it could
        // come out as a hole.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_path_t* both = cairo_copy_path(cr);
        setColor(cr, darken(p::pink, 0.45));
        // The stroke comes before the fill. The fill then covers its inner half and the lines
        // crossing in the middle, leaving 1.8 of outline around the union.
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
        // cairo_stroke empties the path, so the saved copy is put back for the fill.
        cairo_append_path(cr, both);
        fillSoft(cr, p::pink, 0, 0.3);
        cairo_path_destroy(both);
        pathCircle(cr, cx, cy, 7);
        fillFlat(cr, p::white, darken(p::pink, 0.4), 1.3);
        for (int i = 0; i < 4; ++i) {
            double ang = M_PI / 2 * i;
            pathCircle(cr, cx + 22 * std::cos(ang), cy + 22 * std::sin(ang), 2.5);
            setColor(cr, lighten(p::pink, 0.6));
            cairo_fill(cr);
        }
    };
}

DrawFn orbMine() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        radialGlow(cr, cx, cy, 16, hex(0x8fd8ff), 0.7);
        for (int i = 0; i < 4; ++i) {
            double a = M_PI / 4 + M_PI / 2 * i;
            // The knobs reach from radius 8 to 14, and the body of radius 10 drawn next covers
            // their inner ends, so they seem to grow out of it.
            pathCircle(cr, cx + 11 * std::cos(a), cy + 11 * std::sin(a), 3);
            fillFlat(cr, p::steel, p::navy, 1);
        }
        pathCircle(cr, cx, cy, 10);
        fillSoft(cr, p::blue, 1.5);
        pathPolygon(cr, {cx + 1.5, cy - 8, cx - 4, cy + 1, cx - 0.5, cy + 1, cx - 2, cy + 8, cx + 4.5, cy - 1.5,
                         cx + 0.5, cy - 1.5});
        fillFlat(cr, p::yellow, darken(p::yellow, 0.5), 0.8);
        shine(cr, cx - 4, cy - 5.5, 2.8);
    };
}

DrawFn machineBlock() {
    return [](cairo_t* cr, double w, double h, int) {
        // Symmetric top to bottom: both halves of a press use this frame unflipped.
        pathRoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 6);
        fillSoft(cr, p::steel, 1.8, 0.25);
        // Both bands are 4 high and start or end 3.5 from the frame's edge, which puts them at
        // mirrored heights.
        for (double y : {3.5, h - 7.5}) {
            cairo_save(cr);
            cairo_rectangle(cr, 6, y, w - 12, 4);
            cairo_clip(cr);
            setColor(cr, p::yellow);
            cairo_paint(cr);
            for (double x = 0; x < w + 8; x += 8) pathPolygon(cr, {x, y + 4, x + 4, y + 4, x + 8, y, x + 4, y});
            setColor(cr, p::navy);
            cairo_fill(cr);
            // Clips add up by intersection. Without the restore, the second band would be clipped
            // to its overlap with the first, which is nothing in a block of normal height.
            cairo_restore(cr);
        }
        pathRoundedRect(cr, w / 2 - 14, h / 2 - 5, 28, 10, 5);
        fillFlat(cr, p::navy, darken(p::navy, 0.4), 1);
        pathCircle(cr, w / 2, h / 2, 3.5);
        fillFlat(cr, p::red, lighten(p::red, 0.5), 1);
        for (double x : {8.0, w - 8.0}) {
            pathCircle(cr, x, h / 2, 2);
            setColor(cr, lighten(p::steel, 0.5));
            cairo_fill(cr);
        }
    };
}

DrawFn triStar() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        pathShape(cr, triStarOutline(), cx, cy);
        // The outline is stroked first and the fill laid over its inner half, so 1.5 of the line's
        // 3 remains outside. The copy is needed because the stroke uses up the path.
        cairo_path_t* path = cairo_copy_path(cr);
        setColor(cr, darken(p::mint, 0.5));
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        fillSoft(cr, p::mint, 0, 0.3);
        cairo_path_destroy(path);
        pathCircle(cr, cx, cy, 7);
        fillFlat(cr, hex(0xd9ffe9), darken(p::mint, 0.45), 1.5);
        pathCircle(cr, cx, cy, 2.5);
        setColor(cr, darken(p::mint, 0.45));
        cairo_fill(cr);
    };
}

DrawFn pulseDisc() {
    return [](cairo_t* cr, double w, double h, int) {
        // The disc fills the frame: the body's radius is half the frame's width at every scale.
        const double cx = w / 2, cy = h / 2, r = w / 2 - 1;
        pathCircle(cr, cx, cy, r);
        fillSoft(cr, hex(0xff7a59), 2);
        // The inner circles and the highlight are fractions of r, so they grow with the disc: a
        // frame 40 wide has r = 19 and a middle circle of about 12.9.
        pathCircle(cr, cx, cy, r * 0.68);
        fillFlat(cr, hex(0xffa184), withAlpha(p::white, 0.7), 1.5);
        pathCircle(cr, cx, cy, r * 0.34);
        fillFlat(cr, hex(0xffd1c2), withAlpha(p::white, 0.8), 1.2);
        shine(cr, cx - r * 0.4, cy - r * 0.55, r * 0.22);
    };
}

DrawFn spinPad() {
    return [](cairo_t* cr, double w, double h, int) {
        const double cx = w / 2, cy = h / 2;
        pathCircle(cr, cx, cy, 18.5);
        fillSoft(cr, p::yellow, 1.5);
        pathCircle(cr, cx, cy, 14);
        fillFlat(cr, hex(0xffe98a), withAlpha(p::white, 0.8), 1);
        // Two curved arrows chasing each other: "this turns you around".
        for (int k = 0; k < 2; ++k) {
            // Each arc covers 2.2 of its half turn's 3.14 radians: 0.3 to 2.5, and the same again
            // half a turn on. The rest is room for the arrowhead.
            double a0 = M_PI * k + 0.3, a1 = a0 + 2.2;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 9.5, a0, a1);
            cairo_set_line_width(cr, 3.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, p::orange);
            cairo_stroke(cr);
            double ex = cx + 9.5 * std::cos(a1), ey = cy + 9.5 * std::sin(a1);
            // (tx, ty) points along the arc in the direction of growing angle, clockwise on
            // screen, and (nx, ny) points outwards. The head's tip is 5 ahead of the arc's end and
            // its base is 9 wide across it.
            double tx = -std::sin(a1), ty = std::cos(a1);
            double nx = std::cos(a1), ny = std::sin(a1);
            pathPolygon(cr, {ex + tx * 5, ey + ty * 5, ex + nx * 4.5, ey + ny * 4.5, ex - nx * 4.5, ey - ny * 4.5});
            setColor(cr, p::orange);
            cairo_fill(cr);
        }
        pathCircle(cr, cx, cy, 2.5);
        setColor(cr, p::orange);
        cairo_fill(cr);
    };
}

DrawFn explosion() {
    return [](cairo_t* cr, double w, double h, int index) {
        const double cx = w / 2, cy = h / 2;
        const double t = (index - 1) / 7.0;  // 0 .. 1 over the eight frames
        // Full strength up to the middle, then down to 0.1 in the last frame, which is still
        // faintly visible.
        const double fade = t < 0.5 ? 1.0 : 1.0 - (t - 0.5) * 1.8;
        radialGlow(cr, cx, cy, 14 + 22 * t, p::yellow, 0.8 * fade);
        // Spiky burst that grows and thins out.
        std::vector<double> burst;
        const int points = 10;
        for (int i = 0; i < points * 2; ++i) {
            double a = M_PI * i / points + t * 0.6;
            // The square root makes the burst jump out early: the tips are at 10 in frame 1, about
            // 19 in frame 2 and 34 in frame 8. Odd corners stay at 0.55 of that, which makes the
            // spikes.
            double r = (i % 2 ? 0.55 : 1.0) * (10 + 24 * std::sqrt(t));
            burst.push_back(cx + r * std::cos(a));
            burst.push_back(cy + r * std::sin(a));
        }
        pathPolygon(cr, burst);
        setColor(cr, withAlpha(p::orange, 0.95 * fade));
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(darken(p::red, 0.2), 0.8 * fade));
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // The bright core starts at radius 8 and is gone by the last frame, where 1 - t is 0. The
        // clamp rules out a negative radius for a larger index.
        pathCircle(cr, cx, cy, std::max(0.0, (8 + 10 * t) * (1 - t)));
        setColor(cr, withAlpha(hex(0xfff6c8), fade));
        cairo_fill(cr);
        // Puffs drifting outwards in the second half.
        if (t > 0.3) {
            for (int i = 0; i < 6; ++i) {
                double a = M_PI * 2 * i / 6 + 0.4;
                double d = 14 + 18 * t;
                pathCircle(cr, cx + d * std::cos(a), cy + d * std::sin(a), 3 + 4 * t);
                setColor(cr, withAlpha(hex(0xfde2c8), 0.8 * fade));
                cairo_fill(cr);
            }
        }
    };
}

DrawFn spark() {
    return [](cairo_t* cr, double w, double h, int index) {
        const double cx = w / 2, cy = h / 2;
        // Frames count from 1, so t goes from 0 in frame 1 to 1 in frame 6.
        const double t = (index - 1) / 5.0;
        const double fade = 1 - t * 0.85;
        radialGlow(cr, cx, cy, 6 + 8 * t, p::white, 0.9 * fade);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 8; ++i) {
            double a = M_PI * i / 4 + 0.2;
            // The inner ends travel from 3 to 12 while the rays shorten: from 8 for even rays and
            // 5 for odd ones in the first frame to 3 for both at the end.
            double r0 = 3 + 9 * t, r1 = 6 + 9 * t + (i % 2 ? 2 : 5) * (1 - t);
            cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
            // Colours alternate by ray, so each ray is stroked by itself.
            setColor(cr, withAlpha(i % 2 ? p::yellow : hex(0x9ff0ff), fade));
            cairo_set_line_width(cr, 2.2 * (1 - t * 0.5));
            cairo_stroke(cr);
        }
    };
}

DrawFn markerLight() {
    return [](cairo_t* cr, double w, double h, int index) {
        const double cx = w / 2, cy = h / 2;
        const double phase = 2 * M_PI * (index - 1) / 8.0;  // eight frames make one smooth loop
        // The light pulses between radius 8 and 14.
        const double r = 11 + 3 * std::sin(phase);
        radialGlow(cr, cx, cy, r + 10, hex(0xfff59d), 0.8);
        pathCircle(cr, cx, cy, r);
        fillSoft(cr, p::yellow, 1.2, 0.45);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Over the loop the star turns by a quarter. It has four long points, so it then looks as
        // it did at the start and the loop closes without a jump. Moving the origin first makes it
        // turn about its own centre.
        cairo_rotate(cr, phase / 4);
        std::vector<double> star;
        for (int i = 0; i < 8; ++i) {
            double a = M_PI * i / 4;
            double rr = i % 2 ? r * 0.25 : r * 0.75;
            star.push_back(rr * std::cos(a));
            star.push_back(rr * std::sin(a));
        }
        pathPolygon(cr, star);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
        cairo_restore(cr);
    };
}

DrawFn markerRing() {
    return [](cairo_t* cr, double w, double h, int index) {
        const double cx = w / 2, cy = h / 2;
        // Twelve dashes; three frames turn the ring by a third of a dash step each, so the loop is smooth.
        const double turn = (index - 1) * (2 * M_PI / 12) / 3;
        pathCircle(cr, cx, cy, 31);
        setColor(cr, withAlpha(p::sky, 0.25));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        for (int i = 0; i < 12; ++i) {
            double a = turn + 2 * M_PI * i / 12;
            // cairo_arc draws a line from the current point if there is one, so each dash starts
            // from an empty path.
            cairo_new_path(cr);
            // A dash is 0.3 radians, about 9.3 along the circle, and its round caps add 2 at each
            // end. Steps are about 16.2, so a small gap remains.
            cairo_arc(cr, cx, cy, 31, a, a + 0.3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, i % 2 ? p::white : p::sky);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
        // This thin line lies just inside the pale band, which covers radius 27 to 35.
        pathCircle(cr, cx, cy, 25);
        setColor(cr, withAlpha(p::white, 0.7));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
}

DrawFn courseBackground() {
    // The index counts from 1: 1 takes the first colour, 10 the last and 11 the first again. An
    // index of 0 would read before the table.
    return [](cairo_t* cr, double w, double h, int index) {
        // One hue per group of five stages, in a gentle rainbow around the whole game.
        static const unsigned base[10] = {0x5aa9e6, 0x4cc9a0, 0xf6a35a, 0x9b8cf0, 0xe9c03e,
                                          0xf07aa8, 0x3fbfd0, 0xef7f6a, 0x8dc63f, 0x7b8ff0};
        // Deeper than the floor and the borders, so the course stands out as the bright part.
        const Rgba c = darken(hex(base[(index - 1) % 10]), 0.35);
        setColor(cr, c);
        cairo_paint(cr);
        // Diagonal bands that wrap around the tile's edges.
        cairo_save(cr);
        // Four bands fit the width, so left and right edges match. Top and bottom match when h is
        // a multiple of w / 4, as in a square tile. The range reaches beyond both sides because
        // the bands slant left by h on their way down.
        for (double k = -w; k < 2 * w; k += w / 4) {
            pathPolygon(cr, {k, 0, k + w / 8, 0, k + w / 8 - h, h, k - h, h});
        }
        setColor(cr, withAlpha(lighten(c, 0.5), 0.18));
        cairo_fill(cr);
        cairo_restore(cr);
        // Soft dots on a lattice; every dot is drawn with its wrapped copies.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                // Odd rows are shifted by half a step, which sets the dots in a staggered pattern.
                double x = (col + (row % 2) * 0.5) * w / 4, y = (row + 0.5) * h / 4;
                double r = (index % 2 ? 5.0 : 3.5) + ((row + col) % 2) * 2;
                // The dot at x = 0 is cut by the left edge, and its copy at x = w draws the
                // missing half on the right. A single fill for the whole lattice keeps the
                // see-through white even.
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) pathCircle(cr, x + dx * w, y + dy * h, r);
            }
        setColor(cr, withAlpha(p::white, 0.22));
        cairo_fill(cr);
    };
}

DrawFn borderLayer(const Rgba& colour, int layer) {
    // The colour is captured by value: the function returned here is called later, when the
    // caller's reference may no longer be valid.
    return [colour, layer](cairo_t* cr, double w, double h, int) {
        // Nine-slice: 5-point caps left and right; the middle columns must not vary along x.
        const double cy = h / 2;
        if (layer == 1) {
            pathRoundedRect(cr, 0, 0, w, h, 5);
            // The gradient runs from top to bottom only, strongest in the middle, so the columns
            // between the caps are alike and can be stretched.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.5, colour.r, colour.g, colour.b, 0.75);
            cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        } else if (layer == 2) {
            // An inset of 1 plus a corner radius of 4 uses up just the 5-point cap; a larger sum
            // would bring the curve into the stretched part.
            pathRoundedRect(cr, 1, cy - 4, w - 2, 8, 4);
            fillFlat(cr, lighten(colour, 0.15), p::white, 1.2);
        } else {
            // The highlight runs from 1.8 above the middle to 0.2 below it, so it sits on the
            // upper side. Its ends stop within the caps as well, at 3 + 1 = 4.
            pathRoundedRect(cr, 3, cy - 1.8, w - 6, 2, 1);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
        }
    };
}

DrawFn floorTile(bool bright) {
    return [bright](cairo_t* cr, double w, double, int) {
        // The floor inside the course: light, calm, and seamless when repeated.
        setColor(cr, bright ? hex(0xfffaf0) : hex(0xf4f1ea));
        cairo_paint(cr);
        // The number of cells must be even, or two squares of the same shade would meet where the
        // tile repeats. Cells take their height from the width too, so the tile has to be square.
        const int cells = bright ? 4 : 8;
        const double s = w / cells;
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j)
                if ((i + j) % 2 == 0) {
                    cairo_rectangle(cr, i * s, j * s, s, s);
                }
        setColor(cr, withAlpha(hex(0xd8e6f2), 0.35));
        cairo_fill(cr);
        // Counting up to and including cells puts dots on the right and bottom edges too. Each
        // tile draws its part of such a dot and the neighbouring tile completes it.
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j) pathCircle(cr, i * s, j * s, s * 0.08);
        setColor(cr, withAlpha(hex(0xb8cde0), 0.6));
        cairo_fill(cr);
    };
}

}  // namespace assetgen::art
