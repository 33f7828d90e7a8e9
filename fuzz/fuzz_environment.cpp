// The engine set up once per process for the fuzz bodies.
#include "fuzz/fuzz_environment.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/prefs/preference_store.h"

namespace pelmora::fuzz {
namespace {

std::atomic<int> g_loggedLines{0};

// The fuzz build points this at its own resource root; PELMORA_FUZZ_RESOURCES overrides it so a
// fuzzer binary can be run against another build's content.
std::string resourceRoot() {
    if (const char* root = std::getenv("PELMORA_FUZZ_RESOURCES"); root && *root) return root;
    return PELMORA_RESOURCE_DIR;
}

}  // namespace

const std::string& scratchDirectory() {
    static const std::string dir = [] {
        // Memory-backed where there is one: the save file is synced on every write.
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
        std::filesystem::path path = base / ("pelmora_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        static std::string made = path.string();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return made;
    }();
    return dir;
}

int takeLoggedLineCount() { return g_loggedLines.exchange(0); }

void ensureFuzzEnvironment() {
    static const bool ready = [] {
        // A million inputs would write a million error lines; count them instead.
        engine::setLogSink([](engine::LogLevel, const std::string&) { g_loggedLines.fetch_add(1); });

        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setContentScaleFactor(2.0f);
        director->setFrameSize(engine::Size(640, 960));
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);

        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(resourceRoot());
        files->setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
        files->setWritablePath(scratchDirectory() + "/");

        engine::PreferenceStore::setSharedFilePath(scratchDirectory() + "/prefs.txt");
        engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());

        // The course draws from these; a map whose pictures are missing would test nothing else.
        for (const char* sheet : {"main_gameimage_1.plist", "main_gameimage_2.plist", "main_gameimage_effect.plist",
                                  "main_gameimage_bg_1.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        takeLoggedLineCount();
        return true;
    }();
    (void)ready;
}

}  // namespace pelmora::fuzz
