// The play's heads-up display: where the time frame, the labels, the pause button and the item
// indicators stand, the rhythm of the slow indicator, and the pause screen's app-list button.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/actions/speed.h"
#include "engine/ui/menu.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora::scene_test {
namespace {

// Checks where the heads-up display stands and how its moving parts keep time, on a real play
// scene stepped frame by frame. A test launches the app, starts a play and only then reads the
// nodes, by tag or through the scene's getters. Expected places are worked out from the window and
// from the boxes of neighbouring nodes, so one layout check builds on another. Timed checks first
// record one sample a frame and judge the samples afterwards.
class HudTest : public PlayFixture {
public:
    // Looks the node up afresh among the current scene's direct children, so a play must have been
    // started first.
    engine::Node* hud(int tag) const { return scene()->getChildByTag(tag); }

    // Analytics events the host has written so far in this process.
    int analyticsMentions(const std::string& text) const {
        // Opened anew on each call, so it sees what was written since the last one. If the file
        // does not exist yet, nothing is read and the count is 0.
        std::ifstream in(processFolder() / bridge::DesktopHost::kAnalyticsFile);
        std::stringstream all;
        all << in.rdbuf();
        const std::string content = all.str();
        int n = 0;
        // The search moves on by one character, so overlapping matches count: "aa" is found twice
        // in "aaa". A longer event name that contains the text counts as well.
        for (std::size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) ++n;
        return n;
    }
};

TEST_F(HudTest, FrameLabelsAndPauseButtonStandWhereTheFrameSays) {
    launch();
    // With false the play starts without the help hint. The assertion has to end the test here,
    // because everything below reads from the new scene.
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Node* frame = hud(GameScene::kTagTimeFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLocalZOrder(), GameScene::kTagTimeFrame);
    // The frame is a direct child of the scene, so its box can be compared with the window without
    // converting coordinates.
    const engine::Rect f = frame->getBoundingBox();
    EXPECT_FLOAT_EQ(f.getMaxX(), win.width - 10);
    EXPECT_FLOAT_EQ(f.getMaxY(), win.height - 5);

    auto* stageLabel = dynamic_cast<engine::Label*>(hud(GameScene::kTagStageLabel));
    ASSERT_NE(stageLabel, nullptr);
    EXPECT_EQ(stageLabel->getString(), "STAGE01");
    EXPECT_FLOAT_EQ(stageLabel->getPositionX(), f.getMidX());
    EXPECT_FLOAT_EQ(stageLabel->getPositionY(), f.getMaxY() - 2);
    EXPECT_LE(stageLabel->getBoundingBox().getMaxY(), win.height) << "the stage number fits below the screen's top";

    engine::Label* time = scene()->getScoreLabel();
    ASSERT_NE(time, nullptr);
    // The starting text has a dot, while updateScore writes a colon. This also shows that no time
    // has been written yet.
    EXPECT_EQ(time->getString(), "00.00");
    // Anchored at the middle of its right edge, the label grows to the left: a longer time such as
    // 105:50 still ends 20 from the window's edge.
    EXPECT_EQ(time->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
    EXPECT_FLOAT_EQ(time->getPositionX(), win.width - 20);
    EXPECT_FLOAT_EQ(time->getPositionY(), f.getMidY() + 2);
    EXPECT_FLOAT_EQ(time->getScale(), 0.8f);

    engine::Menu* pause = scene()->getPauseMenu();
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(pause->getPositionX(), 30);
    EXPECT_FLOAT_EQ(pause->getPositionY(), f.getMidY());
}

TEST_F(HudTest, ItemIndicatorsShareTheSpaceBetweenPauseButtonAndFrameEvenly) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    const engine::Rect f = hud(GameScene::kTagTimeFrame)->getBoundingBox();
    engine::Menu* pause = scene()->getPauseMenu();
    // The names follow the neighbours, not the space between them: right is the pause button's
    // right edge plus 5, where the space begins, and left is the frame's left edge less 5, where
    // it ends. So left is the larger number.
    const float right = pause->getPositionX() + pause->getChildren().front()->getContentSize().width / 2 + 5;
    const float left = f.getMinX() - 5;

    engine::Menu* items = scene()->getItemMenu();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->getChildrenCount(), 3u);
    EXPECT_FLOAT_EQ(items->getPositionX(), (left + right) / 2);
    EXPECT_FLOAT_EQ(items->getPositionY(), f.getMidY());
    const float width = items->getChildByTag(0)->getContentSize().width;
    const float gap = scene()->getItemGap();
    // Three items leave four gaps. In a space of 200 with items 40 wide, each gap is (200 - 120) /
    // 4 = 20.
    EXPECT_FLOAT_EQ(gap, ((left - right) - 3 * width) / 4);

    // Four equal gaps: pause button, Slow, Defender, Small, time frame.
    float edge = right;
    for (int type = 0; type < 3; ++type) {
        const engine::Rect box = items->getChildByTag(type)->getBoundingBox();
        // The item's box is in the menu's coordinates, so the menu's own position is added before
        // comparing with edge, which is in the scene's.
        EXPECT_NEAR(box.getMinX() + items->getPositionX() - edge, gap, 1e-3) << "before item " << type;
        edge = box.getMaxX() + items->getPositionX();
    }
    EXPECT_NEAR(left - edge, gap, 1e-3) << "after the last item";
}

TEST_F(HudTest, TheSlowIndicatorTurnsSlowlyForFourSecondsThenFastForOne) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    engine::Speed* speed = scene()->getSlowIconSpeed();
    ASSERT_NE(speed, nullptr);
    engine::Node* picture = scene()->getItemMenu()->getChildByTag(0)->getChildByTag(GameScene::kTagItemFront);
    ASSERT_NE(picture, nullptr);

    // Counted from the scene's first frame: 4 s slow, 1 s fast, 4 s slow again.
    std::vector<float> speeds;
    std::vector<float> turns;
    // 570 frames are 9.5 seconds, enough for the latest sample read below, 9.3 s at index 558.
    // Each sample is taken before its frame runs, so index 0 is the state before the first step.
    for (int frame = 0; frame < 9 * 60 + 30; ++frame) {
        speeds.push_back(speed->getSpeed());
        turns.push_back(picture->getRotation());
        frames(1);
    }
    // Rounds instead of cutting off, since a product just under a whole number would otherwise
    // pick the frame before.
    const auto index = [](float seconds) { return static_cast<std::size_t>(std::lround(seconds * 60)); };
    const auto at = [&](float seconds) { return speeds[index(seconds)]; };
    // The moments checked lie at least 0.2 s away from each change of speed, so a change that
    // falls a few frames early or late does not matter. 9.3 s is 4.3 s into the second five-second
    // round.
    EXPECT_FLOAT_EQ(at(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(at(3.8f), 1.0f);
    EXPECT_FLOAT_EQ(at(4.3f), 3.0f);
    EXPECT_FLOAT_EQ(at(4.8f), 3.0f);
    EXPECT_FLOAT_EQ(at(5.3f), 1.0f);
    EXPECT_FLOAT_EQ(at(8.8f), 1.0f);
    EXPECT_FLOAT_EQ(at(9.3f), 3.0f);

    // Half a second turns the picture 15 degrees slowly, 45 fast.
    const auto turnedBetween = [&](float from, float to) {
        // Adding 720 keeps the difference positive when the angle has wrapped: from 350 to 5 gives
        // 375, and the remainder is 15.
        return std::fmod(turns[index(to)] - turns[index(from)] + 720.0f, 360.0f);
    };
    EXPECT_NEAR(turnedBetween(1.0f, 1.5f), 15.0f, 1.0f);
    // Both moments lie inside the fast second. At three times the speed, 30 degrees a second
    // become 90, so half a second gives 45.
    EXPECT_NEAR(turnedBetween(4.2f, 4.7f), 45.0f, 1.0f);
}

TEST_F(HudTest, TheHintStandsInTheMiddleWithItsBlinkingPromptOnTop) {
    launch();
    GameScene* play = startPlay(kCorridor, true);
    ASSERT_NE(play, nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* shade = play->getChildByTag(GameScene::kTagHelpShade);
    engine::Node* hint = play->getChildByTag(GameScene::kTagHelpHint);
    engine::Node* prompt = play->getChildByTag(GameScene::kTagTapToStart);
    ASSERT_NE(shade, nullptr);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(shade->getContentSize(), win);
    EXPECT_EQ(shade->getOpacity(), 128);
    EXPECT_EQ(shade->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(hint->getPosition(), engine::Vec2(win.width / 2, win.height / 2));
    EXPECT_FLOAT_EQ(hint->getScale(), 1.0f) << "a 2:3 phone is not wide";
    EXPECT_EQ(prompt->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(prompt->getPositionX(), win.width / 2);
    // The prompt is anchored at its bottom centre, so this puts it directly on the hint's top
    // edge.
    EXPECT_FLOAT_EQ(prompt->getPositionY(), hint->getBoundingBox().getMaxY());
    EXPECT_GT(hint->getLocalZOrder(), shade->getLocalZOrder());

    // Shown 1.5 s, gone by 2 s, back from 3 s on: a 3-second blink.
    std::vector<int> opacity;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        opacity.push_back(prompt->getOpacity());
        frames(1);
    }
    // At 60 frames a second the samples stand for 1 s, 1.67 s, 2.5 s, 2.83 s, 3.17 s and 3.58 s.
    // Those at 100 and 190 fall within a fade, so only a bound is checked there.
    EXPECT_EQ(opacity[60], 255);
    EXPECT_LT(opacity[100], 255);
    EXPECT_EQ(opacity[150], 0);
    EXPECT_EQ(opacity[170], 0);
    EXPECT_GT(opacity[190], 0);
    EXPECT_EQ(opacity[215], 255);
}

TEST_F(HudTest, TheJoystickStandsCentredJustAboveTheAdvertisingBand) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    JoyStickLayer* joystick = scene()->getJoyStickLayer();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->getLocalZOrder(), GameScene::kTagJoyStick);
    const engine::Director* director = engine::Director::getInstance();
    EXPECT_FLOAT_EQ(joystick->getPositionX(), director->getVisibleOrigin().x + director->getVisibleSize().width / 2);
    // The position is the joystick's centre: with a band of 50 and a joystick 100 high it is 50 +
    // 20 + 50 = 120, which leaves 20 free above the band.
    EXPECT_FLOAT_EQ(joystick->getPositionY(),
                    GameViewHelper::getAdHeight() + 20 + joystick->getJoyStickSize().height / 2);
    EXPECT_EQ(joystick->getDelegate(), layer());
}

TEST_F(HudTest, ThePauseScreensAppListOpensThePageAndKeepsThePlayPaused) {
    launch();
    ASSERT_NE(startPlay(kCorridor, false), nullptr);
    // The item pop-up covers the pause button, so it has to be finished before the tap below can
    // open the pause screen.
    chooseItemsAndPlay();
    tap(scene()->getPauseMenu()->getChildren().front());
    ASSERT_NE(pauseScreen(), nullptr);
    auto* apps = dynamic_cast<engine::Menu*>(pauseScreen()->getChildByTag(PauseLayer::kTagAppsMenu));
    ASSERT_NE(apps, nullptr);
    // The file may already hold this event from earlier in the process, so the check compares
    // counts instead of expecting exactly one.
    const int before = analyticsMentions("P_TAMELO_APPS");
    // Empties both records, so that the checks below see only what the next tap does.
    log.clear();
    audio->clearCalls();

    tap(apps->getChildByTag(PauseLayer::kTagMoreApps));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    EXPECT_EQ(analyticsMentions("P_TAMELO_APPS"), before + 1);
    EXPECT_TRUE(logMentions("would open " + settings.appListAddress)) << "the maker's app list";
    EXPECT_NE(pauseScreen(), nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
}

}  // namespace
}  // namespace pelmora::scene_test
