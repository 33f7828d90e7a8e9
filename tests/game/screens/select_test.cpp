// The stage select driven by taps on its real buttons: locked and unlocked stages, both pages and
// the slide between them, the layout on each kind of platform and phone, the way into a play and
// back to the title; and the stage-unlocking rule behind it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/layer_color.h"
#include "engine/core/transition_cross_fade.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu_item_sprite.h"
#include "game/play/game_scene.h"
#include "game/save/private_user_default.h"
#include "game/screens/scene_flow.h"
#include "game/screens/select_stage_layer.h"
#include "game/screens/stage_manager.h"
#include "game/screens/title_layer.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

using screens_test::worldBox;
using screens_test::worldCentre;

// --- StageManager -----------------------------------------------------------------------------

class StageManagerTest : public screens_test::ScreenFixture {};

// The two getters differ on purpose: PrivateUserDefault hands back the raw number, which is 0
// before anything is stored, while StageManager never answers below 1, so stage 1 can be played
// from the start. The stored -4 puts the same floor to work on a value outside the range.
TEST_F(StageManagerTest, FreshInstallUnlocksStageOne) {
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 0);
    EXPECT_EQ(StageManager::getUnlockedStage(), 1);
    PrivateUserDefault::setUnlockedStage(-4);
    EXPECT_EQ(StageManager::getUnlockedStage(), 1);
}

// One row of the unlocking rule. Both stored numbers are the raw ones of PrivateUserDefault,
// without the floor StageManager applies, so 0 is a valid starting value; answer is what
// unlockNextStage returns.
struct UnlockCase {
    int stored;  // before
    int cleared;
    bool answer;
    int storedAfter;
};

// Only WithParamInterface is added here, because StageManagerTest already brings the testing::Test
// base that TEST_F needs; TestWithParam would bring a second one and make the base ambiguous.
class StageUnlock : public StageManagerTest, public ::testing::WithParamInterface<UnlockCase> {};

// Taken together the rows pin this rule: if the cleared stage is at least the unlocked one and
// below 50, the store becomes cleared + 1 and the answer is true; otherwise the store keeps its
// value and the answer is false. With 3 stored, clearing 7 stores 8, but clearing 2 leaves 3. With
// 49 stored, clearing 50 leaves 49, as there is no next stage to write.
TEST_P(StageUnlock, ClearingUnlocksTheNextStageOnlyOnce) {
    const UnlockCase& c = GetParam();
    PrivateUserDefault::setUnlockedStage(c.stored);
    EXPECT_EQ(StageManager::unlockNextStage(c.cleared), c.answer);
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, StageUnlock,
                         ::testing::Values(UnlockCase{0, 1, true, 2},     // first clear of stage 1
                                           UnlockCase{2, 1, false, 2},    // stage 1 again
                                           UnlockCase{3, 7, true, 8},     // a later stage counts too
                                           UnlockCase{3, 2, false, 3},    // below the unlocked one
                                           UnlockCase{3, 3, true, 4},     // the unlocked stage itself
                                           UnlockCase{50, 50, false, 50}, // the final stage
                                           UnlockCase{49, 50, false, 49}, // never 51
                                           UnlockCase{49, 49, true, 50}));

TEST_F(StageManagerTest, FinalStageIsFifty) {
    EXPECT_TRUE(StageManager::isFinalStage(50));
    EXPECT_FALSE(StageManager::isFinalStage(49));
    EXPECT_FALSE(StageManager::isFinalStage(1));
}

// --- SelectStageLayer -------------------------------------------------------------------------

// Stands in for the play scene: remembers what it was asked to build.
struct PlayRequests {
    // One entry for each call of the factory, in order. Comparing the whole vector therefore also
    // proves that a tap built exactly one play.
    std::vector<std::pair<GameMode, int>> made;
    // Both flags start as true while the tests reading them expect false, so a factory that was
    // never called cannot pass for one that ran after the help flag and the music had been dealt
    // with.
    bool helpFlagWhenBuilt = true;
    bool musicPlayingWhenBuilt = true;
};

class SelectTest : public screens_test::ScreenFixture {
protected:
    // The base fixture is set up first, then the platform is pinned, since it is static state
    // shared by the tests. The factory records the state of the help flag and the music at the
    // moment SceneFlow asks for the play, which is how the tests check the order of the steps. The
    // lambda holds this, so it must not outlive the fixture.
    void SetUp() override {
        ScreenFixture::SetUp();
        SelectStageLayer::setTargetPlatform(SelectStageLayer::Platform::Android);
        SceneFlow::setPlaySceneFactory([this](GameMode mode, int stage) -> engine::Scene* {
            requests.made.emplace_back(mode, stage);
            // The fallback is true, so reading false means that false was really stored before the
            // play was built; a missing key would read as true.
            requests.helpFlagWhenBuilt = PrivateUserDefault::getValue(SceneFlow::kDidShowHelpKey, true);
            requests.musicPlayingWhenBuilt = audio->isBackgroundMusicPlaying();
            // A scene without children is enough for the cross-fade, and the round trip test at
            // the end recognises the play by that emptiness.
            return engine::Scene::create();
        });
    }
    // Undoes the static settings before the base goes down. The factory must be dropped because
    // its lambda points into this fixture, and the platform must return to Android because
    // SelectPlatform below reads it without any fixture of its own.
    void TearDown() override {
        SceneFlow::setPlaySceneFactory(nullptr);
        SelectStageLayer::setTargetPlatform(SelectStageLayer::Platform::Android);
        ScreenFixture::TearDown();
    }

    // The stage select as reached from the title: the title music playing, the help flag set.
    SelectStageLayer* showSelect() {
        // The flag is set and the music started so that a later false or a silence can only come
        // from what the test did on this screen.
        PrivateUserDefault::setValue(SceneFlow::kDidShowHelpKey, true);
        SoundManager::getInstance()->playBackgroundMusic("BGM_Title.mp3", true);
        engine::Scene* scene = SelectStageLayer::scene();
        // scene() wraps the layer in a plain scene, so the layer is taken as its first child.
        // select is a bare pointer that owns nothing: it is good while that scene lives, and has
        // to be fetched again after a change to another stage select.
        select = dynamic_cast<SelectStageLayer*>(scene->getChildren().at(0));
        runScene(scene);
        return select;
    }
    // Finds a button by two tags: the row on the strip, then the stage number itself inside the
    // row. For stage 27 the index is 26 and 26 / 5 = 5, so the row is kTagFirstRow + 5, the top
    // row of the second page. Gives null when the strip, the row or the button is missing;
    // showSelect() must have run before.
    engine::MenuItemSprite* stageButton(int stage) const {
        engine::Node* strip = select->getChildByTag(SelectStageLayer::kTagStrip);
        const int index = stage - 1;
        const int tag = SelectStageLayer::kTagFirstRow + index / 5;  // 5 × page + row
        engine::Node* row = strip ? strip->getChildByTag(tag) : nullptr;
        return row ? dynamic_cast<engine::MenuItemSprite*>(row->getChildByTag(stage)) : nullptr;
    }
    // The tests read visibility from this menu and not from the arrow inside it, because it is the
    // menu that is hidden at the first or last page.
    engine::Node* arrowMenu(bool right) const {
        return select->getChildByTag(right ? SelectStageLayer::kTagRightMenu : SelectStageLayer::kTagLeftMenu);
    }
    engine::Node* arrow(bool right) const {
        engine::Node* menu = arrowMenu(right);
        return menu ? menu->getChildByTag(right ? SelectStageLayer::kTagRightArrow : SelectStageLayer::kTagLeftArrow)
                    : nullptr;
    }
    // Compares the button's normal image with the cached frame of that name. Locked buttons are
    // checked the same way, so their lock picture has to be the normal image too, not only a
    // disabled one.
    bool showsFrame(engine::MenuItemSprite* button, const std::string& frame) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        return sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // 0 when the first page is showing and -320 when the second is, in a window 320 points wide;
    // values in between mean that the strip is sliding.
    float stripX() const { return select->getChildByTag(SelectStageLayer::kTagStrip)->getPositionX(); }

    SelectStageLayer* select = nullptr;
    PlayRequests requests;
};

TEST_F(SelectTest, FreshInstallOffersStageOneAndLocksTheRest) {
    showSelect();
    EXPECT_EQ(select->getUnlockStage(), 1);
    ASSERT_NE(stageButton(1), nullptr);
    EXPECT_TRUE(stageButton(1)->isEnabled());
    EXPECT_TRUE(showsFrame(stageButton(1), "main_select_stage_1.png"));
    // The loop runs over both pages without a slide, because the rows of every page are on the
    // strip from the beginning.
    for (int stage = 2; stage <= 50; ++stage) {
        ASSERT_NE(stageButton(stage), nullptr) << stage;
        EXPECT_FALSE(stageButton(stage)->isEnabled()) << stage;
        EXPECT_TRUE(showsFrame(stageButton(stage), "main_select_stage_lock.png")) << stage;
    }
    EXPECT_EQ(callsNamed("onSceneEnter"), std::vector<std::string>{"onSceneEnter:5"});
}

TEST_F(SelectTest, LockedStageDoesNotReact) {
    // A stored 3 makes stage 3 the last open one, so 4 is the first locked button and the tightest
    // case.
    PrivateUserDefault::setUnlockedStage(3);
    showSelect();
    EXPECT_TRUE(stageButton(3)->isEnabled());
    EXPECT_TRUE(showsFrame(stageButton(3), "main_select_stage_3.png"));
    tap(stageButton(4));
    tap(stageButton(5));
    frames(2);
    EXPECT_TRUE(requests.made.empty());
    EXPECT_TRUE(effectsPlayed().empty()) << "not even the button sound";
    // An accepted tap has its cross-fade running after one frame, as the next test shows, so
    // finding the same layer after two frames means no change was started.
    EXPECT_EQ(running()->getChildren().at(0), select);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(stageButton(4)->getScaleX(), SelectStageLayer::getPlatformFactors(
                                                     SelectStageLayer::Platform::Android, 480).stageButtonScale);
}

TEST_F(SelectTest, UnlockedStageStartsANormalPlayUnderACrossFade) {
    PrivateUserDefault::setUnlockedStage(3);
    showSelect();
    tap(stageButton(2));
    // The request is checked before any frame has run: the play is built within the tap itself,
    // and only the switch to the transition waits for the next frame.
    EXPECT_EQ(requests.made, (std::vector<std::pair<GameMode, int>>{{GameMode::Normal, 2}}));
    EXPECT_FALSE(requests.helpFlagWhenBuilt) << "the hint shows again";
    EXPECT_FALSE(requests.musicPlayingWhenBuilt) << "the title music stops first";
    EXPECT_FALSE(PrivateUserDefault::getValue(SceneFlow::kDidShowHelpKey, true));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    frames(1);
    auto* fade = dynamic_cast<engine::TransitionCrossFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.8f);
    // The incoming scene is noted while the fade still runs, since the transition gives way to it
    // after 0.8 s and can no longer be asked.
    engine::Scene* play = fade->getInScene();
    wait(0.8f);
    EXPECT_EQ(running(), play);
}

TEST_F(SelectTest, APlayThatCannotBeBuiltLeavesTheScreenAsItIs) {
    // Replaces the recording factory from SetUp(). With null coming back there is no scene to fade
    // to, so the stage select must stay the running one instead of being swapped for nothing.
    SceneFlow::setPlaySceneFactory([](GameMode, int) -> engine::Scene* { return nullptr; });
    showSelect();
    tap(stageButton(1));
    frames(2);
    EXPECT_EQ(running()->getChildren().at(0), select);
}

TEST_F(SelectTest, StageButtonStartsTheRealPlayScene) {
    // Clearing the factory makes SceneFlow build the real GameScene. It is cast straight from the
    // incoming scene, so unlike the stage select it is not wrapped in a scene of its own.
    SceneFlow::setPlaySceneFactory(nullptr);
    showSelect();
    tap(stageButton(1));
    frames(1);
    auto* fade = dynamic_cast<engine::TransitionCrossFade*>(running());
    ASSERT_NE(fade, nullptr);
    auto* play = dynamic_cast<GameScene*>(fade->getInScene());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getStage(), 1);
    EXPECT_EQ(play->getGameMode(), GameMode::Normal);
    wait(0.8f);
    EXPECT_EQ(running(), play);
}

TEST_F(SelectTest, BackToTitleCrossFadesToANewTitleWithItsMusicRunningOn) {
    showSelect();
    engine::Node* back = select->getChildByTag(SelectStageLayer::kTagTitleMenu)->getChildByTag(
        SelectStageLayer::kTagTitleButton);
    tap(back);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    frames(1);
    auto* fade = dynamic_cast<engine::TransitionCrossFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.8f);
    // The title is itself a scene, so the cast is made on the incoming scene directly and not on
    // its first child.
    EXPECT_NE(dynamic_cast<TitleLayer*>(fade->getInScene()), nullptr);
    wait(0.8f);
    EXPECT_NE(dynamic_cast<TitleLayer*>(running()), nullptr);
    EXPECT_EQ(callsNamed("onSceneEnter").back(), "onSceneEnter:1");
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Title.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

// Checks the strip's arithmetic for each row and button. For page 1 and row 2, counted from 0, the
// tag is 14 + 5 + 2 = 21, the x position is 160 + 320 = 480, and the buttons carry 36 to 40. The
// strip is a colour layer with opacity 0, so it holds the rows without painting over the
// background.
TEST_F(SelectTest, TwoPagesOfTwentyFiveSideBySide) {
    showSelect();
    const float W = 320;
    EXPECT_EQ(select->getPageCount(), 2);
    auto* strip = dynamic_cast<engine::LayerColor*>(select->getChildByTag(SelectStageLayer::kTagStrip));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getContentSize(), engine::Size(2 * W, 480));
    EXPECT_EQ(strip->getDisplayedOpacity(), 0);
    EXPECT_EQ(strip->getChildrenCount(), 10u);
    for (int page = 0; page < 2; ++page) {
        for (int row = 0; row < 5; ++row) {
            engine::Node* menu = strip->getChildByTag(14 + 5 * page + row);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->getLocalZOrder(), 14);
            EXPECT_FLOAT_EQ(menu->getPositionX(), W / 2 + page * W);
            ASSERT_EQ(menu->getChildrenCount(), 5u);
            for (int i = 0; i < 5; ++i) EXPECT_EQ(menu->getChildren()[i]->getTag(), 25 * page + 5 * row + i + 1);
        }
    }
    // Only the first page is on the screen.
    EXPECT_LT(worldBox(stageButton(25)).getMaxX(), W);
    // Stage 25 stands in the right-hand column of the first page and 26 in the left-hand column of
    // the second, so these two are the closest to the window's edge at x = 320.
    EXPECT_GT(worldBox(stageButton(26)).getMinX(), W);
    EXPECT_FALSE(arrowMenu(false)->isVisible());
    EXPECT_TRUE(arrowMenu(true)->isVisible());
}

TEST_F(SelectTest, ArrowsSlideBetweenPagesAndIgnoreTapsDuringTheSlide) {
    // Stage 30 is on the second page, which leaves 26 unlocked for the tap at the end of the test.
    PrivateUserDefault::setUnlockedStage(30);
    showSelect();
    tap(arrow(true));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    frames(3);
    EXPECT_LT(stripX(), 0.0f);
    EXPECT_GT(stripX(), -320.0f) << "still sliding";
    // Neither arrow reacts while the strip slides.
    tap(arrow(true));
    finger.tap(worldCentre(arrow(false)));
    // The count is still 1 after three taps, so the two made during the slide did not reach their
    // handlers. Had the second right tap been queued, the strip would not come to rest at exactly
    // -320 below.
    EXPECT_EQ(effectsPlayed().size(), 1u);
    wait(0.3f);
    EXPECT_FLOAT_EQ(stripX(), -320.0f) << "one page, not two";
    EXPECT_EQ(select->getCurrentPage(), 1);
    EXPECT_TRUE(arrowMenu(false)->isVisible());
    EXPECT_FALSE(arrowMenu(true)->isVisible());

    // Page 2 is on the screen now: its stages react where they are drawn.
    const engine::Rect b26 = worldBox(stageButton(26));
    // worldBox includes the strip's offset. The button that lay beyond x = 320 before the slide
    // must now lie wholly between 0 and 320, and the tap is aimed at this new place.
    EXPECT_GT(b26.getMinX(), 0.0f);
    EXPECT_LT(b26.getMaxX(), 320.0f);
    tap(stageButton(26));
    EXPECT_EQ(requests.made, (std::vector<std::pair<GameMode, int>>{{GameMode::Normal, 26}}));
}

TEST_F(SelectTest, LeftArrowComesBackToTheFirstPage) {
    showSelect();
    tap(arrow(true));
    wait(0.3f);
    tap(arrow(false));
    frames(2);
    tap(arrow(false));  // ignored: mid-slide
    wait(0.3f);
    EXPECT_FLOAT_EQ(stripX(), 0.0f);
    EXPECT_EQ(select->getCurrentPage(), 0);
    EXPECT_FALSE(arrowMenu(false)->isVisible());
    EXPECT_TRUE(arrowMenu(true)->isVisible());
    // Three taps were made on the arrows but only two sounds are heard, since the one in the
    // middle of the slide back is dropped.
    EXPECT_EQ(effectsPlayed().size(), 2u);
}

TEST_F(SelectTest, ShortLastPageHoldsOneTopRow) {
    showSelect();
    // The second argument is the number of stages. 27 make one full page of five rows and a second
    // page with a single row of two, so the strip must drop from ten children to six, which also
    // proves that the earlier rows were removed.
    select->showStage(1, 27);
    EXPECT_EQ(select->getPageCount(), 2);
    engine::Node* strip = select->getChildByTag(SelectStageLayer::kTagStrip);
    EXPECT_EQ(strip->getChildrenCount(), 6u);
    engine::Node* last = strip->getChildByTag(14 + 5);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->getChildrenCount(), 2u);
    EXPECT_EQ(last->getChildren()[0]->getTag(), 26);
    EXPECT_EQ(last->getChildren()[1]->getTag(), 27);
    EXPECT_FLOAT_EQ(last->getPositionY(), strip->getChildByTag(14)->getPositionY()) << "at the top row's height";
    // The two buttons stand centred, 7 points apart.
    const engine::Rect a = worldBox(last->getChildren()[0]);
    const engine::Rect b = worldBox(last->getChildren()[1]);
    EXPECT_NEAR(b.getMinX() - a.getMaxX(), 7.0f, 0.01f);
    // The strip still stands at 0, so the second page spans x = 320 to 640 and its middle is 480.
    EXPECT_NEAR((a.getMinX() + b.getMaxX()) / 2, 320 + 160, 0.01f);
}

// --- Platform factors and layout ------------------------------------------------------------

struct FactorCase {
    SelectStageLayer::Platform platform;
    // Window height in points, not the frame's height in pixels.
    float H;
    SelectStageLayer::PlatformFactors expected;
};

// Needs no screen fixture, because getPlatformFactors gets the platform and the height as
// arguments.
class SelectFactors : public ::testing::TestWithParam<FactorCase> {};

TEST_P(SelectFactors, FollowThePlatformAndTheWindowHeight) {
    const FactorCase& c = GetParam();
    const auto f = SelectStageLayer::getPlatformFactors(c.platform, c.H);
    EXPECT_FLOAT_EQ(f.arrowScale, c.expected.arrowScale);
    EXPECT_FLOAT_EQ(f.stageButtonScale, c.expected.stageButtonScale);
    EXPECT_FLOAT_EQ(f.headingScale, c.expected.headingScale);
    EXPECT_FLOAT_EQ(f.arrowHeightFactor, c.expected.arrowHeightFactor);
}

using P = SelectStageLayer::Platform;
// On Android the second factor grows with the height as H * 0.98 / 568 below 568, about 0.828 at
// 480, and is 1 from 568 on. The formula would give 0.98 at 568, so there is a step there, and the
// rows for 567 and 568 pin which side each height belongs to. The two iPhone heights have fixed
// values of their own.
INSTANTIATE_TEST_SUITE_P(Table, SelectFactors,
                         ::testing::Values(FactorCase{P::Android, 480, {1.2f, 480 * 0.98f / 568, 1.0f, 0.92f}},
                                           FactorCase{P::Android, 567, {1.2f, 567 * 0.98f / 568, 1.0f, 0.92f}},
                                           FactorCase{P::Android, 568, {1.2f, 1.0f, 1.0f, 0.92f}},
                                           FactorCase{P::Android, 569, {1.2f, 1.0f, 1.0f, 0.92f}},
                                           FactorCase{P::IPhone, 480, {1.2f, 0.875f, 1.0f, 0.92f}},
                                           FactorCase{P::IPhone, 568, {1.2f, 0.965f, 1.0f, 0.92f}},
                                           FactorCase{P::IPad, 427, {0.96f, 0.8f, 0.8f, 0.96f}}));

// Runs without a fixture, so it sees the initial platform or the one that SelectTest::TearDown()
// put back; both have to be Android.
TEST(SelectPlatform, TheDesktopCountsAsTheFirstKind) {
    EXPECT_EQ(SelectStageLayer::getTargetPlatform(), SelectStageLayer::Platform::Android);
}

struct ScreenCase {
    const char* name;
    float frameW, frameH;
    SelectStageLayer::Platform platform;
};

// GoogleTest finds this through the namespace of ScreenCase and prints the name in its messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class SelectLayout : public SelectTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    engine::Size frameSize() const override { return engine::Size(GetParam().frameW, GetParam().frameH); }
    // The case's platform has to be set after SelectTest::SetUp(), which resets it to Android, and
    // before showSelect() builds the layout from it.
    void SetUp() override {
        SelectTest::SetUp();
        SelectStageLayer::setTargetPlatform(GetParam().platform);
    }
};

TEST_P(SelectLayout, RowsSitBetweenHeadingAndTitleButtonWithoutOverlap) {
    showSelect();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect window(0, 0, win.width, win.height);
    auto inside = [&window](const engine::Rect& r) {
        return r.getMinX() >= window.getMinX() && r.getMaxX() <= window.getMaxX() && r.getMinY() >= window.getMinY() &&
               r.getMaxY() <= window.getMaxY();
    };
    const engine::Rect heading = worldBox(select->getChildByTag(SelectStageLayer::kTagHeading));
    const engine::Rect back = worldBox(
        select->getChildByTag(SelectStageLayer::kTagTitleMenu)->getChildByTag(SelectStageLayer::kTagTitleButton));
    EXPECT_TRUE(inside(heading));
    EXPECT_TRUE(inside(back));
    EXPECT_TRUE(inside(worldBox(arrow(true))));
    EXPECT_FALSE(worldBox(arrow(true)).intersectsRect(heading));
    // The left arrow's menu is hidden on the first page, but its box is laid out all the same, so
    // both sides can be measured without a slide.
    EXPECT_NEAR(worldBox(arrow(true)).getMidY(), worldBox(arrow(false)).getMidY(), 0.01f);
    // 20 points between each arrow and the heading.
    EXPECT_NEAR(heading.getMinX() - worldBox(arrow(false)).getMaxX(), 20.0f, 0.01f);
    EXPECT_NEAR(worldBox(arrow(true)).getMinX() - heading.getMaxX(), 20.0f, 0.01f);
    EXPECT_TRUE(inside(worldBox(arrow(false))));
    std::vector<engine::Rect> boxes;
    for (int stage = 1; stage <= 25; ++stage) {
        const engine::Rect box = worldBox(stageButton(stage));
        EXPECT_TRUE(inside(box)) << stage;
        EXPECT_LT(box.getMaxY(), heading.getMinY()) << stage;
        EXPECT_GT(box.getMinY(), back.getMaxY()) << stage;
        // Each box is compared with those gathered before it, which covers every pair of the 25
        // once. The y axis points up, so a row below the heading has its top under the heading's
        // lower edge.
        for (const engine::Rect& other : boxes) EXPECT_FALSE(box.intersectsRect(other)) << stage;
        boxes.push_back(box);
    }
    // Rows run top to bottom, stages left to right.
    EXPECT_GT(worldBox(stageButton(1)).getMinY(), worldBox(stageButton(6)).getMaxY());
    EXPECT_LT(worldBox(stageButton(1)).getMaxX(), worldBox(stageButton(2)).getMinX());
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectLayout,
                         ::testing::Values(ScreenCase{"Android640x960", 640, 960, P::Android},
                                           ScreenCase{"Android1080x1920", 1080, 1920, P::Android},
                                           ScreenCase{"AndroidWide1536x2048", 1536, 2048, P::Android},
                                           ScreenCase{"IPhone640x960", 640, 960, P::IPhone},
                                           ScreenCase{"IPhone640x1136", 640, 1136, P::IPhone},
                                           ScreenCase{"IPad1536x2048", 1536, 2048, P::IPad}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

// The rows of the scene flow these screens own, one after the other as a player goes: title →
// stage select → title → stage select → play, each change a 0.8 s cross-fade, driven by taps.
TEST_F(SelectTest, TitleSelectTitleSelectPlayRoundTrip) {
    PrivateUserDefault::setUnlockedStage(2);
    runScene(TitleLayer::scene());
    // Lets one frame pass so that the transition is running, checks it, waits it out and hands the
    // scene that remains to isTarget. ASSERT_NE leaves only this lambda, not the test, so after a
    // failure here the later steps still run.
    auto expectFadeInto = [this](auto isTarget) {
        frames(1);
        auto* fade = dynamic_cast<engine::TransitionCrossFade*>(running());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), SceneFlow::kCrossFadeSeconds);
        wait(SceneFlow::kCrossFadeSeconds);
        EXPECT_TRUE(isTarget(running()));
    };
    auto isTitle = [](engine::Scene* s) { return dynamic_cast<TitleLayer*>(s) != nullptr; };
    // Besides answering, this stores the new layer in select. Every visit builds another stage
    // select, and backButton and stageButton would otherwise work on the one already left.
    auto isSelect = [this](engine::Scene* s) {
        select = s->getChildren().empty() ? nullptr : dynamic_cast<SelectStageLayer*>(s->getChildren()[0]);
        return select != nullptr;
    };
    auto titleStart = [this] {
        auto* title = dynamic_cast<TitleLayer*>(running());
        return title->getChildByTag(TitleLayer::kTagMainMenu)->getChildByTag(TitleLayer::kTagStart);
    };
    auto backButton = [this] {
        return select->getChildByTag(SelectStageLayer::kTagTitleMenu)->getChildByTag(SelectStageLayer::kTagTitleButton);
    };

    tap(titleStart());
    expectFadeInto(isSelect);
    tap(backButton());
    expectFadeInto(isTitle);
    tap(titleStart());
    expectFadeInto(isSelect);
    tap(stageButton(2));
    // The play here is the empty scene from the fixture's factory: it is no title, and it has no
    // children, whereas the stage select's scene holds its layer.
    expectFadeInto([](engine::Scene* s) { return dynamic_cast<TitleLayer*>(s) == nullptr && s->getChildren().empty(); });
    EXPECT_EQ(requests.made, (std::vector<std::pair<GameMode, int>>{{GameMode::Normal, 2}}));
    EXPECT_EQ(callsNamed("onSceneEnter"), (std::vector<std::string>{"onSceneEnter:1", "onSceneEnter:5", "onSceneEnter:1",
                                                                     "onSceneEnter:5"}));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "the play starts its own music";
}

}  // namespace
}  // namespace pelmora
