// Layout measures of the screen that the screens share. Two of them are computed once and kept for
// the life of the process.
#pragma once

#include "engine/math/vec2.h"

namespace engine {
class Label;
}

namespace pelmora {

class GameViewHelper {
public:
    // How much a picture made for the design resolution must stretch to fill the window:
    // (W / dw, H / dh) with (dw, dh) = (480, 320) when W >= H, else (320, 480). Computed once.
    static engine::Vec2 getBGScaleRate();
    // Points kept free at the bottom of the screen for the host's advertising banner.
    static float getAdHeight() { return 50.0f; }
    // The visible width is smaller than the visible height.
    static bool isOrientationPortrait();
    // min(fw, fh) / max(fw, fh) > 0.6666667 for the frame in pixels: closer to square than 2:3.
    static bool isAspectRatioWidePortrait();
    // (visible width / frame width, visible height / frame height). Computed once.
    static engine::Vec2 getNativeScreenScale();
    // Gives a TrueType label its font configuration with only the size replaced.
    static void changeLabelTTFFontSize(engine::Label* label, float size);

    // The pure measures behind the above, for any window and frame.
    static engine::Vec2 computeBGScaleRate(float windowWidth, float windowHeight);
    static bool isWideAspect(float frameWidth, float frameHeight);

    // Empties the two cached measures (a test that changes the window between cases).
    static void resetCachedMeasures();
};

}  // namespace pelmora
