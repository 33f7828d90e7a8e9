// The split shown near the play's time when a line is crossed: "-0.42" in green when the play is
// ahead of its ghost there, "+1.10" in red when behind, white when level. It shows for about a
// second and then removes itself (its actions pause with the play).
#pragma once

#include "engine/math/color.h"

namespace engine {
class Label;
}

namespace pelmora {

class GhostSplitLabel {
public:
    static constexpr engine::Color3B kAheadColor{90, 235, 120};
    static constexpr engine::Color3B kBehindColor{255, 96, 80};
    static constexpr engine::Color3B kLevelColor{255, 255, 255};
    static constexpr float kShownSeconds = 1.0f;

    // A label for the split `delta` (this play's time minus the ghost's), or null.
    static engine::Label* create(float delta);
    static engine::Color3B colorFor(float delta);
};

}  // namespace pelmora
