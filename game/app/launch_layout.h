// The launch arithmetic: from the device frame in pixels to the design resolution, the content
// scale and the window in design points that every layout of the game is computed from.
#pragma once

#include "engine/math/size.h"

namespace pelmora {

struct LaunchLayout {
    bool portrait = true;           // the frame is taller than wide; a square frame counts as landscape
    engine::Size designSize;        // (320, 480) in portrait, else (480, 320)
    float contentScaleFactor = 2;   // texture pixels per point: the art is made at twice the design
    engine::Size windowSize;        // fixed width: the design width, and the height the aspect gives

    // Frame sides must be positive; anything else is taken as the default 640 x 960 frame.
    static LaunchLayout forFrame(int frameWidth, int frameHeight);
};

}  // namespace pelmora
