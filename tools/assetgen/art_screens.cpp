// Pictures of the screens: the title, the help page, the stage select and the result screen.
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/desktop_icon.h"
#include "tools/assetgen/shapes.h"

namespace assetgen::art {

namespace p = palette;

namespace {
// Paints the whole w by h area from `top` at y 0 to `bottom` at y h. The pattern can be destroyed
// straight after the fill because cairo_set_source takes its own reference; leaving the destroy
// out would leak one pattern per call. The gradient stays the current source afterwards, so
// whatever is drawn next has to set its own colour.
void verticalGradient(cairo_t* cr, double w, double h, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Here x, y is the centre of the left puff, not of the cloud, and `s` scales both offsets and
// radii. At s = 1 the cloud reaches from x - 10 to x + 36 and from y - 19 to y + 10.
void cloud(cairo_t* cr, double x, double y, double s) {
    pathCircle(cr, x, y, 10 * s);
    pathCircle(cr, x + 12 * s, y - 6 * s, 13 * s);
    pathCircle(cr, x + 26 * s, y, 10 * s);
    pathRoundedRect(cr, x - 4 * s, y - 2 * s, 34 * s, 12 * s, 6 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    // The three puffs and the flat base are filled as one path. Filling them one by one would show
    // brighter patches where they overlap, since the white is only 85% opaque.
    cairo_fill(cr);
}

// Builds n thin triangles that share the point cx, cy, and fills them together. Each ray is
// centred on its own slot of 2π / n, and the half-angle b makes it cover 55% of that slot: with n
// = 16 a slot is 22.5 degrees, the ray about 12.4 and the gap about 10.1.
void rays(cairo_t* cr, double cx, double cy, double r, int n, const Rgba& c) {
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        double b = M_PI / n * 0.55;
        pathPolygon(cr, {cx, cy, cx + r * std::cos(a - b), cy + r * std::sin(a - b), cx + r * std::cos(a + b),
                         cy + r * std::sin(a + b)});
    }
    setColor(cr, c);
    cairo_fill(cr);
}

// The stick as an illustration (a smaller copy of the play picture).
void drawStickAt(cairo_t* cr, double cx, double cy, double length, double angle) {
    // The stick is drawn around the origin, so moving and then turning the context puts its middle
    // at cx, cy and spins it about that point. With y pointing down, a positive angle turns it
    // clockwise. The save and restore keep the move and turn from leaking into the caller's
    // drawing.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -length / 2 + 5, 0);
    cairo_line_to(cr, length / 2 - 5, 0);
    strokeGlow(cr, hex(0x7fe3ff), 5, 12);
    pathRoundedRect(cr, -length / 2, -4, length, 8, 4);
    fillFlat(cr, hex(0x66ccff), p::navy, 1.5);
    pathCircle(cr, 0, 0, 3.5);
    fillFlat(cr, p::white, p::blue, 1.2);
    cairo_restore(cr);
}

TextStyle plain(double size, const Rgba& fill) {
    TextStyle s = plainText(size, fill);
    return s;
}
}  // namespace

DrawFn titleSky() {
    return [](cairo_t* cr, double w, double h, int) {
        // Back to front: the gradient covers everything, the faint rays lie on it, and the clouds
        // come last so that no ray crosses them. The gradient and rays scale with the picture,
        // while the clouds sit at fixed coordinates.
        verticalGradient(cr, w, h, hex(0x5cc8ff), hex(0xfff1d6));
        rays(cr, w / 2, h * 0.45, h, 16, withAlpha(p::white, 0.12));
        cloud(cr, 30, 90, 1.0);
        cloud(cr, 220, 60, 1.3);
        cloud(cr, 250, 170, 0.8);
        cloud(cr, 40, 200, 0.7);
    };
}

DrawFn titleHills() {
    return [](cairo_t* cr, double w, double h, int) {
        // Rolling hills along the bottom; the rest is clear so the sky shows through.
        auto hill = [&](double base, double amp, double phase, const Rgba& c) {
            // Traces a closed shape: up from the bottom left corner, along one full sine wave
            // sampled every 4 units, and down to the bottom right corner. The sine is subtracted
            // because y grows downwards, so a positive value lifts the hill. A width that is a
            // multiple of 4 puts the last sample exactly on the right edge.
            cairo_move_to(cr, 0, h);
            for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, base - amp * std::sin(x / w * 2 * M_PI + phase));
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            fillSoft(cr, c, 0, 0.25);
        };
        // Farthest hill first: each later one starts lower and covers the foot of the one behind
        // it, so changing the order would hide the nearer hills.
        hill(h * 0.80, 18, 0.5, hex(0x8fe3b0));
        hill(h * 0.86, 14, 2.2, p::mint);
        hill(h * 0.93, 10, 4.0, hex(0x2fbf80));
        for (int i = 0; i < 14; ++i) {
            // fmod wraps the evenly stepped positions back into the picture, which scatters the
            // dots without random numbers and gives the same picture on each run. With w = 320,
            // dot 9 lands at 344 - 320 = 24. The y values stay between 30 and 30 + h / 2.
            double x = std::fmod(37.0 * i + 11, w), y = 30 + std::fmod(53.0 * i, h * 0.5);
            pathCircle(cr, x, y, 1.2 + (i % 3));
            cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
            cairo_fill(cr);
        }
    };
}

DrawFn titleEmblem() {
    return [](cairo_t* cr, double w, double h, int) {
        // A soft halo behind the logo, and a few of the course's obstacles floating above it (the
        // band between the logo and the icons), with the stick turning among them.
        const double cx = w / 2, cy = h / 2;
        pathCircle(cr, cx, cy, 130);
        setColor(cr, withAlpha(p::white, 0.25));
        cairo_fill(cr);
        // The circle is built again because cairo_fill used up the path of the first one.
        pathCircle(cr, cx, cy, 130);
        dashed(cr, 10, 8);
        setColor(cr, withAlpha(p::white, 0.8));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The dash setting belongs to the context and would carry over into the obstacles and the
        // spin arcs below, so it is cleared right after the ring.
        solid(cr);
        pathCircle(cr, cx, cy, 100);
        setColor(cr, withAlpha(p::sky, 0.18));
        cairo_fill(cr);
        // `size` is the side of the square the obstacle's own picture is drawn in, x and y are
        // offsets from the halo's centre, `turn` is in radians, and `scale` shrinks the finished
        // picture. The gear, drawn at 64 with scale 0.55, ends up about 35 units wide.
        struct Guest {
            DrawFn draw;
            double size, x, y, turn, scale;
        };
        const Guest guests[] = {
            {gear(), 64, -100, -108, 0.2, 0.55},
            {triStar(), 64, 102, -104, -0.3, 0.5},
            {mine(), 32, 40, -136, 0, 0.8},
            {pulseDisc(), 64, -40, -138, 0, 0.3},
        };
        // Cairo applies the last transform to the points first: the picture is centred on the
        // origin, then scaled, turned, and finally moved to its place. Without the inner translate
        // it would turn about its top left corner. Restoring after each guest stops the transforms
        // from piling up.
        for (const Guest& g : guests) {
            cairo_save(cr);
            cairo_translate(cr, cx + g.x, cy + g.y);
            cairo_rotate(cr, g.turn);
            cairo_scale(cr, g.scale, g.scale);
            cairo_translate(cr, -g.size / 2, -g.size / 2);
            g.draw(cr, g.size, g.size, 0);
            cairo_restore(cr);
        }
        drawStickAt(cr, cx, cy - 112, 70, -0.25);
        // cairo_arc draws a line from the current point to its start if there is one, so the path
        // is emptied before the first spin mark.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - 112, 40, -2.9, -2.2);
        // Starts a separate piece at the second arc's first point; without it a straight line
        // would join the two marks. Both arcs are 0.7 radians long and about half a turn apart,
        // each starting roughly 0.5 radians past a tip of the stick. Their radius of 40 clears the
        // stick's half-length of 35.
        cairo_move_to(cr, cx + 40 * std::cos(0.25), cy - 112 + 40 * std::sin(0.25));
        cairo_arc(cr, cx, cy - 112, 40, 0.25, 0.95);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, withAlpha(p::white, 0.85));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    };
}

DrawFn titleLogo() {
    return [](cairo_t* cr, double w, double h, int) {
        // Each letter its own colour, all in one thick white rim: the game's name, friendly and loud.
        const std::string name = "PELMORA";
        // Indexed by letter position, so it needs at least as many entries as `name` has letters:
        // seven of each here.
        const Rgba colours[] = {p::pink, p::orange, p::yellow, p::mint, p::sky, p::purple, p::pink};
        cairo_select_font_face(cr, fontFamily(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        double size = h * 0.56;
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, name.c_str(), &ext);
        // Keeps 12 units free on each side. If the word measures 345 in a width of 300, the size
        // is multiplied by 276 / 345 = 0.8. It is then measured again, because the centring below
        // relies on the new advance.
        if (ext.x_advance > w - 24) {
            size *= (w - 24) / ext.x_advance;
            cairo_set_font_size(cr, size);
            cairo_text_extents(cr, name.c_str(), &ext);
        }
        double x = w / 2 - ext.x_advance / 2, base = h * 0.62;
        cairo_new_path(cr);
        cairo_move_to(cr, x, base);
        cairo_text_path(cr, name.c_str());
        // Stroking and filling use up the current path, so a copy is kept and appended again for
        // each rim. The copy belongs to this function and must be destroyed after its last use.
        cairo_path_t* all = cairo_copy_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_save(cr);
        cairo_translate(cr, 0, 4);
        setColor(cr, withAlpha(p::ink, 0.35));
        cairo_set_line_width(cr, 12);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_append_path(cr, all);
        setColor(cr, p::white);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
        // The navy line is 5 wide on the same outline as the white 12, so it reaches 2.5 outwards
        // and leaves 3.5 of white beyond it. The letter fills later cover its inner half.
        cairo_append_path(cr, all);
        setColor(cr, p::navy);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_path_destroy(all);
        double pen = x;
        // Fills the letters one at a time, starting at the same x and baseline as the whole-word
        // outline and moving on by each letter's advance, so each fill lands inside its rim. The
        // font size must not change between the two. Each char is taken as a whole letter, which
        // holds for plain ASCII names.
        for (size_t i = 0; i < name.size(); ++i) {
            char letter[2] = {name[i], 0};
            cairo_text_extents_t le;
            cairo_text_extents(cr, letter, &le);
            cairo_new_path(cr);
            cairo_move_to(cr, pen, base);
            cairo_text_path(cr, letter);
            fillSoft(cr, colours[i], 0, 0.45);
            pen += le.x_advance;
        }
        drawStickAt(cr, w / 2, h * 0.86, w * 0.55, 0);
    };
}

// Only the width is handed on, so the height has no influence on the icon.
DrawFn appIcon() {
    // The web page's home-screen icon is the desktop's icon.
    return [](cairo_t* cr, double w, double, int) { drawDesktopIcon(cr, w); };
}

DrawFn helpBackdrop() {
    return [](cairo_t* cr, double w, double h, int) {
        setColor(cr, withAlpha(p::navy, 0.82));
        // cairo_paint needs no path and covers the whole surface. At 82% opacity, whatever lies
        // beneath still shows faintly.
        cairo_paint(cr);
        for (int i = 0; i < 12; ++i) {
            pathCircle(cr, std::fmod(71.0 * i, w), std::fmod(113.0 * i + 40, h), 20 + (i % 4) * 8);
            setColor(cr, withAlpha(p::white, 0.04));
            cairo_fill(cr);
        }
    };
}

DrawFn helpPage() {
    return [](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 2, 5, w - 4, h - 7, 18);
        setColor(cr, withAlpha(p::ink, 0.3));
        cairo_fill(cr);
        pathRoundedRect(cr, 2, 2, w - 4, h - 7, 18);
        fillFlat(cr, p::cream, p::sky, 3);
        TextStyle title;
        title.size = 24;
        title.outline = p::blue;
        title.outlineWidth = 2.5;
        drawText(cr, "HOW TO PLAY", w / 2, 26, title);

        const double rowH = 78, top = 50;
        // Draws one numbered card and returns its top y, so the caller can place its small picture
        // relative to the card. `i` counts from 0 and is printed as i + 1. Row 3 starts at 50 + 3
        // * 78 = 284 and ends 70 units lower. The texts are centred at 0.62 w and limited to 0.58
        // w, which keeps them between 0.33 w and 0.91 w.
        auto row = [&](int i, const std::string& a, const std::string& b) {
            double y = top + i * rowH;
            pathRoundedRect(cr, 12, y, w - 24, rowH - 8, 12);
            fillFlat(cr, p::white, withAlpha(p::sky, 0.5), 1.5);
            pathCircle(cr, 26, y + 14, 9);
            fillSoft(cr, p::orange, 1.2);
            drawText(cr, std::to_string(i + 1), 26, y + 14, plain(11, p::white));
            drawText(cr, a, w * 0.62, y + rowH / 2 - 12, fitText(cr, a, w * 0.58, plain(13, p::navy)));
            drawText(cr, b, w * 0.62, y + rowH / 2 + 6, fitText(cr, b, w * 0.58, plain(11, p::steel)));
            return y;
        };
        // 1: the joystick steers.
        double y = row(0, "DRAG THE PAD", "TO MOVE THE STICK");
        pathCircle(cr, 64, y + 36, 24);
        fillFlat(cr, withAlpha(p::sky, 0.25), p::navy, 1.5);
        pathCircle(cr, 74, y + 30, 10);
        fillSoft(cr, p::orange, 1.2);
        cairo_move_to(cr, 64, y + 36);
        cairo_line_to(cr, 82, y + 24);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, withAlpha(p::navy, 0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // 2: it never stops spinning; walls and obstacles end the run.
        y = row(1, "IT KEEPS SPINNING!", "DON'T TOUCH WALLS OR ENEMIES");
        cairo_rectangle(cr, 24, y + 58, 80, 6);
        setColor(cr, p::pink);
        cairo_fill(cr);
        // Tilted by -0.5, the 58 long stick has its low left tip near y + 50, above the pink wall
        // at y + 58, and its right tip near x = 83, short of the red ball that begins at 89. A
        // longer stick would appear to touch them.
        drawStickAt(cr, 58, y + 36, 58, -0.5);
        cairo_new_path(cr);
        cairo_arc(cr, 58, y + 36, 22, -2.6, -1.4);
        setColor(cr, p::orange);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        pathCircle(cr, 96, y + 26, 7);
        fillSoft(cr, p::red, 1.2);
        // 3: spin pads turn the spin around.
        y = row(2, "SPIN PADS", "REVERSE YOUR SPIN");
        pathCircle(cr, 64, y + 36, 18);
        fillSoft(cr, p::yellow, 1.5);
        for (int k = 0; k < 2; ++k) {
            cairo_new_path(cr);
            // Two arcs half a turn apart, each 2.1 radians long, leaving gaps of about 1 radian so
            // they read as a rotation sign and not as a closed ring.
            cairo_arc(cr, 64, y + 36, 10, M_PI * k + 0.3, M_PI * k + 2.4);
            setColor(cr, p::orange);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        // 4: reach the goal, faster for a bonus.
        y = row(3, "REACH THE GOAL!", "BE QUICK FOR A BONUS");
        pathCircle(cr, 64, y + 36, 22);
        setColor(cr, withAlpha(p::yellow, 0.35));
        cairo_fill(cr);
        pathCircle(cr, 64, y + 36, 12);
        fillSoft(cr, p::yellow, 1.2, 0.5);
        TextStyle flag = plain(10, p::white);
        flag.outline = p::orange;
        flag.outlineWidth = 1.5;
        drawText(cr, "GOAL", 64, y + 36, flag);
    };
}

DrawFn selectBackdrop() {
    return [](cairo_t* cr, double w, double h, int) {
        verticalGradient(cr, w, h, hex(0x7ad3ff), hex(0xbfeeff));
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 14; ++j) {
                // Odd rows shift by half a column to stagger the dots. All 126 go into one path
                // and are filled once after the loops, on a fixed grid of 40 by 36 units.
                pathCircle(cr, i * 40 + (j % 2) * 20, j * 36, 4);
            }
        setColor(cr, withAlpha(p::white, 0.35));
        cairo_fill(cr);
        cloud(cr, 20, h - 40, 1.2);
        cloud(cr, 230, h - 25, 1.0);
    };
}

DrawFn stageButton() {
    return [](cairo_t* cr, double w, double h, int stage) {
        // The colour follows the course background of the stage's group of five.
        static const unsigned base[10] = {0x5aa9e6, 0x4cc9a0, 0xf6a35a, 0x9b8cf0, 0xe9c03e,
                                          0xf07aa8, 0x3fbfd0, 0xef7f6a, 0x8dc63f, 0x7b8ff0};
        // Stages count from 1. Stages 1 to 5 give index 0, stage 6 gives 1, stage 50 gives 9, and
        // stage 51 wraps round to 0.
        Rgba c = hex(base[((stage - 1) / 5) % 10]);
        pathRoundedRect(cr, 2, 4, w - 4, h - 6, 11);
        setColor(cr, darken(c, 0.45));
        cairo_fill(cr);
        pathRoundedRect(cr, 2, 2, w - 4, h - 6, 11);
        fillSoft(cr, c, 1.5, 0.45);
        TextStyle s;
        // The number is drawn without fitText, so the size is stepped down by hand once it has two
        // digits.
        s.size = stage >= 10 ? 19 : 21;
        s.outline = darken(c, 0.55);
        s.outlineWidth = 1.8;
        s.shadow = false;
        drawText(cr, std::to_string(stage), w / 2, (h - 4) / 2, s);
    };
}

DrawFn lockedStage() {
    return [](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 2, 4, w - 4, h - 6, 11);
        setColor(cr, darken(p::grey, 0.4));
        cairo_fill(cr);
        pathRoundedRect(cr, 2, 2, w - 4, h - 6, 11);
        fillSoft(cr, hex(0xc5cbd6), 1.5, 0.35);
        const double cx = w / 2, cy = h / 2;
        cairo_new_path(cr);
        // From π to 2π is the upper half of the circle, because y points down. The lock's body is
        // drawn afterwards, starting at the same height, and covers the open ends of the shackle.
        cairo_arc(cr, cx, cy - 5, 6, M_PI, 2 * M_PI);
        setColor(cr, p::steel);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        pathRoundedRect(cr, cx - 9, cy - 5, 18, 14, 3);
        fillSoft(cr, p::steel, 1.2, 0.3);
        pathCircle(cr, cx, cy + 1.5, 2);
        setColor(cr, hex(0xe6ebf2));
        cairo_fill(cr);
    };
}

DrawFn resultBackdrop() {
    return [](cairo_t* cr, double w, double h, int) {
        verticalGradient(cr, w, h, hex(0xffc46b), hex(0xff8fb8));
        // The rays start at 0.72 h and reach 1.2 h, so their flat outer ends fall beyond the top
        // edge and stay out of sight.
        rays(cr, w / 2, h * 0.72, h * 1.2, 20, withAlpha(p::white, 0.12));
        const Rgba bits[] = {p::white, p::yellow, p::sky, p::mint, p::purple};
        for (int i = 0; i < 40; ++i) {
            double x = std::fmod(47.0 * i + 13, w), y = std::fmod(89.0 * i + 7, h);
            // Each scrap is moved and turned on its own; without the save and restore every scrap
            // would inherit the turns of those before it.
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, i * 0.7);
            pathRoundedRect(cr, -3, -1.5, 6, 3, 1.5);
            setColor(cr, withAlpha(bits[i % 5], 0.55));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    };
}

DrawFn resultScoreBoard() {
    return [](cairo_t* cr, double w, double h, int) {
        pathRoundedRect(cr, 2, 5, w - 4, h - 7, 16);
        setColor(cr, withAlpha(p::ink, 0.25));
        cairo_fill(cr);
        pathRoundedRect(cr, 2, 2, w - 4, h - 7, 16);
        fillFlat(cr, p::white, p::orange, 3);
        // The dashed divider at 0.71 w splits the board into a wide score part and a narrower best
        // part. solid() then clears the dash so later strokes are unbroken.
        cairo_move_to(cr, w * 0.71, 14);
        cairo_line_to(cr, w * 0.71, h - 16);
        dashed(cr, 3, 3);
        setColor(cr, withAlpha(p::orange, 0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        solid(cr);
        drawText(cr, "SCORE", w * 0.2 + 40, 16, plain(13, p::orange));
        drawText(cr, "BEST", w * 0.75 + 28, 16, plain(13, p::steel));
    };
}

}  // namespace assetgen::art
