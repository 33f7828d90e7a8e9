// SceneFlow: which screen replaces which, always under a cross-fade. The title, the stage select
// and the result screen go through here, so every change has the same fade and the same steps.
#pragma once

#include <functional>
#include <string>

#include "game/app/game_types.h"

namespace engine {
class Scene;
}

namespace pelmora {

class SceneFlow {
public:
    // Makes the scene of a play (autoreleased), or null when it cannot be built.
    using PlaySceneFactory = std::function<engine::Scene*(GameMode mode, int stage)>;

    static constexpr float kCrossFadeSeconds = 0.8f;
    // Into the result screen the fade is shorter.
    static constexpr float kResultCrossFadeSeconds = 0.3f;
    static constexpr const char* kDidShowHelpKey = "did_show_help";

    // The app's store address, shared by every share text.
    static constexpr const char* kStoreAddress = "https://example.com/pelmora";
    // A line feed followed by the store address: the last part of every share text.
    static std::string getStoreLink() { return std::string("\n") + kStoreAddress; }

    // Replaces the running scene (or runs it, when none runs yet) under a fade of `seconds`.
    static void replaceWithCrossFade(engine::Scene* scene, float seconds = kCrossFadeSeconds);

    // A new title screen.
    static void goToTitle();
    // A new stage select.
    static void goToSelectStage();
    // A Normal play of `stage`: the music stops and "did_show_help" is set to false first (the play
    // reads it to show its hint again). False, and the running scene kept, when the play cannot be
    // built.
    static bool startPlay(int stage);

    // A play scene of `stage` in `mode` (autoreleased) with no other step, or null when none can
    // be built. The result screen's retry and next stage start plays this way.
    static engine::Scene* createPlayScene(GameMode mode, int stage);

    // Plays are GameScene's own unless another maker is set here (a stand-in play for checks of
    // the screens); an empty one restores the default.
    static void setPlaySceneFactory(PlaySceneFactory factory);
    static bool hasPlaySceneFactory();
};

}  // namespace pelmora
