// Headless engine set-up for the stage tool.
#include "tools/pelmora_stage/stage_tool_environment.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/prefs/preference_store.h"
#include "game/app/game_application.h"
#include "game/app/sound_manager.h"

namespace pelmora_stage {

bool StageToolEnvironment::open(const std::string& resourceRoot) {
    // Only warnings and errors reach the designer, one line each.
    engine::setLogSink([](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) std::fprintf(stderr, "pelmora-stage: %s\n", line.c_str());
    });

    engine::Director* director = engine::Director::getInstance();
    // The 640-pixel frame over the 320-point design width gives 2 pixels to a point, the same as
    // the content scale.
    director->setContentScaleFactor(2.0f);
    director->setFrameSize(engine::Size(640, 960));
    director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resourceRoot);
    files->setSearchPaths(pelmora::GameApplication::getSearchPaths());

    // The process id keeps two tools running at once from sharing one preference file.
    prefsPath_ = std::filesystem::temp_directory_path() / ("pelmora-stage-" + std::to_string(::getpid()) + ".prefs");
    engine::PreferenceStore::setSharedFilePath(prefsPath_.string());
    engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());

    const std::vector<std::string> sheets = {"main_gameimage_1.plist", "main_gameimage_2.plist",
                                             "main_gameimage_effect.plist", "main_gameimage_bg_1.plist"};
    for (const std::string& sheet : sheets) {
        if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
            std::fprintf(stderr, "pelmora-stage: %s: the sprite sheet %s is not there (use --resources DIR)\n",
                         resourceRoot.c_str(), sheet.c_str());
            return false;
        }
    }
    return true;
}

// The sound manager goes before the audio engine, and the preference store before its file is
// deleted.
StageToolEnvironment::~StageToolEnvironment() {
    engine::Director::getInstance()->reset();
    pelmora::SoundManager::destroyInstance();
    engine::AudioEngine::setInstance(nullptr);
    engine::PreferenceStore::destroyInstance();
    if (!prefsPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(prefsPath_, ignored);
    }
    engine::setLogSink(nullptr);
}

}  // namespace pelmora_stage
