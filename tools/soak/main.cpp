// soak: the real game launched headless, then play after play of a random stage: the play scene
// put on the screen as a retry does, the item pop-up's play button tapped, and a finger on the
// joystick wandering at random until the world stops playing or the play's frames run out.
// Prints the resident memory after the warm-up play and at the end, and the growth between.
//   soak [--plays N] [--seed S] [--frames F] [--warmup W] [--resources DIR]
// Exit status 0 when every play ran and the growth stayed under --max-growth-mb (default 5).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/ext/sneaky_joystick.h"
#include "engine/platform/directional_input.h"
#include "engine/platform/headless_loop.h"
#include "engine/platform/sdl_message_box.h"
#include "engine/prefs/preference_store.h"
#include "game/app/game_application.h"
#include "game/app/game_view_helper.h"
#include "game/app/sound_manager.h"
#include "game/bridge/desktop_host.h"
#include "game/bridge/host_settings.h"
#include "game/bridge/native_callbacks.h"
#include "game/play/game_layer.h"
#include "game/play/game_scene.h"
#include "game/play/game_world.h"
#include "game/play/joy_stick_layer.h"
#include "game/save/private_user_default.h"
#include "game/save/user_data_manager.h"
#include "game/screens/choose_item_layer.h"

namespace {

namespace fs = std::filesystem;
using pelmora::GameScene;
using pelmora::WorldStatus;

// Drives the whole game in one process through the headless loop and watches whether its resident
// memory keeps growing. run() launches the game once, then calls play() for each random stage,
// takes a baseline after the warm-up play and compares it with the figure at the end before
// shutDown() takes everything apart. Input goes in as touches queued for the next frame, so each
// one needs frames run after it to have an effect. One seeded generator supplies both the stages
// and the finger's path.
constexpr int kStageCount = 50;
constexpr int kFinger = 3;
// Differs from the joystick's finger, so a tap and a drag are separate touches.
constexpr int kTapFinger = 4;

// Resident set size in kilobytes, from /proc/self/statm.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    // The second number in statm counts resident pages. With 4096-byte pages the factor is 4, so
    // 25600 pages make 102400 KB, or 100 MB. If the file cannot be read the result is 0.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The middle is taken in the node's own space and then converted, so the node's place and scale
// under its parents are counted in.
engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

struct Options {
    int plays = 10000;
    unsigned seed = 1;
    int frames = 300;
    // The play after which the baseline is taken, so that what the game loads once and keeps is
    // not counted as growth. With more warm-up than plays there is no baseline, and growth is not
    // judged.
    int warmup = 100;
    double maxGrowthMb = 5.0;
    std::string resources = PELMORA_RESOURCE_DIR;
};

class Soak {
public:
    explicit Soak(const Options& options) : options_(options), random_(options.seed) {}

    // Puts the engine's files, preferences and audio on a temporary folder of this process before
    // the host and the application are made, so that they start on these and not on a player's
    // own.
    bool launch() {
        folder_ = fs::temp_directory_path() / ("pelmora_soak_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        engine::Director::getInstance()->reset();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->reset();
        files->setResourceRoot(options_.resources);
        files->setWritablePath(folder_.string() + "/");
        engine::PreferenceStore::setSharedFilePath((folder_ / "prefs.txt").string());
        engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());
        // No one is there to answer a message box, so its text is dropped.
        engine::setMessageBoxHandler([](const std::string&, const std::string&) {});
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            // The counter goes up for each error line, but just the first five are printed; the
            // final report gives the full number.
            if (level >= engine::LogLevel::Error && errorLines_++ < 5) std::fprintf(stderr, "soak: log: %s\n", line.c_str());
        });
        {
            // The inner scope closes the stream, so the settings are fully on disk before the host
            // is made over the same folder.
            std::ofstream out(folder_ / pelmora::bridge::HostSettings::kFileName, std::ios::trunc);
            out << pelmora::bridge::HostSettings::defaults().toJson();
        }
        pelmora::bridge::registerNativeCallbacks();
        pelmora::bridge::DesktopHost::Options hostOptions;
        hostOptions.writableDir = folder_.string();
        hostOptions.headless = true;
        hostOptions.showMessage = [](const std::string&, const std::string&) {};
        host_ = std::make_unique<pelmora::bridge::DesktopHost>(std::move(hostOptions));
        host_->install();
        pelmora::GameViewHelper::resetCachedMeasures();
        loop_ = std::make_unique<engine::HeadlessLoop>(engine::Size(640, 960));
        app_ = std::make_unique<pelmora::GameApplication>();
        if (!loop_->launch(*app_)) return false;
        pelmora::GameScene::registerPlayScene();
        // Unlock everything so any stage may be asked for.
        pelmora::PrivateUserDefault::setUnlockedStage(kStageCount);
        loop_->runFrames(1);
        return true;
    }

    // One play; false when it could not be made or did not start.
    bool play(int stage) {
        pelmora::PrivateUserDefault::setValue("did_show_help", true);
        GameScene* made = GameScene::createWithGameMode(pelmora::GameMode::Normal, stage);
        if (!made) return false;
        engine::Director::getInstance()->replaceScene(made);
        loop_->runFrames(2);
        // Asks the director what is on the screen after two frames, and so also finds out whether
        // the change of scene took place.
        GameScene* scene = running();
        if (!scene) return false;
        // The cast gives null for a missing child as well as for one of another type, and either
        // way the play counts as failed.
        auto* chooser = dynamic_cast<pelmora::ChooseItemLayer*>(scene->getChildByTag(GameScene::kTagChooseItem));
        if (!chooser) return false;
        loop_->runFrames(15);
        tap(chooser->getPlayButton());
        // The world leaves Waiting once the play has begun; if that does not happen within the
        // limit of 60 the play is given up.
        if (!loop_->runUntil([this] { return world() && world()->getStatus() != WorldStatus::Waiting; }, 60)) return false;

        pelmora::JoyStickLayer* joystick = scene->getJoyStickLayer();
        const float radius = joystick->getJoystick()->getJoystickRadius();
        // The layer's own origin, in world points, serves as the middle of the stick.
        const engine::Vec2 centre = joystick->convertToWorldSpace(engine::Vec2());
        // At frame 100 the touch is queued for frame 101, which is the one frame run next.
        loop_->injectTouch(loop_->getFrame() + 1, engine::EventTouch::EventCode::Began, kFinger, centre);
        loop_->runFrames(1);
        // Up to 0.6 radians, about 34 degrees, either way per frame: the finger wanders and does
        // not jump about.
        std::uniform_real_distribution<float> turn(-0.6f, 0.6f);
        // A share of the radius. With a radius of 40 the finger is 8 to 44 points out, so it also
        // passes the rim, as a real thumb does.
        std::uniform_real_distribution<float> reach(0.2f, 1.1f);
        float angle = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(random_);
        for (int frame = 0; frame < options_.frames; ++frame) {
            // The world is looked up again for each frame, because running frames may end the play
            // or change the scene.
            if (!world() || world()->getStatus() != WorldStatus::Playing) break;
            angle += turn(random_);
            const float r = reach(random_) * radius;
            loop_->injectTouch(loop_->getFrame() + 1, engine::EventTouch::EventCode::Moved, kFinger,
                               centre + engine::Vec2(std::cos(angle) * r, std::sin(angle) * r));
            loop_->runFrames(1);
        }
        // Sent however the loop ended, so that the finger is not still down when the next play
        // begins; the frames run below deliver it.
        loop_->injectTouch(loop_->getFrame() + 1, engine::EventTouch::EventCode::Ended, kFinger, centre);
        // A few frames of whatever follows (the crash or goal effects, the count-up).
        loop_->runFrames(30);
        // Looked at after the extra frames, so a crash or goal during those counts as well. A play
        // stopped by the frame limit is still Playing and does not count.
        if (world() && world()->getStatus() != WorldStatus::Playing) ++ended_;
        return true;
    }

    // The loop goes before the application it was launched with. Pending saves are flushed while
    // the preference store, the writable path and the folder are still there, and the folder is
    // deleted last. The log sink must be cleared because it holds a pointer to this object.
    void shutDown() {
        loop_.reset();
        app_.reset();
        host_.reset();
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        pelmora::SoundManager::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        pelmora::UserDataManager::getInstance()->flushPendingSaves();
        engine::PreferenceStore::destroyInstance();
        engine::FileUtils::getInstance()->reset();
        engine::setMessageBoxHandler(nullptr);
        engine::setLogSink(nullptr);
        engine::AutoreleasePool::base().clear();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    int run() {
        if (!launch()) {
            std::fprintf(stderr, "soak: the game did not launch\n");
            return 2;
        }
        std::uniform_int_distribution<int> stages(1, kStageCount);
        long warmRss = 0;
        int failedPlays = 0;
        for (int n = 1; n <= options_.plays; ++n) {
            const int stage = stages(random_);
            if (!play(stage)) {
                ++failedPlays;
                // A game that fails at each play would otherwise print thousands of lines; the
                // total is reported at the end.
                if (failedPlays <= 5) std::fprintf(stderr, "soak: play %d (stage %d) could not be played\n", n, stage);
            }
            if (n == options_.warmup) {
                warmRss = residentKilobytes();
                std::printf("soak: play %d: RSS %.1f MB\n", n, warmRss / 1024.0);
                std::fflush(stdout);
            } else if (n % 1000 == 0) {
                std::printf("soak: play %d: RSS %.1f MB\n", n, residentKilobytes() / 1024.0);
                std::fflush(stdout);
            }
        }
        // Must be read before shutDown(), which frees much of what is being measured.
        const long endRss = residentKilobytes();
        // From 102400 KB at the warm-up to 105472 KB at the end is 3072 KB, or 3.00 MB, which is
        // under the default limit of 5.
        const double growthMb = warmRss ? (endRss - warmRss) / 1024.0 : 0.0;
        std::printf("soak: %d plays (seed %u, %d frames each at most), %d could not be played, %d ended by a crash "
                    "or the goal, %ld frames in all, %d error lines logged\n",
                    options_.plays, options_.seed, options_.frames, failedPlays, ended_, static_cast<long>(loop_->getFrame()),
                    errorLines_);
        std::printf("soak: RSS %.1f MB at play %d, %.1f MB at the end: growth %.2f MB\n", warmRss / 1024.0,
                    options_.warmup, endRss / 1024.0, growthMb);
        shutDown();
        // The condition is the whole expression before the question mark. Growth equal to the
        // limit fails, and without a baseline the failed plays alone decide.
        return failedPlays == 0 && (!warmRss || growthMb < options_.maxGrowthMb) ? 0 : 1;
    }

private:
    // Null when no scene is running or it is not a play scene.
    GameScene* running() const { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }
    // Null if any link from the scene to the world is missing, so callers test it before each use.
    pelmora::GameWorld* world() const {
        GameScene* scene = running();
        return scene && scene->getGameLayer() ? scene->getGameLayer()->getGameWorld() : nullptr;
    }
    void tap(const engine::Node* node) {
        if (!node) return;
        loop_->injectTap(loop_->getFrame() + 1, kTapFinger, worldCentre(node));
        // Gives the tap queued for the next frame time to arrive and one more frame to act.
        loop_->runFrames(2);
    }

    Options options_;
    // Seeded once and drawn from in a fixed order, so an added or removed draw changes each stage
    // and path after it.
    std::mt19937 random_;
    fs::path folder_;
    std::unique_ptr<pelmora::bridge::DesktopHost> host_;
    std::unique_ptr<engine::HeadlessLoop> loop_;
    std::unique_ptr<pelmora::GameApplication> app_;
    int ended_ = 0;
    int errorLines_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Flags and values go in pairs: "--plays 500 --seed 7" makes argc 5 and is read at 1 and 3.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--plays") options.plays = std::atoi(value);
        else if (flag == "--seed") options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (flag == "--frames") options.frames = std::atoi(value);
        else if (flag == "--warmup") options.warmup = std::atoi(value);
        else if (flag == "--max-growth-mb") options.maxGrowthMb = std::atof(value);
        else if (flag == "--resources") options.resources = value;
        else {
            std::fprintf(stderr, "soak: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    Soak soak(options);
    return soak.run();
}
