// Scene: the root of a node tree the Director runs; sized to the window in design points.
#pragma once

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
public:
    // A new, autoreleased scene covering the window.
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
