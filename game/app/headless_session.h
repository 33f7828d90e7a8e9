// A run without a window: frames of 1/60 s one after the other, with the scripted input fed in by
// frame. Frames count on while the app is in the background (when the engine runs none), so that a
// script's "foreground" line still comes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "game/app/input_script.h"

namespace engine {
class Application;
class HeadlessLoop;
}  // namespace engine

namespace pelmora {

class HeadlessSession {
public:
    struct Hooks {
        // The host reports the rewarded video ("video 1" / "video 0").
        std::function<void(bool watched)> reportVideo;
    };

    // Finger id of scripted touches.
    static constexpr int kScriptFinger = 0;

    HeadlessSession(engine::HeadlessLoop& loop, engine::Application& application, InputScript script, Hooks hooks);

    // Runs frames 1, 2, ... until `maxFrames` have passed or a "quit" line's frame is done. Without
    // `maxFrames` the run ends after the script's last frame (one frame without a script).
    // Returns the number of frames that passed.
    int run(std::optional<int> maxFrames);
    // One frame of such a run: false (and nothing run) once the run is over, i.e. after frame
    // `lastFrame`, a "quit" line's frame or a line that could not be played. Pages step this way.
    bool step(int lastFrame);
    // The frame after which a run without a frame limit ends: the script's last (at least 1).
    int getScriptEnd() const;

    // Frames passed so far (those in the background included).
    int getFrame() const { return _frame; }
    bool isQuitRequested() const { return _quit; }
    // Lines that could not be played ("run.txt:4: press ...: no visible, enabled button ..."); the
    // run stops at the first, so a script that lost its way is not taken for one that ran.
    const std::vector<std::string>& getErrors() const { return _errors; }

    // The stick deflection that makes the engine's directional input report exactly `velocity`
    // (its dead zone undone), for the "joy" lines.
    static engine::Vec2 stickForVelocity(const engine::Vec2& velocity);

private:
    void apply(const ScriptEvent& event);

    engine::HeadlessLoop& _loop;
    engine::Application& _application;
    InputScript _script;
    Hooks _hooks;
    int _scriptEnd;
    int _frame = 0;
    bool _quit = false;
    engine::Vec2 _pressedAt;  // where the last press went down, for its finger to lift there
    std::vector<std::string> _errors;
};

}  // namespace pelmora
