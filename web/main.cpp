// The page's entry point: the same command line as the desktop (the page turns its query into
// --stage, --frame and --input), the saves in the browser's storage, the host calls answered by
// the page, and the game on the canvas. main() returns once the frames run; what it made lives on
// with the page. The page asks for the game's state with window.pelmora.report(), the JSON that
// --report writes on the desktop.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/browser_loop.h"
#include "engine/platform/browser_storage.h"
#include "engine/platform/headless_loop.h"
#include "engine/prefs/preference_store.h"
#include "game/app/command_line.h"
#include "game/app/game_application.h"
#include "game/app/headless_session.h"
#include "game/app/input_script.h"
#include "game/app/run_report.h"
#include "game/app/run_report_fields.h"
#include "game/bridge/desktop_host.h"
#include "game/bridge/native_callbacks.h"
#include "game/bridge/web_host.h"
#include "game/play/game_scene.h"
#include "game/save/user_data_manager.h"
#include "game/screens/scene_flow.h"

namespace {

using namespace pelmora;

constexpr const char* kResourceFolder = "/resources";
constexpr const char* kSaveFolder = "/saves";

// What the page keeps for its whole life.
struct Game {
    std::unique_ptr<bridge::DesktopHost> host;
    GameApplication application;
    std::unique_ptr<engine::HeadlessLoop> scriptLoop;
    std::unique_ptr<HeadlessSession> session;
    bool scriptOver = false;
};

Game* theGame = nullptr;

void startStage(std::optional<int> stage) {
    if (stage && !SceneFlow::startPlay(*stage)) {
        ENGINE_LOG_WARN("stage %d: no play can be started yet; staying on the title", *stage);
    }
}

// After a script's last frame the page stands still, as a desktop run would have ended there:
// everything is saved as at the desktop's exit.
void endScript() {
    theGame->scriptOver = true;
    UserDataManager::getInstance()->flushPendingSaves();
    engine::PreferenceStore::getInstance()->flush();
    ENGINE_LOG_INFO("input script done after frame %d", theGame->session->getFrame());
}

int frameNumber() {
    if (theGame && theGame->session) return theGame->session->getFrame();
    return static_cast<int>(engine::Director::getInstance()->getTotalFrames());
}

}  // namespace

extern "C" {

// The JSON of --report for the frame the page is on.
EMSCRIPTEN_KEEPALIVE const char* pelmora_report() {
    static std::string json;
    json = RunReport::toJson(RunReport::collect(frameNumber(), engine::Director::getInstance()->getRunningScene()));
    return json.c_str();
}

// The page's video dialog was answered.
EMSCRIPTEN_KEEPALIVE void pelmora_report_video(int watched) {
    if (theGame && theGame->host) theGame->host->reportVideo(watched != 0);
}

// Where design point (x, y) shows on the page: "[left, top]" in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* pelmora_design_to_page(float x, float y) {
    static std::string json;
    const engine::Vec2 at = engine::BrowserLoop::designToPage(engine::Vec2(x, y));
    char text[64];
    std::snprintf(text, sizeof text, "[%.2f,%.2f]", at.x, at.y);
    json = text;
    return json.c_str();
}

// 1 once the game's frames run on the canvas.
EMSCRIPTEN_KEEPALIVE int pelmora_started() { return engine::BrowserLoop::isRunning() ? 1 : 0; }

// 1 once a page playing an input script has run its last frame.
EMSCRIPTEN_KEEPALIVE int pelmora_script_over() { return theGame && theGame->scriptOver ? 1 : 0; }

// A scripted page draws every frame it runs (1) or the last of each animation frame (0).
EMSCRIPTEN_KEEPALIVE void pelmora_draw_every_frame(int every) { engine::BrowserLoop::setEveryFrameDrawn(every != 0); }

// The game frames' times in milliseconds as a JSON array, oldest first; `clear` forgets them after.
EMSCRIPTEN_KEEPALIVE const char* pelmora_frame_times(int clear) {
    static std::string json;
    json = "[";
    for (const float ms : engine::BrowserLoop::getFrameTimes()) {
        if (json.size() > 1) json += ',';
        char number[32];
        std::snprintf(number, sizeof number, "%.4f", ms);
        json += number;
    }
    json += ']';
    if (clear) engine::BrowserLoop::clearFrameTimes();
    return json.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    const CommandLine::Result parsed = CommandLine::parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "pelmora: %s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLineOptions& options = parsed.options;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(kResourceFolder);
    if (!engine::BrowserStorage::mount(kSaveFolder)) {
        std::fprintf(stderr, "pelmora: the browser's storage cannot be used; progress will not be kept\n");
    }
    files->setWritablePath(kSaveFolder);
    const std::string writable = files->getWritablePath();

    InputScript script;
    if (!options.inputFile.empty()) {
        InputScript::Result loaded = InputScript::load(options.inputFile);
        if (!loaded.ok()) {
            for (const std::string& error : loaded.errors) std::fprintf(stderr, "pelmora: %s\n", error.c_str());
            return 2;
        }
        script = std::move(loaded.script);
    }
    const bool scripted = !options.inputFile.empty();

    theGame = new Game();
    bridge::registerNativeCallbacks();
    theGame->host = std::make_unique<bridge::DesktopHost>(bridge::WebHost::options(writable, scripted));
    theGame->host->install();
    RunReportFields::registerSavedState(options.stage);
    GameScene::registerPlayScene();

    engine::BrowserLoop::Options loopOptions;
    loopOptions.frame = {options.frameWidth, options.frameHeight};
    loopOptions.title = GameApplication::kViewName;
    if (scripted) {
        const engine::Size frame(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
        theGame->scriptLoop = std::make_unique<engine::HeadlessLoop>(frame);
        theGame->session = std::make_unique<HeadlessSession>(
            *theGame->scriptLoop, theGame->application, std::move(script),
            HeadlessSession::Hooks{[](bool watched) { theGame->host->reportVideo(watched); }});
        const int last = options.frames ? *options.frames : theGame->session->getScriptEnd();
        loopOptions.step = [last] {
            if (theGame->scriptOver) return;
            if (!theGame->session->step(last)) endScript();
        };
    }
    engine::BrowserLoop::Hooks hooks;
    hooks.didFinishLaunching = [stage = options.stage] {
        if (!theGame->application.launch()) return false;
        startStage(stage);
        return true;
    };
    hooks.didEnterBackground = [] { theGame->application.enterBackground(); };
    hooks.willEnterForeground = [] { theGame->application.enterForeground(); };
    return engine::BrowserLoop::start(loopOptions, hooks);
}
