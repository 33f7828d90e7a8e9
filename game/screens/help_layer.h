// HelpLayer: one page of instructions over a full-screen backdrop, laid over the title. A tap on
// the backdrop fades it out and removes it; the host is told which screen shows again.
#pragma once

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/core/layer.h"
#include "game/app/game_types.h"

namespace engine {
class Sprite;
}

namespace pelmora {

class HelpLayer : public engine::Layer {
public:
    enum Tag : int { kTagBackdrop = 1, kTagPage = 2, kTagSecondPage = 3 };
    static constexpr float kBackdropFadeSeconds = 0.3f;
    static constexpr float kPageFadeSeconds = 0.2f;

    // Closing reports the title.
    static HelpLayer* create();
    // Closing reports `code`.
    static HelpLayer* createWithDefinedBackScene(GameSceneCode code);
    ~HelpLayer() override;

    bool init() override;
    // The backdrop's callback: fades everything out, then removes the layer.
    void closeHelp(engine::Ref* sender);
    // Removes the layer (the first call of the fades' ends; the others are stopped by it) and
    // reports the screen showing again.
    void removeHelp();

    GameSceneCode getBackScene() const { return backScene_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getPages() const { return pages_; }

protected:
    HelpLayer();

private:
    GameSceneCode backScene_ = GameSceneCode::Title;
    std::vector<engine::RefPtr<engine::Sprite>> pages_;
    bool removed_ = false;
};

}  // namespace pelmora
