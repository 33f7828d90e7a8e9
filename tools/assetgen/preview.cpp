// Mock screens composed from the generated frames, for reviewing the look as a whole.
#include "tools/assetgen/preview.h"

#include <cmath>

#include "tools/assetgen/manifest.h"
#include "tools/assetgen/sheet_writer.h"

namespace assetgen {

namespace {
// Each screen function places frames by name through put, which looks the frame up, renders it
// afresh and paints it with the given anchor, scale and turn. Later calls cover earlier ones, so
// the order of calls is the stacking order. Positions given to put have y up from the bottom-left
// corner, while direct Cairo calls in the same functions have y down, hence the many H - y. The
// overlay and popup screens draw the play screen first and dim it. writePreview lays all the
// screens side by side in one image and clips each to its own area.
const double W = 320, H = 569;  // design points of one screen (a 9:16 phone)

// The list is built on the first call and never changed afterwards, so the returned pointers stay
// valid. The first match wins, and sheet frames come before single images.
const Frame* find(const std::string& name) {
    static std::vector<Frame> all = [] {
        std::vector<Frame> f;
        for (const SheetSpec& s : manifest().sheets)
            for (const Frame& x : s.frames()) f.push_back(x);
        // Single images are wrapped as frames named by their path, with index 0, so put treats
        // both kinds alike.
        for (const ImageSpec& i : manifest().images) f.push_back({i.path, i.width, i.height, 0, i.draw});
        return f;
    }();
    for (const Frame& f : all)
        if (f.name == name) return &f;
    return nullptr;
}

// Draws a frame centred at (x, y) in design points measured from the screen's bottom-left, y up.
void put(cairo_t* cr, const std::string& name, double x, double y, double sx = 1, double sy = 1, double deg = 0,
         double ax = 0.5, double ay = 0.5) {
    const Frame* f = find(name);
    // An unknown name draws nothing and reports nothing; a renamed frame simply goes missing from
    // the preview.
    if (!f) return;
    cairo_surface_t* pic = renderPicture(f->width, f->height, f->draw, f->index);
    cairo_save(cr);
    // Only the position is flipped to y down; the picture itself stays upright. The transforms act
    // on the picture in reverse order: anchor to the origin, scale, rotate, then move here.
    cairo_translate(cr, x, H - y);
    // With y down, a positive angle turns the picture clockwise.
    cairo_rotate(cr, deg * M_PI / 180);
    cairo_scale(cr, sx * 0.5, sy * 0.5);  // pictures are at content scale 2
    // ax and ay are fractions of the frame, ay counted from the bottom: 0.5, 0.5 is the centre and
    // 1, 1 the top-right corner. A centred 64 x 64 frame is shifted by -64 pixels each way.
    cairo_translate(cr, -ax * f->width * 2, -(1 - ay) * f->height * 2);
    cairo_set_source_surface(cr, pic, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pic);
}

void title(cairo_t* cr) {
    put(cr, "title_back_1.png", W / 2, H / 2, 1, H / 480);  // stretched by the background scale rate
    put(cr, "title_back_2.png", W / 2, H / 2, 1, H / 480);
    put(cr, "title_back_3.png", W / 2, H / 2);
    put(cr, "title_title.png", W / 2, 0.55 * H);
    put(cr, "title_btn_start.png", W / 2 - 76, 0.3 * H);
    put(cr, "title_btn_worldranking.png", W / 2 + 76, 0.3 * H);
    put(cr, "images/title_btn_moreapps.png", W / 2 - 76, 0.17 * H);
    put(cr, "title_btn_tamelo.png", W / 2 + 76, 0.17 * H);
    put(cr, "title_new.png", W / 2 + 76 + 50, 0.17 * H + 20);
    double iy = H - 20 - 60;
    put(cr, "title_icon_speaker_on.png", 30, iy);
    put(cr, "title_icon_twitter.png", 80, iy);
    put(cr, "title_icon_help.png", 130, iy);
}

void play(cairo_t* cr) {
    for (double x = 0; x < W; x += 160)
        for (double y = 0; y < H; y += 160) put(cr, "main_back_1b.png", x, y, 1, 1, 0, 0, 0);
    // A course: a closed outline with the floor inside and the three border layers along it.
    const double pts[][2] = {{40, 120}, {280, 120}, {280, 300}, {200, 300}, {200, 420}, {40, 420}};
    const int n = 6;
    cairo_save(cr);
    cairo_new_path(cr);
    // This path goes straight to Cairo, so y is flipped by hand. The first cairo_line_to has no
    // current point and acts as a move.
    for (int i = 0; i < n; ++i) cairo_line_to(cr, pts[i][0], H - pts[i][1]);
    cairo_close_path(cr);
    // Cuts the square floor tiles to the course outline. The restore after the tiles lifts it, so
    // that borders and sprites may reach past the edge.
    cairo_clip(cr);
    for (double x = 0; x < W; x += 256)
        for (double y = 0; y < H; y += 256) put(cr, "images/background_texture_1.png", x, y, 1, 1, 0, 0, 0);
    cairo_restore(cr);
    // Each layer goes round the whole outline before the next starts, so at a corner no lower
    // layer of one edge covers an upper layer of its neighbour.
    for (int layer = 1; layer <= 3; ++layer)
        for (int i = 0; i < n; ++i) {
            const double* a = pts[i];
            // The modulo closes the outline: the last edge runs from point 5 back to point 0.
            const double* b = pts[(i + 1) % n];
            double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
            double ang = std::atan2(dy, dx);
            // The strip runs 4.5 past both ends of the edge so that corners have no notch. The
            // first edge is 240 long, giving 249 / 18 = 13.83 with 18 as the unstretched length.
            double sx = (len + 9) / 18.0;
            // The anchor is the middle of the strip's left end, so it turns about its start. The
            // angle is negated because atan2 here counts anticlockwise and put turns clockwise: an
            // edge going straight up gives 90 and passes -90. Neighbouring points must differ, as
            // len divides.
            put(cr, "line_texture_blue_" + std::to_string(layer) + ".png", a[0] - dx / len * 4.5,
                a[1] - dy / len * 4.5, sx, 1, -ang * 180 / M_PI, 0, 0.5);
        }
    put(cr, "main_point_2_1.png", 80, 160);
    put(cr, "main_point_1_3.png", 80, 160);
    put(cr, "main_player_barrier.png", 120, 200, 1, 1, -25);
    put(cr, "main_player_border.png", 120, 200, 1, 1, -25);
    put(cr, "main_enemy_2.png", 230, 190, 0.8, 0.8, 10);
    put(cr, "main_enemy_1.png", 170, 260, 1, 1);
    put(cr, "main_enemy_7.png", 110, 330, 0.7, 0.7, 20);
    put(cr, "main_enemy_6.png", 120, 390, 0.8, 0.8, -15);
    put(cr, "main_gimmick_1.png", 250, 260);
    put(cr, "main_enemy_4_2.png", 245, 150, 1, 0.9);
    put(cr, "main_enemy_4_1.png", 245, 150);
    put(cr, "main_effect_spark_2.png", 150, 215);
    // Heads-up display and the joystick.
    put(cr, "main_frame_time.png", W - 10, H - 5, 1, 1, 0, 1, 1);
    put(cr, "main_frame_pause.png", 30, H - 25);
    for (int i = 0; i < 3; ++i) put(cr, "main_frame_item_back.png", 80 + i * 42, H - 25);
    put(cr, "main_frame_item_stick_2.png", 80, H - 25);
    put(cr, "main_frame_item_stick_1.png", 80, H - 25, 1, 1, 30);
    put(cr, "main_frame_item_barrier.png", 122, H - 25);
    put(cr, "main_frame_item_stick_2.png", 164, H - 25);
    put(cr, "main_frame_item_stick_1.png", 164, H - 25, 0.5, 1);
    put(cr, "sneaky/sneaky_joystick_back.png", W / 2, 50 + 20 + 62);
    put(cr, "sneaky/sneaky_joystick_thumb.png", W / 2 + 18, 50 + 20 + 62 + 10);
    // Direct Cairo coordinates, so this darkens the bottom 50 points of the screen.
    cairo_rectangle(cr, 0, H - 50, W, 50);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
}

void overlay(cairo_t* cr) {
    play(cr);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_set_source_rgba(cr, 0, 0, 0, 100 / 255.0);
    cairo_fill(cr);
    put(cr, "main_frame_score.png", W / 2, H / 2, 0.9, 0.9);
    put(cr, "main_logo_stageclear_1.png", W / 2, H / 2 + 45 + 52, 0.85, 0.85);
    put(cr, "main_time_bonus_2.png", W / 2, H / 2 - 45 + 30 * 0.9);
}

void result(cairo_t* cr) {
    // The result screen's own layout rules, with the frames' sizes.
    auto size = [](const char* name) { const Frame* f = find(name); return f ? std::pair{f->width, f->height} : std::pair{0.0, 0.0}; };
    const double cx = W / 2, low = 270;
    const auto [tw, th] = size("new/ending_btn_title.png");
    const auto [nw, nh] = size("new/ending_btn_nextstage.png");
    const auto [sw, sh] = size("new/ending_btn_twitter.png");
    // The 40 is two gaps of 20 between three buttons. Widths 80, 100 and 60 give rowW = 280 and x0
    // = 160 - 140 = 20.
    const double rowW = tw + nw + sw + 40, x0 = cx - rowW / 2;
    put(cr, "new/ending_back.png", W / 2, H / 2);
    // Anchored at the bottom middle, so buttons of different heights stand on one line.
    put(cr, "new/ending_btn_title.png", x0 + tw / 2, low, 1, 1, 0, 0.5, 0);
    put(cr, "new/ending_btn_nextstage.png", x0 + tw + 20 + nw / 2, low, 1, 1, 0, 0.5, 0);
    put(cr, "new/ending_btn_twitter.png", x0 + tw + nw + 40 + sw / 2, low, 1, 1, 0, 0.5, 0);
    const double up = low + th + 5;
    const auto [gw, gh] = size("new/ending_btn_stageselect.png");
    const auto [rw, rh] = size("new/ending_btn_retry_small.png");
    // The upper row keeps an empty slot as wide as the next-stage button between its two buttons,
    // with a gap of 20 on either side.
    const double upW = gw + rw + nw + 40, u0 = cx - upW / 2;
    put(cr, "new/ending_btn_stageselect.png", u0 + gw / 2, up, 1, 1, 0, 0.5, 0);
    put(cr, "new/ending_btn_retry_small.png", u0 + gw + nw + 40 + rw / 2, up, 1, 1, 0, 0.5, 0);
    const auto [cw, ch] = size("new/ending_detailback_2.png");
    // Puts the top edge of the panel, drawn at 0.6 scale, level with the top of the stage-select
    // button.
    const double coinY = up + gh - 0.5 * ch * 0.6;
    put(cr, "new/ending_detailback_2.png", cx, coinY, 0.6, 0.6);
    const auto [hw, hh] = size("new/ending_totalpoint.png");
    // ch * 0.3 is half the scaled panel, so this starts from its top edge; adding the full hh
    // leaves a gap of hh / 2 below the heading.
    const double headY = coinY + ch * 0.3 + hh;
    put(cr, "new/ending_totalpoint.png", cx, headY);
    const auto [pw, ph] = size("new/ending_detailback_1.png");
    const double panelY = headY + hh / 2 + ph;
    put(cr, "new/ending_detailback_1.png", cx, panelY);
    const auto [bw, bh] = size("new/ending_newrecord.png");
    put(cr, "new/ending_newrecord.png", cx - 0.25 * bw * 0.75, panelY, 0.75, 0.75);
    (void)cw, (void)hw, (void)pw, (void)bh, (void)sh, (void)nh, (void)rh;
}
void select(cairo_t* cr) {
    put(cr, "main_select_back.png", W / 2, H / 2, 1, H / 480);
    put(cr, "main_select_title.png", W / 2, 0.92 * H - 30);
    put(cr, "main_select_left.png", 28, 0.92 * H - 30, 1.2, 1.2);
    put(cr, "main_select_right.png", W - 28, 0.92 * H - 30, 1.2, 1.2);
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < 5; ++i) {
            // Stages count from 1 along each row, top row first. Columns sit at x = 50 to 270 in
            // steps of 55, rows at y = 380 down to 172.
            int stage = r * 5 + i + 1;
            std::string name = stage <= 7 ? "main_select_stage_" + std::to_string(stage) + ".png" : "main_select_stage_lock.png";
            put(cr, name, W / 2 + (i - 2) * 55, 380 - r * 52, 0.875, 0.875);
        }
    put(cr, "main_select_titleback.png", W / 2, 90);
}

void popup(cairo_t* cr) {
    play(cr);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_set_source_rgba(cr, 0, 0, 0, 100 / 255.0);
    cairo_fill(cr);
    const double cx = W / 2, cy = H / 2, top = cy + 190 - 10;
    put(cr, "main_popup_frame.png", cx, cy);
    put(cr, "main_popup_stage.png", cx - 12, top - 13);
    // This panel hangs from its top-right corner and the next from its top-left, leaving a gap of
    // 10 around the middle.
    put(cr, "main_popup_detailback_1.png", cx - 5, top - 28, 1, 1, 0, 1, 1);
    put(cr, "main_popup_detailback_1.png", cx + 5, top - 28, 1, 1, 0, 0, 1);
    put(cr, "main_popup_detailback_4.png", cx + 70, top - 74);
    put(cr, "main_popup_x2.png", cx + 100, top - 74 + 10);
    put(cr, "main_popup_x1.5.png", cx + 100, top - 74 - 14);
    put(cr, "main_popup_detailback_2.png", cx, top - 122, 1, 1, 0, 0.5, 1);
    put(cr, "main_popup_totalpoint.png", cx, top - 122, 1, 1, 0, 0.5, 1);
    put(cr, "main_popup_icon_totalpoint.png", cx - 30, top - 156);
    put(cr, "main_popup_use.png", cx, top - 176, 1, 1, 0, 0.5, 1);
    for (int i = 0; i < 3; ++i) {
        // Three slots at x = 73, 160 and 247. The middle one is shown as ticked and in use, the
        // outer two as plain.
        double x = cx + (i - 1) * 87, y = top - 240;
        put(cr, i == 1 ? "main_popup_btn_item_use.png" : "main_popup_btn_item.png", x, y);
        put(cr, "main_frame_item_back.png", x, y);
        put(cr, "main_popup_checkbox.png", x - 30, y + 28);
        if (i == 1) put(cr, "main_popup_checkbox_check.png", x - 30, y + 28);
        put(cr, i == 1 ? "main_frame_item_barrier.png" : "main_frame_item_stick_2.png", x, y);
        if (i != 1) put(cr, "main_frame_item_stick_1.png", x, y, i == 2 ? 0.5 : 1, 1, i == 0 ? 30 : 0);
        put(cr, "main_popup_detailback_3.png", x, y - 48);
    }
    put(cr, "main_popup_btn_play.png", cx, cy - 190 + 43);
}
}  // namespace

bool writePreview(const std::string& path, std::string& error) {
    // Drawn left to right in this order. count has to match the number of entries, since the loop
    // indexes the array with it.
    void (*screens[])(cairo_t*) = {title, select, popup, play, overlay, result};
    const int count = 6;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W * 2 * count + 20 * (count - 1)), int(H * 2));
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_paint(cr);
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        // The shift comes before the scale, so it is in pixels: a 640-pixel screen plus a 20-pixel
        // gap puts the second screen at x = 660.
        cairo_translate(cr, i * (W * 2 + 20), 0);
        cairo_scale(cr, 2, 2);
        cairo_rectangle(cr, 0, 0, W, H);
        // Background tiles run past the screen edge and would otherwise spill into the gap and the
        // neighbouring screen.
        cairo_clip(cr);
        screens[i](cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool ok = writePng(out, path, error);
    cairo_surface_destroy(out);
    return ok;
}

}  // namespace assetgen
