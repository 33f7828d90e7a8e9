// Window geometry arithmetic.
#include "engine/platform/sdl_window_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Shrinks a frame that is too large for the display, and takes window positions back through scale
// and offset to design points.
PixelSize SdlWindowLayout::fitWindow(PixelSize frame, PixelSize usableDisplay) {
    if (frame.width <= 0 || frame.height <= 0) return frame;
    if (usableDisplay.width <= 0 || usableDisplay.height <= 0) return frame;
    if (frame.width <= usableDisplay.width && frame.height <= usableDisplay.height) return frame;
    // For a 640 x 960 frame on a 1440 x 900 area the factors are 2.25 and 0.9375; the smaller
    // gives 600 x 900.
    double scale = std::min(static_cast<double>(usableDisplay.width) / frame.width,
                            static_cast<double>(usableDisplay.height) / frame.height);
    PixelSize fitted{static_cast<int>(std::floor(frame.width * scale)), static_cast<int>(std::floor(frame.height * scale))};
    fitted.width = std::clamp(fitted.width, 1, usableDisplay.width);
    fitted.height = std::clamp(fitted.height, 1, usableDisplay.height);
    return fitted;
}

Vec2 SdlWindowLayout::windowToDesign(Vec2 window, const ViewMapping& mapping, Vec2 pixelsPerWindowUnit) {
    float px = window.x * pixelsPerWindowUnit.x;
    float py = window.y * pixelsPerWindowUnit.y;
    float sx = mapping.scaleX != 0 ? mapping.scaleX : 1.0f;
    float sy = mapping.scaleY != 0 ? mapping.scaleY : 1.0f;
    // Window y grows downwards and design y upwards, so y is measured from the bottom of the
    // output first.
    return Vec2((px - mapping.offsetX) / sx, (static_cast<float>(mapping.pixelHeight) - py - mapping.offsetY) / sy);
}

}  // namespace engine
