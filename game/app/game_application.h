// The game's application object: what the platform calls at launch and when the app goes to the
// background and comes back.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/application.h"

namespace pelmora {

class GameApplication : public engine::Application {
public:
    // Sets up the view, the design resolution, the search paths and the frame interval, preloads
    // the music, the effects and the sprite sheets, reports the window size to the host and runs
    // the title scene. Returns true.
    bool applicationDidFinishLaunching() override;
    // Pauses a running play (with its pause screen), then the engine, its frame loop and all sound.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop; resumes the engine and all sound unless a running play waits paused
    // for the player.
    void applicationWillEnterForeground() override;

    // What launch loads, in order.
    static const std::vector<std::string>& getSearchPaths();
    static const std::vector<std::string>& getPreloadedMusic();
    static const std::vector<std::string>& getPreloadedEffects();
    static const std::vector<std::string>& getSpriteSheets();

    static constexpr const char* kViewName = "Tamelo Game";
    static constexpr double kFrameInterval = 1.0 / 60.0;

private:
    // The running scene is a play that has started and is not over.
    static bool isPlayRunning();
};

}  // namespace pelmora
