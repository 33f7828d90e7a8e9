// A stand-in title scene that launch runs until the real title screen takes its place: the title
// art and a start button that begins a play of stage 1.
#pragma once

#include "engine/core/layer.h"

namespace engine {
class Scene;
}

namespace pelmora {

class PlaceholderTitleLayer : public engine::Layer {
public:
    // A scene holding the layer (autoreleased).
    static engine::Scene* scene();
    static PlaceholderTitleLayer* create();
    bool init() override;
    // Starts the title music, as the title screen does.
    void onEnter() override;

    enum Tag { kTagBackground = 1, kTagTitle = 2, kTagMenu = 3 };

private:
    void startTouched();
};

}  // namespace pelmora
