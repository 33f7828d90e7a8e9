// The "buttons" part of the run report: every visible menu item of a scene with the sheet frame of
// its normal image, its rectangle in design points (so that a script can tap its centre) and
// whether it is enabled.
#pragma once

#include <string>

#include "engine/base/value.h"
#include "engine/math/vec2.h"

namespace engine {
class Node;
}

namespace pelmora {

class RunReportButtons {
public:
    // In drawing order. An item counts as visible when it and every node above it are visible and
    // some of it is on the screen.
    static engine::ValueVector collect(engine::Node* scene);

    // The sheet frame a sprite shows (sprites keep no frame names, so it is found by content); for
    // a sprite made from an image file, the file's name; "" for anything else.
    static std::string shownFrameName(engine::Node* image);

    // Where a tap presses the button whose normal frame is `frame`: the centre of the one visible,
    // enabled item showing it. False, with what went wrong in `error`, when there is none (the
    // message lists the buttons there are) or when several show it and a tap could mean either.
    static bool findCentre(engine::Node* scene, const std::string& frame, engine::Vec2& centre, std::string& error);
};

}  // namespace pelmora
