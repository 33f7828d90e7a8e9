// Window geometry of the desktop loop: how big the window opens for a device frame on a given
// display, and where a mouse or finger position lands in design points.
#pragma once

#include "engine/math/vec2.h"
#include "engine/render/render_backend.h"

namespace engine {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

class SdlWindowLayout {
public:
    // The device frame itself when it fits in the display's usable area, else the largest size of
    // the frame's aspect that does (whole pixels, never below 1 x 1). A display of unknown size
    // (0 or less) keeps the frame.
    static PixelSize fitWindow(PixelSize frame, PixelSize usableDisplay);

    // A position in window coordinates (as SDL reports mouse events) to design points, through the
    // backend's mapping of design points to output pixels. `pixelsPerWindowUnit` is output pixels
    // per window coordinate (1 unless the window is high-density). Points in the letterbox bars come
    // out beyond the design area, as a finger there is off the picture.
    static Vec2 windowToDesign(Vec2 window, const ViewMapping& mapping, Vec2 pixelsPerWindowUnit = Vec2(1, 1));
};

}  // namespace engine
