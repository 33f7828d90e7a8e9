// The game under the track search: set up as the desktop entry sets up a headless run.
#include "tools/track_search/play_driver.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/assets/file_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/directional_input.h"
#include "engine/platform/headless_loop.h"
#include "engine/platform/sdl_choice_box.h"
#include "engine/platform/sdl_message_box.h"
#include "game/app/game_application.h"
#include "game/app/headless_session.h"
#include "game/app/launch_layout.h"
#include "game/app/run_report.h"
#include "game/app/run_report_buttons.h"
#include "game/app/run_report_fields.h"
#include "game/bridge/desktop_host.h"
#include "game/bridge/native_callbacks.h"
#include "game/play/game_layer.h"
#include "game/play/game_scene.h"
#include "game/play/game_world.h"
#include "game/screens/scene_flow.h"

namespace track_search {

namespace {

// Hosts a headless game in this process and steps it frame by frame, with its input taken from
// track lines. Opening comes first, since it installs the process-wide services and creates the
// loop that the frames run on; the prefix then taps through the opening screens until the world
// plays. The helpers that act for a caller both record their line and play it through runFrame, so
// the recorded list holds the input that was played. The driver's own frame count is the one
// written into lines, while touches are timed by the loop's count.
constexpr const char* kPlayButtonFrame = "main_popup_btn_play.png";

}  // namespace

std::string formatNumber(float v) {
    // Four decimals are plenty for a velocity and keep the files readable; rounding happens before
    // the track is played, so what is written is what was searched.
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point goes only after the zeros, and its removal ends the trimming: "10.0000" becomes
    // "10." and then "10", not "1".
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 prints as "-0.0000" and would be left as "-0".
    if (s == "-0") s = "0";
    return s;
}

// Sends a value through its text and back, so 0.123456 becomes the float nearest 0.1235. A
// velocity rounded this way before it is played is the same one that its written text gives.
float asWritten(float v) { return std::strtof(formatNumber(v).c_str(), nullptr); }

// Writes the lines in the order given, without sorting, each with its frame first: a joystick line
// at frame 120 reads "120 joy 0.5 -1".
std::string formatTrack(const std::vector<TrackLine>& lines) {
    std::string text;
    for (const TrackLine& line : lines) {
        text += std::to_string(line.frame);
        switch (line.kind) {
            case TrackLine::Kind::Tap:
                text += " tap " + formatNumber(line.value.x) + " " + formatNumber(line.value.y);
                break;
            case TrackLine::Kind::Press:
                text += " press " + line.button;
                break;
            case TrackLine::Kind::Joy:
                text += " joy " + formatNumber(line.value.x) + " " + formatNumber(line.value.y);
                break;
            case TrackLine::Kind::Quit:
                text += " quit";
                break;
        }
        text += "\n";
    }
    return text;
}

PlayDriver::PlayDriver() = default;

PlayDriver::~PlayDriver() = default;

// Returns with the play only asked for: its scene comes up during later frames, which playPrefix
// runs and waits on. The settings go to singletons and global handlers, so they hold for the whole
// process and not just for this driver.
bool PlayDriver::open(const std::string& resources, const std::string& writable, int stage, std::string& error,
                      engine::Size framePixels) {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resources);
    files->setWritablePath(writable);
    engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());
    engine::setMessageBoxHandler([](const std::string&, const std::string&) {});
    // Nobody is there to answer a box, so a choice comes back as no choice at all.
    engine::setChoiceBoxHandler([](const std::string&, const std::string&, const std::vector<std::string>&) {
        return std::optional<int>();
    });
    pelmora::bridge::registerNativeCallbacks();
    pelmora::bridge::DesktopHost::Options hostOptions;
    hostOptions.writableDir = writable;
    hostOptions.headless = true;
    hostOptions.askVideo = [](const std::string&, const std::string&) -> std::optional<bool> { return std::nullopt; };
    hostOptions.showMessage = [](const std::string&, const std::string&) {};
    host_ = std::make_unique<pelmora::bridge::DesktopHost>(std::move(hostOptions));
    host_->install();
    pelmora::RunReportFields::registerSavedState(stage);

    application_ = std::make_unique<pelmora::GameApplication>();
    loop_ = std::make_unique<engine::HeadlessLoop>(framePixels);
    if (!loop_->launch(*application_)) {
        error = "the game could not start";
        return false;
    }
    // A factory that is already registered is kept.
    if (!pelmora::SceneFlow::hasPlaySceneFactory()) pelmora::GameScene::registerPlayScene();
    if (!pelmora::SceneFlow::startPlay(stage)) {
        error = "no play of stage " + std::to_string(stage) + " can be started";
        return false;
    }
    return true;
}

void PlayDriver::runFrame(const std::vector<TrackLine>& events) {
    ++frame_;
    // Touches are queued under the loop's frame number, which is read here rather than taken from
    // frame_, as the two are separate counts.
    const long long next = loop_->getFrame() + 1;
    for (const TrackLine& line : events) {
        switch (line.kind) {
            case TrackLine::Kind::Tap:
                tapDownUp(next, line.value);
                break;
            case TrackLine::Kind::Press: {
                // Found where the headless session finds it: on the scene as the last frame left it.
                engine::Vec2 centre;
                std::string error;
                // When the button is not found, the press does nothing and the reason is dropped;
                // the frame still runs.
                if (pelmora::RunReportButtons::findCentre(engine::Director::getInstance()->getRunningScene(),
                                                          line.button, centre, error)) {
                    tapDownUp(next, centre);
                }
                break;
            }
            case TrackLine::Kind::Joy: {
                // The line holds a velocity, not a stick position, so it is converted by the
                // headless session's own function before it is set.
                const engine::Vec2 stick = pelmora::HeadlessSession::stickForVelocity(line.value);
                engine::DirectionalInput::getInstance()->setStick(stick.x, stick.y);
                break;
            }
            // A quit line changes nothing here; how many frames run is up to the caller.
            case TrackLine::Kind::Quit:
                break;
        }
    }
    loop_->runFrames(1);
}

void PlayDriver::tapDownUp(long long frame, const engine::Vec2& point) {
    // A tap is down in its frame and up in the next, as the headless session plays it.
    loop_->injectTouch(frame, engine::EventTouch::EventCode::Began, pelmora::HeadlessSession::kScriptFinger, point);
    // The up is only queued here, so the tap is complete once one more frame has been run.
    loop_->injectTouch(frame + 1, engine::EventTouch::EventCode::Ended, pelmora::HeadlessSession::kScriptFinger, point);
}

void PlayDriver::setJoy(const engine::Vec2& velocity, std::vector<TrackLine>& lines) {
    // One more than frame_, because runFrame raises the count before it applies the events; after
    // the call the line's frame equals frame_.
    TrackLine line{frame_ + 1, TrackLine::Kind::Joy, velocity};
    lines.push_back(line);
    runFrame({line});
}

void PlayDriver::tapAt(const engine::Vec2& point, std::vector<TrackLine>& lines) {
    TrackLine line{frame_ + 1, TrackLine::Kind::Tap, point};
    lines.push_back(line);
    runFrame({line});
}

void PlayDriver::press(const std::string& button, std::vector<TrackLine>& lines) {
    TrackLine line{frame_ + 1, TrackLine::Kind::Press, {}, button};
    lines.push_back(line);
    runFrame({line});
}

// Tests before each frame and once more after the last, so a limit of 600 allows 600 frames and
// 601 tests. A condition that already holds runs no frame.
bool PlayDriver::runUntil(int limit, const std::function<bool()>& done) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        runFrame({});
    }
    return done();
}

// Null while a scene of another type is running, or none at all, since a dynamic_cast of null
// gives null.
pelmora::GameScene* PlayDriver::getGameScene() const {
    return dynamic_cast<pelmora::GameScene*>(engine::Director::getInstance()->getRunningScene());
}

// Looked up anew on each call, because the running scene changes; a missing scene or layer gives
// null. Once playPrefix has returned true there is a world, as its last wait tested for one.
pelmora::GameWorld* PlayDriver::getWorld() const {
    pelmora::GameScene* scene = getGameScene();
    pelmora::GameLayer* layer = scene ? scene->getGameLayer() : nullptr;
    return layer ? layer->getGameWorld() : nullptr;
}

std::string PlayDriver::sceneName() const {
    return pelmora::RunReport::describeScene(engine::Director::getInstance()->getRunningScene());
}

bool PlayDriver::playPrefix(std::vector<TrackLine>& lines, std::string& error) {
    // The cross-fade into the play, then the help hint that waits for a tap.
    if (!runUntil(600, [this] {
            pelmora::GameScene* scene = getGameScene();
            return scene && scene->getChildByTag(pelmora::GameScene::kTagTapToStart);
        })) {
        error = "the play scene never asked for the tap to start";
        return false;
    }
    // The tap comes a fixed 30 frames after the hint is first seen: with the hint there after
    // frame 50, it is recorded for frame 81.
    runFrames(30);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    tapAt(engine::Vec2(win.width / 2.0f, win.height / 2.0f), lines);

    // The item pop-up: its play button once it has faded in, pressed by name so that the track
    // finds it wherever the frame's shape puts it.
    if (!runUntil(600, [this] {
            pelmora::GameScene* scene = getGameScene();
            if (!scene || !scene->getChildByTag(pelmora::GameScene::kTagChooseItem)) return false;
            engine::Vec2 centre;
            std::string unused;
            return pelmora::RunReportButtons::findCentre(scene, kPlayButtonFrame, centre, unused);
        })) {
        error = "the item pop-up's play button never showed";
        return false;
    }
    // The press looks the button up again when it is played, so the place that counts is the one
    // after these 60 frames, not the one found by the wait above.
    runFrames(60);
    press(kPlayButtonFrame, lines);
    if (!runUntil(600, [this] {
            pelmora::GameWorld* world = getWorld();
            return world && world->getStatus() == pelmora::WorldStatus::Playing;
        })) {
        error = "the world never started after the play button";
        return false;
    }
    // A list that came in empty now holds one tap and one press. The frames spent waiting left no
    // lines; they show only as gaps between the frame numbers.
    return true;
}

// Waits until another scene has taken over from the play. The cross-fade counts as a scene of its
// own, so having left the game scene is not enough, and a moment with no running scene does not
// count either. False when `limit` frames pass first.
bool PlayDriver::runToResult(int limit) {
    return runUntil(limit, [this] {
        return !getGameScene() && sceneName() != "TransitionCrossFade" &&
               engine::Director::getInstance()->getRunningScene() != nullptr;
    });
}

}  // namespace track_search
