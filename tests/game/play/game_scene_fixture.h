// Whole plays for tests: the real application launched headless at a phone frame, the corridor
// maps of tests/fixtures/scene first on the search paths, the desktop host answering the bridge
// (videos wait for the test to report them), silent audio, private preferences and save file, and
// a finger that presses the real buttons and the real joystick through the headless loop.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition_scene.h"
#include "engine/ext/sneaky_joystick.h"
#include "engine/platform/directional_input.h"
#include "engine/platform/headless_loop.h"
#include "engine/platform/sdl_message_box.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/menu_item.h"
#include "game/app/game_application.h"
#include "game/app/game_view_helper.h"
#include "game/app/sound_manager.h"
#include "game/bridge/desktop_host.h"
#include "game/bridge/host_settings.h"
#include "game/bridge/native_callbacks.h"
#include "game/ghost/ghost_store.h"
#include "game/play/ending_layer.h"
#include "game/play/game_layer.h"
#include "game/play/game_scene.h"
#include "game/play/game_world.h"
#include "game/play/input_layer.h"
#include "game/play/joy_stick_layer.h"
#include "game/play/movie_layer.h"
#include "engine/nodes/label.h"
#include "game/play/player_sprite.h"
#include "game/save/private_user_default.h"
#include "game/save/user_data_manager.h"
#include "game/screens/choose_item_layer.h"
#include "game/screens/menu_item_choose_button.h"
#include "game/screens/pause_layer.h"

namespace pelmora::scene_test {

namespace fs = std::filesystem;

// The corridor stages (see tests/fixtures/scene/README.md).
inline constexpr int kCorridor = 1;
inline constexpr int kCorridorWithObstacle = 2;
inline constexpr int kCorridorWithoutGoalMarker = 3;
inline constexpr int kGoalScore = 1000;

// One folder a process for the writable files (the save file is opened once per process),
// removed at exit once the last save is written.
inline const fs::path& processFolder() {
    struct Folder {
        fs::path path = fs::temp_directory_path() / ("pelmora_scene_" + std::to_string(::getpid()));
        Folder() { fs::create_directories(path); }
        ~Folder() {
            UserDataManager::getInstance()->flushPendingSaves();
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// The centre of a node's content box in world space.
inline engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

class PlayFixture : public ::testing::Test {
public:
    // The joystick's finger, and the one that taps buttons meanwhile.
    static constexpr int kFinger = 3;
    static constexpr int kTapFinger = 4;

    virtual engine::Size frameSize() const { return engine::Size(640, 960); }
    // The host's settings for the test; change before launch().
    bridge::HostSettings settings = bridge::HostSettings::defaults();

    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(PELMORA_RESOURCE_DIR);
        files->setWritablePath(processFolder().string());
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        prefsPath_ = processFolder() / ("prefs_" + name);
        fs::remove(prefsPath_);
        // Every test starts without ghosts of earlier tests' clears.
        fs::remove_all(processFolder() / GhostStore::kFolder);
        engine::PreferenceStore::destroyInstance();
        engine::PreferenceStore::setSharedFilePath(prefsPath_.string());
        auto null = std::make_unique<engine::NullAudioEngine>();
        audio = null.get();
        engine::AudioEngine::setInstance(std::move(null));
        SoundManager::destroyInstance();
        engine::setMessageBoxHandler(
            [this](const std::string& title, const std::string& message) { messages.push_back(title + "|" + message); });
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
        engine::DirectionalInput::getInstance()->releaseAll();
        engine::DirectionalInput::getInstance()->setStick(0, 0);

        UserData* data = UserDataManager::getInstance()->getUserData();
        data->coin = 0;
        UserDataManager::getInstance()->clearItemCount();
        GameScene::registerPlayScene();
    }

    void TearDown() override {
        loop.reset();
        app.reset();
        host.reset();
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        SoundManager::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        engine::PreferenceStore::destroyInstance();
        engine::FileUtils::getInstance()->reset();
        engine::setMessageBoxHandler(nullptr);
        engine::setLogSink(nullptr);
        GameViewHelper::resetCachedMeasures();
        fs::remove(prefsPath_);
    }

    // Launches the game (the title runs) with the host's settings and the fixture maps.
    void launch() {
        {
            std::ofstream out(processFolder() / bridge::HostSettings::kFileName, std::ios::trunc);
            out << settings.toJson();
        }
        fs::remove(processFolder() / bridge::DesktopHost::kLeaderboardFile);
        bridge::registerNativeCallbacks();
        bridge::DesktopHost::Options options;
        options.writableDir = processFolder().string();
        options.headless = true;
        options.showMessage = [](const std::string&, const std::string&) {};
        host = std::make_unique<bridge::DesktopHost>(std::move(options));
        host->install();
        GameViewHelper::resetCachedMeasures();
        loop = std::make_unique<engine::HeadlessLoop>(frameSize());
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(loop->launch(*app));
        engine::FileUtils::getInstance()->addSearchPath(std::string(PELMORA_TEST_FIXTURES) + "/scene/", true);
        frames(1);
    }

    // Puts a play of `stage` on the screen (as the stage select does when `fromStageSelect`, as
    // a retry does otherwise) and runs until its scene is the running one.
    GameScene* startPlay(int stage, bool fromStageSelect) {
        PrivateUserDefault::setValue("did_show_help", !fromStageSelect);
        GameScene* made = GameScene::createWithGameMode(GameMode::Normal, stage);
        if (!made) return nullptr;
        engine::Director::getInstance()->replaceScene(made);
        frames(2);  // the scene enters, then its first action calls gameTapStart
        return scene();
    }

    // The running play scene, or null.
    GameScene* scene() const { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }
    GameLayer* layer() const { return scene() ? scene()->getGameLayer() : nullptr; }
    GameWorld* world() const { return layer() ? layer()->getGameWorld() : nullptr; }
    PlayerSprite* stick() const { return world() ? world()->getPlayer() : nullptr; }
    EndingLayer* ending() const { return layer() ? layer()->getEndingLayer() : nullptr; }
    ChooseItemLayer* chooser() const {
        return scene() ? dynamic_cast<ChooseItemLayer*>(scene()->getChildByTag(GameScene::kTagChooseItem)) : nullptr;
    }
    MovieLayer* movie() const {
        return ending() ? dynamic_cast<MovieLayer*>(ending()->getChildByTag(EndingLayer::kTagMovieLayer)) : nullptr;
    }
    PauseLayer* pauseScreen() const {
        return scene() ? dynamic_cast<PauseLayer*>(scene()->getChildByTag(GameScene::kTagPauseLayer)) : nullptr;
    }

    int frames(int count) { return loop->runFrames(count); }
    bool runUntil(const std::function<bool()>& done, int maxFrames) { return loop->runUntil(done, maxFrames); }

    // A tap at a point, down in the next frame and up in the one after; both frames run.
    void tapAt(const engine::Vec2& point) {
        loop->injectTap(loop->getFrame() + 1, kTapFinger, point);
        frames(2);
    }
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(worldCentre(node));
    }

    // Chooses the items, then presses the pop-up's play button and waits for the world to start.
    void chooseItemsAndPlay(const std::vector<ItemType>& items = {}) {
        ASSERT_NE(chooser(), nullptr);
        frames(15);  // the pop-up has faded in
        for (ItemType item : items) tap(chooser()->getChooseButton(item));
        tap(chooser()->getPlayButton());
        ASSERT_TRUE(runUntil([this] { return world()->getStatus() != WorldStatus::Waiting; }, 60));
    }

    // Puts a finger on the joystick's centre and slides it to the rim in direction `velocity`
    // (length 1, or shorter for part deflection): the joystick reports exactly that velocity.
    void holdJoystick(const engine::Vec2& velocity) {
        JoyStickLayer* joystick = scene()->getJoyStickLayer();
        ASSERT_NE(joystick, nullptr);
        const float radius = joystick->getJoystick()->getJoystickRadius();
        const engine::Vec2 centre = joystick->convertToWorldSpace(engine::Vec2());
        if (!fingerDown_) {
            loop->injectTouch(loop->getFrame() + 1, engine::EventTouch::EventCode::Began, kFinger, centre);
            frames(1);
            fingerDown_ = true;
        }
        loop->injectTouch(loop->getFrame() + 1, engine::EventTouch::EventCode::Moved, kFinger, centre + velocity * radius);
        frames(1);
    }
    void releaseJoystick() {
        if (!fingerDown_) return;
        JoyStickLayer* joystick = scene()->getJoyStickLayer();
        loop->injectTouch(loop->getFrame() + 1, engine::EventTouch::EventCode::Ended, kFinger,
                          joystick->convertToWorldSpace(engine::Vec2()));
        frames(1);
        fingerDown_ = false;
    }

    // Steers straight up until the world leaves Playing (the goal line or a crash), then lets go.
    void steerUpUntilTheWorldStopsPlaying(int maxFrames = 1200) {
        holdJoystick(engine::Vec2(0, 1));
        ASSERT_TRUE(runUntil([this] { return world()->getStatus() != WorldStatus::Playing; }, maxFrames));
        releaseJoystick();
    }

    // Runs until the result screen has replaced the play (or `maxFrames` passed).
    bool runToResult(int maxFrames = 2400) {
        return runUntil(
            [] {
                engine::Scene* running = engine::Director::getInstance()->getRunningScene();
                return running && !dynamic_cast<GameScene*>(running) &&
                       !dynamic_cast<engine::TransitionScene*>(running);
            },
            maxFrames);
    }

    // Effects asked of the silent audio engine, in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& call : audio->getCalls()) {
            if (call.operation == "playEffect") out.push_back(call.file);
        }
        return out;
    }
    int countOf(const std::vector<std::string>& list, const std::string& what) const {
        int n = 0;
        for (const std::string& s : list) n += s == what;
        return n;
    }
    // The label texts shown from now until `done()` holds, each change once.
    std::vector<std::string> labelTextsUntil(const std::function<bool()>& done, int maxFrames) {
        std::vector<std::string> texts;
        for (int i = 0; i < maxFrames && !done(); ++i) {
            frames(1);
            if (ending() && ending()->getScoreLabel()) {
                const std::string& text = ending()->getScoreLabel()->getString();
                if (texts.empty() || texts.back() != text) texts.push_back(text);
            }
        }
        return texts;
    }
    bool logMentions(const std::string& text) const {
        for (const std::string& line : log) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    engine::NullAudioEngine* audio = nullptr;
    std::unique_ptr<bridge::DesktopHost> host;
    std::unique_ptr<engine::HeadlessLoop> loop;
    std::unique_ptr<GameApplication> app;
    std::vector<std::string> messages;
    std::vector<std::string> log;

private:
    fs::path prefsPath_;
    bool fingerDown_ = false;
};

}  // namespace pelmora::scene_test
