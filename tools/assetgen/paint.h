// Drawing helpers shared by every picture the asset generator makes: the palette, rounded shapes,
// soft outlines and outlined text. Coordinates are design points, y down; the caller's Cairo context
// is already scaled to pixels.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(unsigned rgb, double alpha = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba lighten(const Rgba& c, double t);
Rgba darken(const Rgba& c, double t);
Rgba withAlpha(const Rgba& c, double a);

// The game's palette: bright, friendly, readable on a small screen.
namespace palette {
inline const Rgba ink = hex(0x2b3050);
inline const Rgba white = hex(0xffffff);
inline const Rgba cream = hex(0xfff7e6);
inline const Rgba sky = hex(0x4fb8f5);
inline const Rgba blue = hex(0x3a86ff);
inline const Rgba navy = hex(0x24356b);
inline const Rgba pink = hex(0xff5fa2);
inline const Rgba yellow = hex(0xffd23f);
inline const Rgba orange = hex(0xff9233);
inline const Rgba red = hex(0xff4d5e);
inline const Rgba mint = hex(0x3ddc97);
inline const Rgba teal = hex(0x1fc8c8);
inline const Rgba purple = hex(0x9d6bff);
inline const Rgba grey = hex(0x9aa3b5);
inline const Rgba steel = hex(0x6b7894);
}  // namespace palette

void setColor(cairo_t* cr, const Rgba& c);

// Paths (they only build the path; fill or stroke afterwards).
void pathRoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void pathCircle(cairo_t* cr, double cx, double cy, double r);
void pathPolygon(cairo_t* cr, const std::vector<double>& xy);  // x0,y0,x1,y1,...

// Fills the current path with `fill`, a lighter sheen on its top part, and strokes a soft outline
// in a darker shade of the fill. Keeps nothing of the path.
void fillSoft(cairo_t* cr, const Rgba& fill, double outlineWidth = 1.5, double sheen = 0.35);
// Plain flat fill and outline of the current path.
void fillFlat(cairo_t* cr, const Rgba& fill, const Rgba& outline, double outlineWidth);
// A soft shadow under the current path (offset down), then the path is kept for drawing on.
void shadowPath(cairo_t* cr, double dy, double alpha);

// Bold rounded text centred on (cx, cy), with an outline and a small drop shadow.
struct TextStyle {
    double size = 16;
    Rgba fill = palette::white;
    Rgba outline = palette::ink;
    double outlineWidth = 2.5;
    bool shadow = true;
    bool bold = true;
};
// Flat text for small captions: no outline, no shadow.
TextStyle plainText(double size, Rgba fill);
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// Width of `text` in points at `style.size`.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// Shrinks `style.size` so that `text` fits `maxWidth`.
TextStyle fitText(cairo_t* cr, const std::string& text, double maxWidth, TextStyle style);

// The face every label of the game uses (the rounded font copied to fonts/Tamelo_Basic.ttf).
const char* fontFamily();

// A glowing stroke: wide faint passes under a bright core, for barriers and energy lines.
void strokeGlow(cairo_t* cr, const Rgba& color, double coreWidth, double glowWidth);

// Dashed strokes from now on (on, off in points); solid() goes back to plain lines.
void dashed(cairo_t* cr, double on, double off);
void solid(cairo_t* cr);

}  // namespace assetgen
