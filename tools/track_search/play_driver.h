// The whole game run headless as `pelmora --headless --stage N` runs it, one scripted frame at a
// time, so that a track found here plays the same in the real binary.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/size.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"
#include "game/app/launch_layout.h"

namespace engine {
class HeadlessLoop;
}

namespace pelmora {
class GameApplication;
class GameScene;
class GameWorld;
namespace bridge {
class DesktopHost;
}
}  // namespace pelmora

namespace track_search {

// One line of a track: "FRAME tap X Y", "FRAME press NAME", "FRAME joy VX VY" or "FRAME quit".
struct TrackLine {
    enum class Kind { Tap, Press, Joy, Quit };
    TrackLine() = default;
    TrackLine(int frame, Kind kind, engine::Vec2 value = {}, std::string button = {})
        : frame(frame), kind(kind), value(value), button(std::move(button)) {}
    int frame = 0;
    Kind kind = Kind::Joy;
    engine::Vec2 value;
    std::string button;  // press: the button's normal frame
};

// A number as a track file writes it, and the value a reader of that text gets back.
std::string formatNumber(float v);
float asWritten(float v);

std::string formatTrack(const std::vector<TrackLine>& lines);

class PlayDriver {
public:
    PlayDriver();
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // Launches the game on `resources` with a fresh `writable` folder on a device frame of
    // `framePixels` (by default the binary's, the one the stage tracks are replayed at) and starts
    // a play of `stage`. False, with the reason in `error`, when the game or the play cannot start.
    bool open(const std::string& resources, const std::string& writable, int stage, std::string& error,
              engine::Size framePixels = engine::Size(static_cast<float>(pelmora::LaunchLayout::kDefaultFrameWidth),
                                                      static_cast<float>(pelmora::LaunchLayout::kDefaultFrameHeight)));

    // Taps through the help hint and presses the item pop-up's play button (buying nothing) until
    // the world plays; the lines go into `lines`. False when the world never starts.
    bool playPrefix(std::vector<TrackLine>& lines, std::string& error);

    // Runs one frame: the events of the frame first, as the headless session feeds them.
    void runFrame(const std::vector<TrackLine>& events);
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) runFrame({});
    }
    // Sets the joystick from the next frame on (and records the line).
    void setJoy(const engine::Vec2& velocity, std::vector<TrackLine>& lines);

    // Runs frames after the goal until the result screen shows; false when it never comes.
    bool runToResult(int limit);

    int getFrame() const { return frame_; }
    pelmora::GameScene* getGameScene() const;
    pelmora::GameWorld* getWorld() const;
    std::string sceneName() const;

private:
    void tapAt(const engine::Vec2& point, std::vector<TrackLine>& lines);
    void press(const std::string& button, std::vector<TrackLine>& lines);
    void tapDownUp(long long frame, const engine::Vec2& point);
    bool runUntil(int limit, const std::function<bool()>& done);

    std::unique_ptr<pelmora::bridge::DesktopHost> host_;
    std::unique_ptr<pelmora::GameApplication> application_;
    std::unique_ptr<engine::HeadlessLoop> loop_;
    int frame_ = 0;
};

}  // namespace track_search
