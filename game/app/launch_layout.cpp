// Design resolution, content scale and the fixed-width window height, in whole-number arithmetic so
// that an exact 2:3 frame gives exactly 480 points and no rounding noise adds a point.
#include "game/app/launch_layout.h"

#include <cstdint>

namespace pelmora {

LaunchLayout LaunchLayout::forFrame(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        frameWidth = kDefaultFrameWidth;
        frameHeight = kDefaultFrameHeight;
    }
    LaunchLayout layout;
    layout.portrait = frameWidth < frameHeight;
    const int64_t designWidth = layout.portrait ? 320 : 480;
    const int64_t designHeight = layout.portrait ? 480 : 320;
    layout.designSize = engine::Size(static_cast<float>(designWidth), static_cast<float>(designHeight));
    layout.contentScaleFactor = static_cast<float>(layout.portrait ? 960 : 640) / static_cast<float>(designHeight);
    // Window height = design width x Fh / Fw, rounded up to a whole point.
    const int64_t numerator = designWidth * frameHeight;
    const int64_t windowHeight = (numerator + frameWidth - 1) / frameWidth;
    layout.windowSize = engine::Size(static_cast<float>(designWidth), static_cast<float>(windowHeight));
    return layout;
}

}  // namespace pelmora
