// Shared set-up for the screen tests: the real director at a phone frame, the generated sheets,
// a recording host, a silent audio engine, private preferences, and a finger that taps through the
// real event dispatcher at the world position of a button.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/autorelease_pool.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_call_service.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"
#include "game/app/game_application.h"
#include "game/app/game_view_helper.h"
#include "game/app/sound_manager.h"
#include "game/save/user_data_manager.h"
#include "tests/support/touch_driver.h"

namespace pelmora::screens_test {

using touch_driver::Finger;
using touch_driver::Underneath;
using touch_driver::worldCentre;

// The shared user record saves into a folder of this process, never the player's own; the folder
// goes at exit, after the record's last save. Called before the first screen that saves is made.
inline void keepSavesPrivate() {
    static const bool once = [] {
        static const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("pelmora_screens_saves_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        UserDataManager::getInstance();
        return true;
    }();
    (void)once;
}

// The node's content box in world space (axis-aligned).
inline engine::Rect worldBox(const engine::Node* node) { return node->getWorldBoundingBox(); }

// The resource folders and the shared sheets, as the game loads them at launch.
inline const std::vector<std::string>& kSearchPaths = GameApplication::getSearchPaths();
inline const std::vector<std::string>& kLaunchSheets = GameApplication::getSpriteSheets();

class ScreenFixture : public ::testing::Test {
protected:
    // The device frame in pixels; the window follows the fixed-width design of 320 points.
    virtual engine::Size frameSize() const { return engine::Size(640, 960); }

    void SetUp() override {
        namespace fs = std::filesystem;
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(PELMORA_RESOURCE_DIR);
        files->setSearchPaths(kSearchPaths);
        std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(testName.begin(), testName.end(), '/', '_');  // parameterised names
        prefsPath_ = fs::temp_directory_path() / ("pelmora_screens_" + std::to_string(::getpid()) + "_" + testName);
        fs::remove(prefsPath_);
        engine::PreferenceStore::destroyInstance();
        engine::PreferenceStore::setSharedFilePath(prefsPath_.string());
        auto null = std::make_unique<engine::NullAudioEngine>();
        audio = null.get();
        engine::AudioEngine::setInstance(std::move(null));
        SoundManager::destroyInstance();

        host = std::make_shared<engine::DesktopHost>();
        recordVoid("onSceneEnter", "(I)V", [](const engine::HostArguments& a) { return std::to_string(a.getInt(0)); });
        for (const char* name : {"reportFlurryWithEvent", "launchWebView", "launchTwitterWithMessage"}) {
            recordVoid(name, "(Ljava/lang/String;)V", [](const engine::HostArguments& a) { return a.getString(0); });
        }
        recordVoid("rankingShowLeaderBoard", "(I)V", [](const engine::HostArguments& a) { return std::to_string(a.getInt(0)); });
        for (const char* name : {"showWallAd", "showOptionalAdRank"}) {
            recordVoid(name, "()V", [](const engine::HostArguments&) { return std::string(); });
        }
        engine::HostCallService::getInstance().setHost(host);

        const engine::Size frame = frameSize();
        director->setFrameSize(frame);
        director->setContentScaleFactor(2.0f);
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
        GameViewHelper::resetCachedMeasures();
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const std::string& sheet : kLaunchSheets) frames->addSpriteFramesWithFile(sheet);
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::HostCallService::getInstance().setHost(nullptr);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        SoundManager::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        engine::PreferenceStore::destroyInstance();
        engine::FileUtils::getInstance()->reset();
        GameViewHelper::resetCachedMeasures();
        std::filesystem::remove(prefsPath_);
    }

    // Runs frames of 1/60 s.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // Runs frames until `seconds` have passed.
    void wait(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.999f) + 1); }

    void runScene(engine::Scene* scene) {
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
    }

    // The running scene once any transition is over (the transition itself while it runs).
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    // Taps the centre of a node (a menu item) as a finger would.
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        finger.tap(worldCentre(node));
    }

    // Host calls so far, as "method" or "method:argument".
    std::vector<std::string> callsNamed(const std::string& method) const {
        std::vector<std::string> out;
        for (const std::string& call : hostCalls) {
            if (call.rfind(method, 0) == 0) out.push_back(call);
        }
        return out;
    }

    // Effects the silent audio engine was asked to play, in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& call : audio->getCalls()) {
            if (call.operation == "playEffect") out.push_back(call.file);
        }
        return out;
    }

    engine::AutoreleasePool pool;
    engine::NullAudioEngine* audio = nullptr;
    std::shared_ptr<engine::DesktopHost> host;
    std::vector<std::string> hostCalls;
    Finger finger;

private:
    template <typename Describe>
    void recordVoid(const std::string& name, const std::string& signature, Describe describe) {
        host->registerStaticMethod("Pelmora/Pelmora", name, signature,
                                   [this, name, describe](const engine::HostArguments& a) {
                                       const std::string arg = describe(a);
                                       hostCalls.push_back(arg.empty() ? name : name + ":" + arg);
                                       return engine::HostValue{};
                                   });
    }

    std::filesystem::path prefsPath_;
};

}  // namespace pelmora::screens_test
