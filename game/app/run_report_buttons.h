// The "buttons" part of the run report: every visible menu item of a scene with the sheet frame of
// its normal image, its rectangle in design points (so that a script can tap its centre) and
// whether it is enabled.
#pragma once

#include "engine/base/value.h"

namespace engine {
class Node;
}

namespace pelmora {

class RunReportButtons {
public:
    // In drawing order. An item counts as visible when it and every node above it are visible.
    static engine::ValueVector collect(engine::Node* scene);
};

}  // namespace pelmora
