// The application object: launch steps for several device frames, and the background/foreground
// moves in each phase of the game (title, play waiting for its tap, running play, counting up, over).
#include "game/app/game_application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_call_service.h"
#include "engine/platform/headless_loop.h"
#include "engine/prefs/preference_store.h"
#include "game/app/play_scene_control.h"
#include "game/app/run_report.h"
#include "game/app/sound_manager.h"
#include "game/play/game_scene.h"
#include "game/screens/scene_flow.h"
#include "game/screens/select_stage_layer.h"
#include "game/screens/title_layer.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// Stands in for the play scene. It is a scene the director can run and also offers the interface
// that tells the play's state, so a phase can be set with two flags and no real play.
class FakePlayScene : public engine::Scene, public PlaySceneControl {
public:
    // The new scene is autoreleased, so a caller that needs it for longer must hold its own
    // reference.
    static FakePlayScene* create(bool started, bool over) {
        auto* scene = new FakePlayScene();
        scene->init();
        scene->started = started;
        scene->over = over;
        scene->autorelease();
        return scene;
    }
    bool getIsGameStart() const override { return started; }
    bool getIsGameOver() const override { return over; }
    // Only records the call: the number of entries is the number of calls, and each entry is the
    // sound flag. It pauses nothing, so when the engine is found paused in a test with this scene,
    // the application did that.
    void pauseGame(bool playSound) override { pauses.push_back(playSound); }

    bool started = false;
    bool over = false;
    std::vector<bool> pauses;
};

class GameApplicationTest : public ::testing::Test {
protected:
    // Puts the process-wide singletons in a known state before a launch. The resource root,
    // preference file, audio engine and host must all be in place first, since the launch loads
    // files and sounds and reports to the host.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setResourceRoot(PELMORA_RESOURCE_DIR);
        // The process id in the name keeps test processes that run side by side from sharing one
        // preference file.
        prefs = fs::temp_directory_path() / ("pelmora_app_" + std::to_string(::getpid()));
        engine::PreferenceStore::setSharedFilePath(prefs.string());
        auto null = std::make_unique<engine::NullAudioEngine>();
        // The raw pointer is taken before the engine is moved into the audio singleton, which owns
        // it from then on. It is good until TearDown clears that singleton.
        audio = null.get();
        engine::AudioEngine::setInstance(std::move(null));
        SoundManager::destroyInstance();
        host = std::make_shared<engine::DesktopHost>();
        // Takes the place of the platform's own method. The signature means two floats and no
        // result, and each call is kept in reported for the launch test to read.
        host->registerStaticMethod("Pelmora/Pelmora", "setWindowSize", "(FF)V", [this](const engine::HostArguments& a) {
            reported.emplace_back(a.getFloat(0), a.getFloat(1));
            return engine::HostValue{};
        });
        engine::HostCallService::getInstance().setHost(host);
    }
    // The loop and the application go first, while the singletons they use still exist. The host
    // is taken out of the service because its method points back into this fixture.
    void TearDown() override {
        loop.reset();
        app.reset();
        engine::HostCallService::getInstance().setHost(nullptr);
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        SoundManager::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        // The store is destroyed before its file is removed, so that it cannot write the file
        // again afterwards.
        engine::PreferenceStore::destroyInstance();
        engine::FileUtils::getInstance()->reset();
        fs::remove(prefs);
    }

    // Starts the application in a device frame of the given size and turns one frame, after which
    // the title is the running scene. A failed launch returns from this helper before any frame is
    // run.
    void launch(float fw = 640, float fh = 960) {
        loop = std::make_unique<engine::HeadlessLoop>(engine::Size(fw, fh));
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(loop->launch(*app));
        loop->runFrames(1);
    }

    fs::path prefs;
    engine::NullAudioEngine* audio = nullptr;
    std::shared_ptr<engine::DesktopHost> host;
    std::vector<std::pair<float, float>> reported;
    std::unique_ptr<engine::HeadlessLoop> loop;
    std::unique_ptr<GameApplication> app;
};

// fw and fh are the device frame in pixels, followed by the design size the launch should choose
// and the window size that results.
struct FrameCase {
    float fw, fh;
    float designW, designH;
    float winW, winH;
};

class GameApplicationLaunch : public GameApplicationTest, public ::testing::WithParamInterface<FrameCase> {};

// The design width is kept and the height follows the frame. For 1080 by 1920 the scale is 1080 /
// 320 = 3.375, and 1920 / 3.375 is about 568.9, which becomes 569. A frame that is wider than
// high, or square, takes the 480 by 320 design: 800 by 800 gives 800 / 480, and so a height of
// 480.
TEST_P(GameApplicationLaunch, SetsResolutionAndReportsTheWindow) {
    const FrameCase& c = GetParam();
    launch(c.fw, c.fh);
    engine::Director* d = engine::Director::getInstance();
    EXPECT_EQ(d->getDesignResolutionSize(), engine::Size(c.designW, c.designH));
    EXPECT_EQ(d->getResolutionPolicy(), engine::ResolutionPolicy::FixedWidth);
    EXPECT_EQ(d->getContentScaleFactor(), 2.0f);
    EXPECT_EQ(d->getWinSize(), engine::Size(c.winW, c.winH));
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
    // The host must hear of the window exactly once in a launch, and with the final size rather
    // than the design size.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::make_pair(c.winW, c.winH));
}

INSTANTIATE_TEST_SUITE_P(Frames, GameApplicationLaunch,
                         ::testing::Values(FrameCase{1080, 1920, 320, 480, 320, 569},
                                           FrameCase{1536, 2048, 320, 480, 320, 427},
                                           FrameCase{640, 960, 320, 480, 320, 480},
                                           FrameCase{960, 640, 480, 320, 480, 320},
                                           FrameCase{800, 800, 480, 320, 480, 480}));

TEST_F(GameApplicationTest, LaunchLoadsPathsSoundsSheetsAndRunsTheTitle) {
    launch();
    // The launch's own lists, written out here rather than taken from the code under test.
    const std::vector<std::string> searchPaths = {"particle", "images", "data", "fonts", "sounds"};
    const std::vector<std::string> music = {"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"};
    const std::vector<std::string> effects = {"SE_Button.mp3", "SE_Jump.mp3",  "SE_Coin.mp3",    "SE_GameOver.mp3",
                                              "SE_Goal.mp3",   "SE_ShotM.mp3", "SE_Spin.mp3",    "SE_Start.mp3",
                                              "SE_GetPoint.mp3", "SE_DrumRoll.mp3"};
    const std::vector<std::string> sheets = {"main_gameimage_1.plist",      "main_gameimage_2.plist",
                                             "main_gameimage_effect.plist", "main_gameimage_bg_1.plist",
                                             "title_gameimage.plist",       "help_gameimage.plist"};
    std::vector<std::string> paths;
    for (const std::string& path : engine::FileUtils::getInstance()->getSearchPaths()) {
        // Search paths may be kept as full folders; the last part names the folder.
        std::string name = path;
        while (!name.empty() && name.back() == '/') name.pop_back();
        // When the name has no slash, rfind gives npos, and adding 1 wraps round to 0, so the
        // whole name is kept.
        paths.push_back(name.substr(name.rfind('/') + 1));
    }
    EXPECT_EQ(paths, searchPaths);  // in this order
    std::vector<std::string> musicLoaded, effectsLoaded;
    // The null engine lists its calls in the order they were made, so collecting the two kinds of
    // preload checks the order as well as the names. Other calls are passed over.
    for (const auto& call : audio->getCalls()) {
        if (call.operation == "preloadBackgroundMusic") musicLoaded.push_back(call.file);
        if (call.operation == "preloadEffect") effectsLoaded.push_back(call.file);
    }
    EXPECT_EQ(musicLoaded, music);
    EXPECT_EQ(effectsLoaded, effects);  // in launch order
    // Sheets are looked up one by one, so their loading order is not checked.
    for (const std::string& sheet : sheets) {
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(RunReport::describeScene(running), "TitleLayer");
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Title.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The title's start button is reported for scripts to tap.
    bool start = false;
    const engine::ValueMap report = RunReport::collect(1, running);
    for (const auto& button : report.at("buttons").asValueVector()) {
        // Found once, the button stays found, wherever it stands in the report.
        start = start || button.asValueMap().at("frame").asString() == "title_btn_start.png";
    }
    EXPECT_TRUE(start);
}

TEST_F(GameApplicationTest, BackgroundOnTheTitleResumesTheMusicOnReturn) {
    launch();
    engine::Director* d = engine::Director::getInstance();
    // Going to the background both pauses the director and stops its animation. These are separate
    // states, and on the title the return has to undo both.
    loop->enterBackground(*app);
    EXPECT_TRUE(d->isPaused());
    EXPECT_FALSE(d->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    // runFrames returns how many frames were really run: none of the 5 here, and 2 of 2 after the
    // return.
    EXPECT_EQ(loop->runFrames(5), 0);  // the frame loop stands still
    loop->enterForeground(*app);
    EXPECT_FALSE(d->isPaused());
    EXPECT_TRUE(d->isAnimating());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(loop->runFrames(2), 2);
}

struct PhaseCase {
    const char* phase;
    bool started, over;
    bool pausesThePlay;  // the pause screen comes up and the engine stays paused on return
};

// GoogleTest finds this by its name and argument type, and prints the phase instead of the raw
// bytes of the struct when a case fails.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.phase; }

class GameApplicationPlayPhase : public GameApplicationTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(GameApplicationPlayPhase, BackgroundAndForeground) {
    const PhaseCase& c = GetParam();
    launch();
    FakePlayScene* play = FakePlayScene::create(c.started, c.over);
    // Holds the scene for the whole test, so its recorded pauses can be read whatever the director
    // does with it.
    engine::RefPtr<FakePlayScene> keep(play);
    engine::Director::getInstance()->replaceScene(play);
    loop->runFrames(1);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), play);
    // Music has to be playing, or the checks on pausing and resuming it would show nothing.
    SoundManager::getInstance()->playBackgroundMusic("BGM_InGame.mp3");

    loop->enterBackground(*app);
    // One call with false, which asks for the pause without its sound. The other phases get no
    // call at all.
    EXPECT_EQ(play->pauses, c.pausesThePlay ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    loop->enterForeground(*app);

    engine::Director* d = engine::Director::getInstance();
    // Frames run again in every phase, while the paused state and the music stay held for a
    // running play until something else resumes it.
    EXPECT_TRUE(d->isAnimating());
    EXPECT_EQ(d->isPaused(), c.pausesThePlay);
    EXPECT_EQ(audio->isBackgroundMusicPaused(), c.pausesThePlay);
    EXPECT_EQ(play->pauses.size(), c.pausesThePlay ? 1u : 0u);  // coming back opens nothing more
}

// Counting up has the same two flags as a running play, so it must be treated the same way. Once
// the play is over the started flag is still set, so the over flag has to be looked at as well.
INSTANTIATE_TEST_SUITE_P(Phases, GameApplicationPlayPhase,
                         ::testing::Values(PhaseCase{"WaitingForTheTap", false, false, false},
                                           PhaseCase{"RunningPlay", true, false, true},
                                           PhaseCase{"CountingUp", true, false, true},
                                           PhaseCase{"Over", true, true, false}),
                         [](const auto& info) { return std::string(info.param.phase); });

class GameApplicationRealPlay : public GameApplicationTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(GameApplicationRealPlay, PauseScreenOnlyForAPlayThatRuns) {
    const PhaseCase& c = GetParam();
    launch();
    ASSERT_TRUE(SceneFlow::startPlay(1));
    // The cast below needs the play itself as the running scene, so the change of scenes must be
    // finished by then.
    loop->runFrames(60);  // through the cross-fade
    auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(play, nullptr);
    // The flags are set directly, so the phase is reached without tapping or playing through the
    // stage.
    play->setIsGameStart(c.started);
    play->setIsGameOver(c.over);

    loop->enterBackground(*app);
    EXPECT_EQ(play->getChildByTag(GameScene::kTagPauseLayer) != nullptr, c.pausesThePlay);
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    loop->enterForeground(*app);
    EXPECT_EQ(engine::Director::getInstance()->isPaused(), c.pausesThePlay);
    EXPECT_EQ(audio->isBackgroundMusicPaused(), c.pausesThePlay);
    // All three frames run even with the director paused: the pause holds the game but not the
    // frame loop, unlike the background, where no frame runs.
    EXPECT_EQ(loop->runFrames(3), 3);
}

INSTANTIATE_TEST_SUITE_P(Phases, GameApplicationRealPlay,
                         ::testing::Values(PhaseCase{"WaitingForTheTap", false, false, false},
                                           PhaseCase{"RunningPlay", true, false, true},
                                           PhaseCase{"Over", true, true, false}),
                         [](const auto& info) { return std::string(info.param.phase); });

// The stage select behaves like the title: it is no play that could be paused, so the return
// resumes both the engine and the music.
TEST_F(GameApplicationTest, BackgroundOnTheStageSelectResumesTheMusicOnReturn) {
    launch();
    engine::Director::getInstance()->replaceScene(SelectStageLayer::scene());
    loop->runFrames(1);
    ASSERT_EQ(RunReport::describeScene(engine::Director::getInstance()->getRunningScene()), "SelectStageLayer");
    // Checked before the move to the background, since music that was not playing could not show
    // that it was resumed.
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());  // the stage select keeps the title music
    loop->enterBackground(*app);
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    loop->enterForeground(*app);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace pelmora
