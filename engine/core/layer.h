// Layer: a full-window node used to group a screen's content (menus, overlays, pop-ups).
#pragma once

#include "engine/core/node.h"

namespace engine {

class Layer : public Node {
public:
    // A new, autoreleased layer covering the window.
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

}  // namespace engine
