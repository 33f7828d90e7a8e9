// The desktop icon, drawn in 256 design units and scaled to each size.
#include "tools/assetgen/desktop_icon.h"

#include <cairo-features.h>
#include <cairo.h>
#if CAIRO_HAS_SVG_SURFACE
#include <cairo-svg.h>
#endif

#include <cmath>
#include <filesystem>
#include <system_error>

#include "tools/assetgen/art.h"
#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

constexpr double kDesign = 256;

// Cairo's status as text for an error line.
std::string cairoProblem(const std::string& file, cairo_status_t status) {
    return file + ": " + cairo_status_to_string(status);
}

bool makeParent(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) error = file.parent_path().string() + ": " + ec.message();
    return !ec;
}

// The tile, the obstacles and the stick, in design units (y down).
void drawDesign(cairo_t* cr) {
    // A rounded tile with a sky gradient and a soft floor grid.
    pathRoundedRect(cr, 12, 12, 232, 232, 52);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 12, 0, 244);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.42, 0.80, 0.99);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.16, 0.42, 0.86);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    setColor(cr, palette::navy);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);

    // The circle the stick sweeps, dashed, so the spin reads even at 48 pixels.
    cairo_new_path(cr);
    cairo_arc(cr, 128, 128, 84, 0, 2 * M_PI);
    dashed(cr, 14, 12);
    cairo_set_line_width(cr, 5);
    setColor(cr, withAlpha(palette::white, 0.55));
    cairo_stroke(cr);
    solid(cr);

    // A mine in the top-left corner and a gear in the bottom-right, from the game's own art.
    cairo_save(cr);
    cairo_translate(cr, 26, 24);
    cairo_scale(cr, 1.7, 1.7);
    art::mine()(cr, 32, 32, 0);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 160, 160);
    cairo_scale(cr, 1.1, 1.1);
    art::gear()(cr, 64, 64, 0);
    cairo_restore(cr);

    // The stick across the middle, turned as if caught mid-spin.
    cairo_save(cr);
    cairo_translate(cr, 128, 128);
    cairo_rotate(cr, -M_PI / 5);
    cairo_scale(cr, 2.6, 2.6);
    cairo_translate(cr, -32, -8);
    art::stick(false)(cr, 64, 16, 0);
    cairo_restore(cr);
}

}  // namespace

const std::vector<int>& desktopIconSizes() {
    static const std::vector<int> sizes = {48, 128, 256};
    return sizes;
}

void drawDesktopIcon(cairo_t* cr, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / kDesign, size / kDesign);
    drawDesign(cr);
    cairo_restore(cr);
}

bool writeDesktopIcons(const std::string& dir, const std::string& name, std::string& error) {
    const std::filesystem::path theme = std::filesystem::path(dir) / "hicolor";
    for (int size : desktopIconSizes()) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path file = theme / folder / "apps" / (name + ".png");
        if (!makeParent(file, error)) return false;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        drawDesktopIcon(cr, size);
        cairo_destroy(cr);
        const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            error = cairoProblem(file.string(), status);
            return false;
        }
    }
#if CAIRO_HAS_SVG_SURFACE
    const std::filesystem::path svg = theme / "scalable" / "apps" / (name + ".svg");
    if (!makeParent(svg, error)) return false;
    cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), kDesign, kDesign);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
#if CAIRO_VERSION >= CAIRO_VERSION_ENCODE(1, 16, 0)
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
#endif
    cairo_t* cr = cairo_create(surface);
    drawDesktopIcon(cr, kDesign);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairoProblem(svg.string(), status);
        return false;
    }
#endif
    return true;
}

}  // namespace assetgen
