// One run of the game from its command line, for every entry point.
#include "game/app/game_run.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/directory_lock.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_loop.h"
#include "engine/platform/sdl_choice_box.h"
#include "engine/platform/sdl_desktop_loop.h"
#include "engine/platform/sdl_message_box.h"
#include "engine/prefs/preference_store.h"
#include "game/app/game_application.h"
#include "game/app/headless_session.h"
#include "game/app/input_script.h"
#include "game/app/map_reload_key.h"
#include "game/app/resource_location.h"
#include "game/app/run_report.h"
#include "game/app/run_report_fields.h"
#include "game/app/screenshot.h"
#include "game/bridge/native_callbacks.h"
#include "game/ghost/ghost_settings.h"
#include "game/play/game_scene.h"
#include "game/save/user_data_manager.h"
#include "game/screens/scene_flow.h"
#include "game/stage/stage_map_file.h"

namespace pelmora {

namespace {

// Starts the play of --stage. False only for a designer's --map that cannot be built: a bad
// map given on purpose ends the run with its reason instead of showing the title.
bool startStage(const CommandLineOptions& options) {
    // Without --stage the first test ends the matter with true and startPlay is never called. With
    // it, the outcome of startPlay decides, and a failure without --map still counts as success,
    // because the title scene that launch put up keeps running.
    if (!options.stage || SceneFlow::startPlay(*options.stage)) return true;
    if (!options.mapFile.empty()) return false;
    ENGINE_LOG_WARN("--stage %d: no play can be started yet; staying on the title", *options.stage);
    return true;
}

}  // namespace

// Cuts at the last '/', so "/opt/games/pelmora" gives "pelmora" and a name without a slash comes
// back whole. A null argv0 takes the fallback, and a path that ends in '/' gives an empty string.
std::string programName(const char* argv0) {
    std::string name = argv0 ? argv0 : "pelmora";
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Checks the input first and launches last, so a refused run ends before installHost is called.
// Code 2 means a command line, map path or script that can't be used; code 1 means a folder, the
// save lock, the launch, the map's play, the script's playback or an output file failed. The steps
// share state through singletons such as FileUtils and Director, so their order matters.
int runGame(const std::string& program, std::span<const std::string> arguments, const HostInstaller& installHost) {
    const CommandLine::Result parsed = CommandLine::parse(arguments);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str());
        return 2;
    }
    const CommandLineOptions& options = parsed.options;
    if (options.showHelp) {
        std::fputs(CommandLine::helpText(program).c_str(), stdout);
        return 0;
    }

    // Files: the resource root and the writable directory.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // A folder given with --resources is taken or refused on its own; the search around the
    // executable happens only when none was given.
    std::string resources = options.resourceDir;
    if (resources.empty()) {
        const std::string executableDir = ResourceLocation::executableDirectory();
        if (std::optional<std::string> found = ResourceLocation::find(executableDir)) {
            resources = *found;
        } else {
            // Joins every place that was searched, so two candidates A and B read as "A or B" in
            // the message.
            std::string looked;
            for (const std::string& place : ResourceLocation::candidates(executableDir)) {
                looked += (looked.empty() ? "" : " or ") + place;
            }
            std::fprintf(stderr, "%s: no resource folder at %s (see --resources)\n", program.c_str(), looked.c_str());
            return 1;
        }
    } else if (!engine::FileUtils::isDirectoryExist(resources)) {
        std::fprintf(stderr, "%s: no resource folder at %s (see --resources)\n", program.c_str(), resources.c_str());
        return 1;
    }
    files->setResourceRoot(resources);
    // Must come before getWritablePath below, whose answer is used for the lock and handed to the
    // host. Without --writable the path FileUtils already has is used.
    if (!options.writableDir.empty()) files->setWritablePath(options.writableDir);
    const std::string writable = files->getWritablePath();
    if (writable.empty() || !engine::FileUtils::isDirectoryExist(writable)) {
        std::fprintf(stderr, "%s: no writable folder (see --writable)\n", program.c_str());
        return 1;
    }
    // One game at a time on a folder of saves: a second one would overwrite the first one's
    // progress with its own. It says so and leaves every file alone.
    bool busy = false;
    std::string lockError;
    // Three outcomes: a lock, no lock with busy set (another run holds the folder, so this one
    // stops), or no lock for another reason, which is only logged. The lock is a local of runGame,
    // so it is held until the function returns, after the flushes at the end have written the
    // saves.
    const std::unique_ptr<engine::DirectoryLock> saveFolderLock = engine::DirectoryLock::acquire(writable, &busy, &lockError);
    if (!saveFolderLock && busy) {
        const std::string message = "Pelmora is already running with the saves in " + writable +
                                    ". Close it first, or start this one with another --writable folder.";
        std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
        // The box needs someone to close it, so a headless run gets the message on stderr only.
        if (!options.headless) engine::showStandaloneMessageBox(GameApplication::kViewName, message);
        return 1;
    }
    if (!saveFolderLock) ENGINE_LOG_WARN("saves: %s; going on without the lock", lockError.c_str());

    // A designer's map stands in for its stage; relative names mean the working directory.
    if (!options.mapFile.empty()) {
        // The error_code forms of these calls report a bad path here instead of throwing out of
        // runGame.
        std::error_code error;
        const std::string map = std::filesystem::absolute(options.mapFile, error).string();
        if (error || !std::filesystem::is_regular_file(map, error)) {
            std::fprintf(stderr, "%s: --map: no map file at %s\n", program.c_str(), options.mapFile.c_str());
            return 2;
        }
        // Must be in place before startStage builds the play. A run with a map must also carry a
        // stage number, since options.stage is dereferenced here and again for MapReloadKey.
        StageMapFile::standIn(*options.stage, map);
    }

    InputScript script;
    if (!options.inputFile.empty()) {
        InputScript::Result loaded = InputScript::load(options.inputFile);
        if (!loaded.ok()) {
            // Prints every error the script has, so they can be corrected in one go.
            for (const std::string& error : loaded.errors) std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
            return 2;
        }
        // Tested after loading, so a script with errors reports those first, even in a windowed
        // run.
        if (!options.headless) {
            std::fprintf(stderr, "%s: --input plays a script in --headless runs only\n", program.c_str());
            return 2;
        }
        script = std::move(loaded.script);
    }

    // Headless: no sound device and no dialogs (boxes go to the log, videos wait for the script).
    if (options.headless) {
        // Has to precede the launch, which preloads music and effects through the audio engine's
        // instance.
        engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());
        engine::setMessageBoxHandler([](const std::string& title, const std::string& message) {
            ENGINE_LOG_INFO("message box: %s: %s", title.c_str(), message.c_str());
        });
        engine::setChoiceBoxHandler([](const std::string&, const std::string&, const std::vector<std::string>&) {
            // An empty optional means that no choice was made, so code asking for one must cope
            // with that in headless runs.
            return std::optional<int>();
        });
    }

    bridge::registerNativeCallbacks();
    // Kept in a local until runGame returns, because keepAlive owns what the host needs during the
    // loop and the exit steps.
    const InstalledHost host = installHost(options, writable);

    GhostSettings::setDisabledForRun(options.noGhost);
    RunReportFields::registerSavedState(options.stage);
    // Plays (from the stage select, the result screen and --stage) are made by the play scene.
    GameScene::registerPlayScene();

    GameApplication application;
    int exitCode = 0;
    long long frames = 0;
    if (options.headless) {
        engine::HeadlessLoop loop(engine::Size(static_cast<float>(options.frameWidth),
                                               static_cast<float>(options.frameHeight)));
        if (!loop.launch(application)) {
            std::fprintf(stderr, "%s: the game could not start\n", program.c_str());
            return 1;
        }
        // Follows the launch, which sets up the director and runs the title scene; the play is
        // started on top of that.
        if (!startStage(options)) {
            std::fprintf(stderr, "%s: --map: %s cannot be played (the log above says why)\n", program.c_str(),
                         options.mapFile.c_str());
            return 1;
        }
        if (!options.mapFile.empty()) MapReloadKey::install(*options.stage);
        // The script is moved into the session and must not be used here afterwards. Loop and
        // application are held by reference, so both have to outlive the session.
        HeadlessSession session(loop, application, std::move(script), {host.reportVideo});
        // Counts the frames the session passed, including those spent in the background.
        frames = session.run(options.frames);
        for (const std::string& error : session.getErrors()) std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
        // A script line that failed sets the exit code but doesn't return, so the screenshot and
        // report still show where the run stopped.
        if (!session.getErrors().empty()) exitCode = 1;
    } else {
        engine::SdlDesktopLoop::Options loopOptions;
        loopOptions.frame = {options.frameWidth, options.frameHeight};
        loopOptions.title = GameApplication::kViewName;
        // Without --frames the loop keeps its own default for maxFrames.
        if (options.frames) loopOptions.maxFrames = *options.frames;
        engine::SdlDesktopLoop::Hooks hooks;
        // The hooks capture locals of this function by reference, which holds because
        // SdlDesktopLoop::run is called within their scope. Returning false tells the loop that
        // the launch failed.
        hooks.didFinishLaunching = [&] {
            if (!application.launch()) return false;
            if (!startStage(options)) {
                std::fprintf(stderr, "%s: --map: %s cannot be played (the log above says why)\n", program.c_str(),
                             options.mapFile.c_str());
                return false;
            }
            if (!options.mapFile.empty()) MapReloadKey::install(*options.stage);
            return true;
        };
        hooks.didEnterBackground = [&] { application.enterBackground(); };
        hooks.willEnterForeground = [&] { application.enterForeground(); };
        exitCode = engine::SdlDesktopLoop::run(loopOptions, hooks);
        // The windowed count comes from the director, as there is no session here to keep one.
        frames = static_cast<long long>(engine::Director::getInstance()->getTotalFrames());
    }

    MapReloadKey::uninstall();
    // At exit: the picture and the report of the last frame, then everything saved.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // An earlier nonzero code is kept: a loop result of 3 stays 3 when the picture can't be
    // written, while 0 becomes 1.
    if (!options.screenshotFile.empty() && !Screenshot::write(options.screenshotFile, scene)) exitCode = exitCode ? exitCode : 1;
    if (!options.reportFile.empty() && !RunReport::write(options.reportFile, static_cast<int>(frames), scene)) {
        exitCode = exitCode ? exitCode : 1;
    }
    // Both flushes come before the director is ended, and the picture and report come before that
    // too, because they read the running scene.
    UserDataManager::getInstance()->flushPendingSaves();
    engine::PreferenceStore::getInstance()->flush();
    engine::Director::getInstance()->end();
    return exitCode;
}

}  // namespace pelmora
