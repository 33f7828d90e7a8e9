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

    // The device frame the desktop opens with unless told otherwise: a 9:16 portrait screen, so the
    // view is as tall as a phone's and the joystick pad leaves the stick's surroundings in sight.
    static constexpr int kDefaultFrameWidth = 720;
    static constexpr int kDefaultFrameHeight = 1280;

    // Frame sides must be positive; anything else is taken as the default frame.
    static LaunchLayout forFrame(int frameWidth, int frameHeight);
};

}  // namespace pelmora
