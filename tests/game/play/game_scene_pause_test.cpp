// Pausing a play: the pause button and the pause screen's buttons, nothing moving while paused,
// the app going to the background in each phase of a play, leaving for the title, the help hint
// with its starting tap, and a retry that starts at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/menu.h"
#include "game/app/run_report.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

// Pauses a play by button, by direct call and by sending the app to the background, then checks
// what stands still, what is kept and what is lost. The tests drive touches and frames through the
// fixture and read the state back from the scene, the world, the audio record and the stored user
// data. A finger put on the joystick stays down until it is released, so a test lifts it before
// pressing a pause screen button. The parameterized test at the end brings a fresh play to one
// phase, sends the app away and back, and then plays on from there.
class PauseTest : public PlayFixture {
public:
    // Takes the pause menu's first child, and gives null when there is no menu or it is empty.
    engine::Node* pauseButton() const {
        engine::Menu* menu = scene()->getPauseMenu();
        return menu && !menu->getChildren().empty() ? menu->getChildren().front() : nullptr;
    }
    // Gives null unless the pause screen is up, so it has to be asked again after each pause and
    // never kept from an earlier one.
    engine::Node* pauseScreenButton(int tag) const {
        engine::Menu* menu = pauseScreen() ? pauseScreen()->getMenu() : nullptr;
        return menu ? menu->getChildByTag(tag) : nullptr;
    }
    // Everything that moves in a running play.
    struct Snapshot {
        engine::Vec2 stick;
        float rotation = 0;
        float gameTime = 0;
        std::string label;
        engine::Vec2 thumb;
        // The defaulted comparison covers every field, including one added later, and compares the
        // floats exactly: the smallest movement makes two snapshots differ.
        bool operator==(const Snapshot&) const = default;
    };
    // Needs a started play, since the joystick layer does not exist while the hint is still
    // waiting.
    Snapshot snapshot() const {
        Snapshot s;
        s.stick = stick()->getPosition();
        s.rotation = stick()->getRotation();
        s.gameTime = world()->getGameTime();
        s.label = scene()->getScoreLabel()->getString();
        s.thumb = scene()->getJoyStickLayer()->getThumbSprite()->getPosition();
        return s;
    }
};

TEST_F(PauseTest, NothingMovesWhilePausedAndThePlayGoesOnAfterwards) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay();
    // Puts the stick, the clock and the thumb in motion before the pause. The finger is still down
    // when the pause button is tapped, so the snapshot is taken with the joystick pushed.
    holdJoystick(engine::Vec2(0, 1));
    frames(20);
    tap(pauseButton());
    ASSERT_NE(pauseScreen(), nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    // The pause button, the input layer and the joystick each have their own switch. All three
    // must go off here and come back on after the pause.
    EXPECT_FALSE(scene()->getPauseMenu()->isEnabled());
    EXPECT_FALSE(scene()->getInputLayer()->isTouchEnabled());
    EXPECT_FALSE(scene()->getJoyStickLayer()->getJoystick()->isTouchEnabled());

    const Snapshot paused = snapshot();
    frames(90);
    EXPECT_EQ(snapshot(), paused);
    // A second press cannot stack a second pause screen.
    scene()->pauseGame(false);
    int screens = 0;
    // Each pause screen among the scene's children adds 1, because the comparison's result is
    // added as a number.
    for (engine::Node* child : scene()->getChildren()) screens += dynamic_cast<PauseLayer*>(child) != nullptr;
    EXPECT_EQ(screens, 1);

    // The thumb lifts from the joystick to press the pause screen's button.
    releaseJoystick();
    tap(pauseScreenButton(PauseLayer::kTagBackGame));
    EXPECT_EQ(pauseScreen(), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    EXPECT_TRUE(scene()->getPauseMenu()->isEnabled());
    EXPECT_TRUE(scene()->getInputLayer()->isTouchEnabled());
    EXPECT_TRUE(scene()->getJoyStickLayer()->getJoystick()->isTouchEnabled());
    // The lifted finger steers no more; the clock runs again; a new press steers.
    frames(10);
    // With no finger on the joystick the stick stays exactly where the pause left it, although the
    // world is running again, as the clock shows.
    EXPECT_EQ(stick()->getPosition(), paused.stick);
    EXPECT_GT(world()->getGameTime(), paused.gameTime);
    holdJoystick(engine::Vec2(0, 1));
    frames(10);
    EXPECT_GT(stick()->getPositionY(), paused.stick.y + 10.0f);
    EXPECT_EQ(countOf(effectsPlayed(), "SE_Button.mp3"), 1);
}

TEST_F(PauseTest, PausingDuringTheItemSelectionKeepsIt) {
    launch();
    // Slow costs 100, so 150 coins leave 50. They are taken at the choice, before the play button
    // is pressed.
    UserDataManager::getInstance()->getUserData()->coin = 150;
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    frames(15);
    ChooseItemLayer* selection = chooser();
    ASSERT_NE(selection, nullptr);
    tap(selection->getChooseButton(ItemType::Slow));
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 50);
    // The pop-up covers the pause button; the app leaving the screen pauses the play.
    tap(pauseButton());
    // No pause screen came up, so the tap did not get through to the button.
    EXPECT_EQ(pauseScreen(), nullptr);
    loop->enterBackground(*app);
    loop->enterForeground(*app);
    ASSERT_NE(pauseScreen(), nullptr);
    // The pop-up's play button is under the pause screen and cannot be reached.
    tap(selection->getPlayButton());
    // Still waiting, so the tap was stopped by the pause screen above. Without that the play would
    // start under a paused engine.
    EXPECT_EQ(world()->getStatus(), WorldStatus::Waiting);
    tap(pauseScreenButton(PauseLayer::kTagBackGame));
    // The same pop-up object, not a rebuilt one, so the paid choice in it survives the pause.
    EXPECT_EQ(chooser(), selection);
    EXPECT_TRUE(selection->getChooseButton(ItemType::Slow)->isChosen());
    EXPECT_EQ(world()->getStatus(), WorldStatus::Waiting);
    tap(selection->getPlayButton());
    ASSERT_TRUE(runUntil([this] { return world()->getStatus() == WorldStatus::Playing; }, 30));
    // The bought Slow reaches the stick only once the play runs, where it halves the speed factor.
    EXPECT_FLOAT_EQ(stick()->getSpeedFactor(), 0.5f);
}

TEST_F(PauseTest, LeavingForTheTitleLosesTheBoughtItems) {
    launch();
    // Slow costs 100 and Defender 200, so 450 coins leave 150.
    UserDataManager::getInstance()->getUserData()->coin = 450;
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay({ItemType::Slow, ItemType::Defender});
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 150);
    EXPECT_EQ(UserDataManager::getInstance()->getItemCount(ItemType::Slow), 1);
    frames(30);
    tap(pauseButton());
    tap(pauseScreenButton(PauseLayer::kTagBackTitle));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    // Leaving uses the items up, and the unchanged 150 coins below show that nothing is paid back.
    EXPECT_EQ(UserDataManager::getInstance()->getItemCount(ItemType::Slow), 0);
    EXPECT_EQ(UserDataManager::getInstance()->getItemCount(ItemType::Defender), 0);
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 150);
    // The scene that follows the play here is the title and not the result screen, as the next
    // check confirms.
    ASSERT_TRUE(runToResult(120));
    EXPECT_EQ(RunReport::describeScene(engine::Director::getInstance()->getRunningScene()), "TitleLayer");
    // Nothing of the left play is counted: no coins, no best, no unlock.
    EXPECT_FLOAT_EQ(PrivateUserDefault::getNormalBestScore(kCorridor), 0.0f);
    // Both 0 and 1 pass, since neither opens the stage after this one.
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage() <= 1, true);
}

TEST_F(PauseTest, LeavingDuringTheCountStopsTheDrumRoll) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    chooseItemsAndPlay();
    steerUpUntilTheWorldStopsPlaying();
    // A shown score above 100 means the count-up is under way. The overlay is null until it has
    // been made, so it is tested first.
    ASSERT_TRUE(runUntil([this] { return ending() && ending()->getShownScore() > 100; }, 600));
    // 0 stands for not found. With several drum rolls on record, the last one's id is kept.
    unsigned int drumRoll = 0;
    for (const auto& call : audio->getCalls()) {
        if (call.operation == "playEffect" && call.file == "SE_DrumRoll.mp3") drumRoll = call.id;
    }
    ASSERT_NE(drumRoll, 0u);
    tap(pauseButton());
    tap(pauseScreenButton(PauseLayer::kTagBackTitle));
    ASSERT_TRUE(runToResult(120));
    bool stopped = false;
    // Matched by the id of the sound that was started, so stopping some other effect does not
    // pass.
    for (const auto& call : audio->getCalls()) stopped = stopped || (call.operation == "stopEffect" && call.id == drumRoll);
    EXPECT_TRUE(stopped);
}

TEST_F(PauseTest, TheHintWaitsForATapThatStartsThePlayOnce) {
    launch();
    GameScene* play = startPlay(kCorridor, true);
    ASSERT_NE(play, nullptr);
    EXPECT_NE(play->getChildByTag(GameScene::kTagHelpHint), nullptr);
    EXPECT_NE(play->getChildByTag(GameScene::kTagTapToStart), nullptr);
    EXPECT_NE(play->getChildByTag(GameScene::kTagHelpShade), nullptr);
    // The flag is stored as soon as the hint is shown, not when the player taps it away.
    EXPECT_TRUE(PrivateUserDefault::getValue("did_show_help", false));
    EXPECT_FALSE(play->getIsGameStart());
    // The joystick is made only when the play starts, so code that runs during the hint must
    // expect null here.
    EXPECT_EQ(play->getJoyStickLayer(), nullptr);
    frames(120);
    EXPECT_FALSE(play->getIsGameStart());

    // A finger that goes down and moves does nothing until it lifts.
    loop->injectTouch(loop->getFrame() + 1, engine::EventTouch::EventCode::Began, kTapFinger, engine::Vec2(100, 300));
    loop->injectTouch(loop->getFrame() + 2, engine::EventTouch::EventCode::Moved, kTapFinger, engine::Vec2(120, 300));
    frames(2);
    EXPECT_FALSE(play->getIsGameStart());
    // Only the lift starts the play, and a single frame is enough for it to take effect.
    loop->injectTouch(loop->getFrame() + 1, engine::EventTouch::EventCode::Ended, kTapFinger, engine::Vec2(120, 300));
    frames(1);
    EXPECT_TRUE(play->getIsGameStart());
    EXPECT_EQ(play->getChildByTag(GameScene::kTagHelpHint), nullptr);
    EXPECT_EQ(play->getChildByTag(GameScene::kTagTapToStart), nullptr);
    EXPECT_EQ(play->getChildByTag(GameScene::kTagHelpShade), nullptr);
    ASSERT_NE(play->getJoyStickLayer(), nullptr);
    EXPECT_TRUE(play->getPauseMenu()->isEnabled());
    ChooseItemLayer* selection = chooser();
    ASSERT_NE(selection, nullptr);
    // Further taps start nothing again.
    tapAt(engine::Vec2(100, 300));
    // The same pop-up as before the tap. Starting a second time would have made another one.
    EXPECT_EQ(chooser(), selection);
    EXPECT_EQ(play->getJoyStickLayer(), play->getChildByTag(GameScene::kTagJoyStick));
    // The starting tap brings up the item selection only. The world waits until the pop-up's play
    // button is pressed.
    EXPECT_EQ(world()->getStatus(), WorldStatus::Waiting);
}

TEST_F(PauseTest, ARetryStartsWithoutTheHint) {
    launch();
    GameScene* play = startPlay(kCorridor, false);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getChildByTag(GameScene::kTagHelpHint), nullptr);
    EXPECT_EQ(play->getChildByTag(GameScene::kTagTapToStart), nullptr);
    EXPECT_TRUE(play->getIsGameStart());
    EXPECT_NE(chooser(), nullptr);
    EXPECT_NE(play->getJoyStickLayer(), nullptr);
    // Without the hint the input layer is armed at once, with no starting tap.
    EXPECT_TRUE(play->getInputLayer()->getIsArmed());
}

// The phases of a play, each reached from a fresh start.
struct PhaseCase {
    const char* name;
    // Handed to startPlay: true brings up the help hint and its wait for a tap, false starts at
    // once.
    bool fromStageSelect;
    // Brings a freshly started play to the phase. It takes a PauseTest because BackgroundTest is
    // declared only after this struct, which is why the table below casts back.
    std::function<void(PauseTest&)> reach;
    bool pauses;  // the pause screen comes up and the engine stays paused on return
};

class BackgroundTest : public PauseTest, public ::testing::WithParamInterface<PhaseCase> {
public:
    // Leaves the finger on the joystick, so the caller has to release it before tapping a button.
    void reachRunning() {
        chooseItemsAndPlay();
        holdJoystick(engine::Vec2(0, 1));
        frames(10);
    }
    void reachCountingUp() {
        chooseItemsAndPlay();
        steerUpUntilTheWorldStopsPlaying();
        runUntil([this] { return ending() && ending()->getShownScore() > 0; }, 600);
    }
    void reachVideoOffer() {
        // Must be set before the play ends. With this count the video offer comes up after the
        // count-up.
        PrivateUserDefault::setPlayCount(3);
        chooseItemsAndPlay();
        steerUpUntilTheWorldStopsPlaying();
        runUntil([this] { return movie() != nullptr; }, 1200);
    }
    void reachOver() {
        chooseItemsAndPlay();
        steerUpUntilTheWorldStopsPlaying();
        runUntil([this] { return scene()->getIsGameOver(); }, 1200);
        // Half a second further, while the play scene still stands; the test needs it to go to the
        // background.
        frames(30);
    }
};

TEST_P(BackgroundTest, PausesOnlyAStartedPlayThatIsNotOver) {
    const PhaseCase& c = GetParam();
    launch();
    ASSERT_NE(startPlay(kCorridor, c.fromStageSelect), nullptr);
    c.reach(*this);
    // A fatal assertion inside a helper leaves only that helper. This check ends the test too, so
    // it does not go on from a phase that was never reached.
    ASSERT_FALSE(HasFatalFailure());
    GameScene* play = scene();
    ASSERT_NE(play, nullptr);

    loop->enterBackground(*app);
    EXPECT_EQ(pauseScreen() != nullptr, c.pauses);
    // In the background the engine is paused in every phase. On return it stays paused only if the
    // pause screen came up, which the checks after the foreground call tell apart.
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    loop->enterForeground(*app);
    EXPECT_EQ(engine::Director::getInstance()->isPaused(), c.pauses);
    EXPECT_EQ(pauseScreen() != nullptr, c.pauses);
    frames(5);
    if (c.pauses) {
        releaseJoystick();  // the thumb goes to the pause screen's button
        tap(pauseScreenButton(PauseLayer::kTagBackGame));
        EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    }
    // Either way the play can still end on the result screen or go on to it.
    if (play->getIsGameStart()) {
        // The three steps follow the order of a play, and each is skipped if its phase has passed.
        // Choosing items sets the world playing, which the next line then steers to its end. A
        // play already over goes straight to the result.
        if (chooser()) chooseItemsAndPlay();
        if (world()->getStatus() == WorldStatus::Playing) steerUpUntilTheWorldStopsPlaying();
        if (movie()) tap(movie()->getCloseButton());
        EXPECT_TRUE(runToResult());
    } else {
        // The play has not started, so the hint must still be there, waiting for its tap.
        EXPECT_NE(play->getChildByTag(GameScene::kTagHelpHint), nullptr);
    }
}

// Only the two ends, before the starting tap and after the play is over, expect no pause screen.
// The casts hold because the object passed in is the running BackgroundTest. The names become part
// of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Phases, BackgroundTest,
    ::testing::Values(PhaseCase{"WaitingForTheTap", true, [](PauseTest&) {}, false},
                      PhaseCase{"ChoosingItems", false, [](PauseTest& t) { t.frames(10); }, true},
                      PhaseCase{"Running", false, [](PauseTest& t) { static_cast<BackgroundTest&>(t).reachRunning(); }, true},
                      PhaseCase{"CountingUp", false,
                                [](PauseTest& t) { static_cast<BackgroundTest&>(t).reachCountingUp(); }, true},
                      PhaseCase{"VideoOffer", false,
                                [](PauseTest& t) { static_cast<BackgroundTest&>(t).reachVideoOffer(); }, true},
                      PhaseCase{"Over", false, [](PauseTest& t) { static_cast<BackgroundTest&>(t).reachOver(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora::scene_test
