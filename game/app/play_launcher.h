// Starting a play of a stage the way the stage select does: the music stopped, "did_show_help" set
// to false, a Normal play replacing the running scene. The play scene registers how it is made.
#pragma once

#include <functional>

#include "game/app/game_types.h"

namespace engine {
class Scene;
}

namespace pelmora {

class PlayLauncher {
public:
    // Makes the scene of a play (autoreleased), or nullptr when it cannot be built.
    using PlaySceneFactory = std::function<engine::Scene*(int stage, GameMode mode)>;

    static void setPlaySceneFactory(PlaySceneFactory factory);
    static bool hasPlaySceneFactory();

    // Stops the music, stores "did_show_help" = false (before the play is built: the play reads it),
    // and replaces the running scene with a Normal play of `stage`, under the 0.8 s cross-fade when
    // `crossFade`, else at once. False, with a log line, when there is no factory (then nothing is
    // changed) or the play cannot be built.
    static bool startPlay(int stage, bool crossFade = true);

    static constexpr float kCrossFadeSeconds = 0.8f;
    static constexpr const char* kDidShowHelpKey = "did_show_help";
};

}  // namespace pelmora
