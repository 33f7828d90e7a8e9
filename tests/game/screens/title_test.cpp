// The title screen driven by taps on its real buttons: layout on narrow and wide phones, what
// entering shows and reports, the "new" badge, every button's sounds, events and host calls, the
// sound toggle, the help overlay and the way into the stage select.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/transition_cross_fade.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu_item_toggle.h"
#include "game/app/common_function.h"
#include "game/save/private_user_default.h"
#include "game/screens/help_layer.h"
#include "game/screens/select_stage_layer.h"
#include "game/screens/title_layer.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

using screens_test::worldBox;

// Holds the title in a RefPtr, so tests may still look up and tap its items while a cross-fade
// runs or after another scene has replaced it. Items are found through their menu's tag and then
// their own, which mirrors how the title nests them.
class TitleTest : public screens_test::ScreenFixture {
protected:
    // Builds and shows a title screen (the first scene, so its entering transition is over at once).
    TitleLayer* showTitle() {
        title = TitleLayer::create();
        runScene(title.get());
        return title.get();
    }
    // Gives null when either the menu or the item is missing, so a test that needs a clear message
    // should check the result before using it.
    engine::Node* item(int menuTag, int itemTag) const {
        engine::Node* menu = title->getChildByTag(menuTag);
        return menu ? menu->getChildByTag(itemTag) : nullptr;
    }
    engine::MenuItemToggle* soundToggle() const {
        return dynamic_cast<engine::MenuItemToggle*>(item(TitleLayer::kTagIconMenu, TitleLayer::kTagSound));
    }

    engine::RefPtr<TitleLayer> title;
};

TEST_F(TitleTest, BuildsEveryTaggedChild) {
    showTitle();
    // These direct children use one number both as tag and as z-order, so changing a tag alone
    // also breaks the drawing order checked here.
    for (int tag : {1, 2, 3, 6, 7, 8, 11, 26}) {
        ASSERT_NE(title->getChildByTag(tag), nullptr) << tag;
        EXPECT_EQ(title->getChildByTag(tag)->getLocalZOrder(), tag);
    }
    // The first entry spells out the pair type, and the list takes its element type from it; the
    // plain braces after it rely on that. Each pair is a menu and an item inside it.
    for (auto [menu, itemTag] : {std::pair{7, 14}, {7, 15}, {8, 17}, {8, 18}, {11, 19}, {11, 20}, {11, 22}}) {
        EXPECT_NE(item(menu, itemTag), nullptr) << itemTag;
    }
    EXPECT_EQ(title->getBestLabel(), title->getChildByTag(26));
}

struct LayoutCase {
    const char* name;
    float frameW, frameH;
    // Follows from the frame when its width becomes 320 points, as a whole number: 960 * 320 / 640
    // = 480, 1920 * 320 / 1080 = 568.9, which gives 569, and 2048 * 320 / 1536 = 426.7, which
    // gives 427.
    float H;           // window height in points
    float buttonScale;  // the four main buttons
    float iconGap;      // from the top edge to the icon row's top
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TitleLayout : public TitleTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    engine::Size frameSize() const override { return engine::Size(GetParam().frameW, GetParam().frameH); }
};

TEST_P(TitleLayout, PlacesButtonsIconsAndLabel) {
    const LayoutCase& c = GetParam();
    showTitle();
    const float W = 320;
    // The positions below are fractions of this height, so the test stops here if it is off,
    // rather than reporting every position as wrong.
    ASSERT_FLOAT_EQ(engine::Director::getInstance()->getWinSize().height, c.H);
    EXPECT_EQ(title->getChildByTag(6)->getPosition(), engine::Vec2(0.5f * W, 0.55f * c.H));
    EXPECT_EQ(title->getChildByTag(7)->getPosition(), engine::Vec2(0.5f * W, 0.3f * c.H));
    EXPECT_EQ(title->getChildByTag(8)->getPosition(), engine::Vec2(0.5f * W, 0.17f * c.H));
    for (auto [menu, itemTag] : {std::pair{7, 14}, {7, 15}, {8, 17}, {8, 18}}) {
        EXPECT_FLOAT_EQ(item(menu, itemTag)->getScale(), c.buttonScale) << itemTag;
    }
    // 20 points between the start and ranking buttons.
    const engine::Rect start = worldBox(item(7, 14));
    const engine::Rect ranking = worldBox(item(7, 15));
    EXPECT_NEAR(ranking.getMinX() - start.getMaxX(), 20.0f, 0.01f);
    // The icon row starts 10 points from the left edge, 10 points between icons.
    const engine::Rect sound = worldBox(item(11, 19));
    const engine::Rect share = worldBox(item(11, 20));
    EXPECT_NEAR(sound.getMinX(), 10.0f, 0.01f);
    EXPECT_NEAR(share.getMinX() - sound.getMaxX(), 10.0f, 0.01f);
    // The y axis points up, so the gap at the top is the window height less the upper edge of the
    // icon.
    EXPECT_NEAR(c.H - sound.getMaxY(), c.iconGap, 0.01f);
    // The label is right-aligned 10 points from the right edge, 10 points above the row's centre.
    engine::Label* label = title->getBestLabel();
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
    EXPECT_EQ(label->getPosition(), engine::Vec2(W - 10, sound.getMidY() + 10));
    EXPECT_EQ(label->getColor(), engine::Color3B::BLACK);
    EXPECT_FLOAT_EQ(label->getFontSize(), 17.0f);
    // Nothing of the layout leaves the window, and the buttons keep clear of the logo and of each other.
    const engine::Rect window(0, 0, W, c.H);
    const engine::Rect logo = title->getChildByTag(6)->getBoundingBox();
    // Two opposite corners are enough to prove that an upright box lies inside the window.
    for (auto [menu, itemTag] : {std::pair{7, 14}, {7, 15}, {8, 17}, {8, 18}, {11, 19}, {11, 20}, {11, 22}}) {
        const engine::Rect box = worldBox(item(menu, itemTag));
        EXPECT_TRUE(window.containsPoint({box.getMinX(), box.getMinY()}) &&
                    window.containsPoint({box.getMaxX(), box.getMaxY()}))
            << itemTag;
        EXPECT_FALSE(box.intersectsRect(logo)) << itemTag;
    }
    EXPECT_FALSE(worldBox(item(7, 14)).intersectsRect(worldBox(item(8, 17))));
    // The label is anchored at its right end, so a longer text grows to the left, toward the
    // icons; this keeps it off the help icon.
    EXPECT_FALSE(worldBox(label).intersectsRect(worldBox(item(11, 22))));
}

INSTANTIATE_TEST_SUITE_P(Phones, TitleLayout,
                         ::testing::Values(LayoutCase{"Frame640x960", 640, 960, 480, 1.0f, 60},
                                           LayoutCase{"Frame1080x1920", 1080, 1920, 569, 1.0f, 60},
                                           LayoutCase{"WideFrame1536x2048", 1536, 2048, 427, 0.9f, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StageLabelCase {
    // The raw stored stage is the first one not yet cleared, so from 2 on the label shows one
    // less: 5 gives "stage 4" and 50 gives "stage 49". A stored 1 still shows "stage 1", and only
    // an empty store shows "stage 0".
    int stored;  // -1: nothing stored
    const char* shown;
};

class TitleStageLabel : public TitleTest, public ::testing::WithParamInterface<StageLabelCase> {};

TEST_P(TitleStageLabel, ShowsTheStageReachedOnEntering) {
    if (GetParam().stored >= 0) PrivateUserDefault::setUnlockedStage(GetParam().stored);
    TitleLayer* t = TitleLayer::create();
    // Keeps the title alive on its own reference, as it is read here before any scene change has
    // taken it over. The stage text is written on entering, so the label must still carry its
    // first text at this point.
    engine::RefPtr<TitleLayer> keep(t);
    EXPECT_EQ(t->getBestLabel()->getString(), "best 0pts") << "until the screen enters";
    runScene(t);
    EXPECT_EQ(t->getBestLabel()->getString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Stored, TitleStageLabel,
                         ::testing::Values(StageLabelCase{-1, "stage 0"}, StageLabelCase{1, "stage 1"},
                                           StageLabelCase{2, "stage 1"}, StageLabelCase{5, "stage 4"},
                                           StageLabelCase{50, "stage 49"}));

TEST_F(TitleTest, EnteringReportsTheScreenAndStartsTheTitleMusic) {
    showTitle();
    EXPECT_EQ(callsNamed("onSceneEnter"), std::vector<std::string>{"onSceneEnter:1"});
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Title.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(TitleTest, BackKeyDoesNothing) {
    showTitle();
    // Entering has already reported the screen, so the list is emptied first. The 60 frames after
    // the key's press and release give a delayed reaction time to show.
    hostCalls.clear();
    engine::Director::getInstance()->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, true);
    engine::Director::getInstance()->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
    frames(60);
    EXPECT_EQ(running(), title.get());
    EXPECT_TRUE(hostCalls.empty());
}

// --- The "new" badge ----------------------------------------------------------------------------

TEST_F(TitleTest, BadgeRuleCountsTenDaysToTheSecond) {
    const long long release = 1378652400;  // any release date
    // Now lies 100 days after the release, so the visits checked last are all later than the
    // release and only their age counts. Ten days are 10 * 86400 = 864000 seconds: at 863999 the
    // badge is not yet due, at 864000 it is.
    const long long now = release + 100 * 86400;
    EXPECT_TRUE(TitleLayer::isBadgeDue(release, 0, now)) << "never opened";
    EXPECT_TRUE(TitleLayer::isBadgeDue(release, release - 1, now)) << "opened before the release";
    EXPECT_FALSE(TitleLayer::isBadgeDue(release, now - 863999, now));
    EXPECT_TRUE(TitleLayer::isBadgeDue(release, now - 864000, now));
    EXPECT_FALSE(TitleLayer::isBadgeDue(release, now, now));
}

TEST_F(TitleTest, FirstLaunchShowsTheBadgeOnTheMakersAppsButton) {
    showTitle();
    engine::Node* badge = title->getChildByTag(TitleLayer::kTagNewBadge);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getLocalZOrder(), 23);
    // At the top edge of the button, a quarter of the badge's width in from its right end.
    const engine::Rect button = worldBox(item(8, 18));
    EXPECT_NEAR(badge->getPositionY(), button.getMaxY(), 0.01f);
    EXPECT_NEAR(badge->getPositionX(), button.getMaxX() - badge->getBoundingBox().size.width * 0.25f, 0.01f);
}

TEST_F(TitleTest, RecentVisitLeavesTheBadgeOutAndAnOldOneBringsItBack) {
    // The title reads the real clock, so the stored visits are set relative to it and kept away
    // from the limit: one an hour old, the other a minute past ten days.
    const long long now = static_cast<long long>(std::time(nullptr));
    PrivateUserDefault::setLastViewDateMoreApps(static_cast<int>(now - 3600));
    showTitle();
    EXPECT_EQ(title->getChildByTag(TitleLayer::kTagNewBadge), nullptr);

    PrivateUserDefault::setLastViewDateMoreApps(static_cast<int>(now - 864000 - 60));
    // The badge is decided for each title separately, so a second one is built after the stored
    // date has changed. The swap takes effect with the next frame.
    TitleLayer* again = TitleLayer::create();
    engine::RefPtr<TitleLayer> keep(again);
    engine::Director::getInstance()->replaceScene(again);
    frames(1);
    EXPECT_NE(again->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
}

TEST_F(TitleTest, MakersAppsRemovesTheBadgeAndStoresTheVisit) {
    showTitle();
    ASSERT_NE(title->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
    // Read before the tap, so the stored visit cannot be earlier; the upper bound of two seconds
    // allows for the clock moving on while the test runs.
    const long long before = static_cast<long long>(std::time(nullptr));
    tap(item(8, 18));
    EXPECT_EQ(title->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
    EXPECT_GE(PrivateUserDefault::getLastViewDateMoreApps(), before);
    EXPECT_LE(PrivateUserDefault::getLastViewDateMoreApps(), before + 2);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    EXPECT_EQ(callsNamed("launchWebView"), std::vector<std::string>{"launchWebView:tamelo_appinfo"});
    EXPECT_EQ(callsNamed("reportFlurry"), std::vector<std::string>{"reportFlurryWithEvent:T_TAMELO_APPS"});
    // The next visit within ten days shows no badge.
    TitleLayer* again = TitleLayer::create();
    engine::RefPtr<TitleLayer> keep(again);
    engine::Director::getInstance()->replaceScene(again);
    frames(1);
    EXPECT_EQ(again->getChildByTag(TitleLayer::kTagNewBadge), nullptr);
}

// --- Buttons ----------------------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    int menu, item;
    std::vector<std::string> effects;
    std::vector<std::string> calls;  // host calls other than scene reports, in order
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class TitleButton : public TitleTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(TitleButton, PlaysItsSoundAndCallsTheHostInOrder) {
    const ButtonCase& c = GetParam();
    showTitle();
    // Drops what entering the title reported, leaving only the calls caused by the tap.
    hostCalls.clear();
    tap(item(c.menu, c.item));
    EXPECT_EQ(effectsPlayed(), c.effects);
    std::vector<std::string> calls;
    for (const std::string& call : hostCalls) {
        // rfind with position 0 finds the text only at the very start, so this skips scene reports
        // and keeps all other calls in their order. The filter is needed because some buttons open
        // a screen that reports itself, such as the help.
        if (call.rfind("onSceneEnter", 0) != 0) calls.push_back(call);
    }
    EXPECT_EQ(calls, c.calls);
}

// Compared as one whole string behind the call's name, so the line breaks and the order of the
// parts count as well.
const std::string kShareText =
    "ペルモラ号♪ぶつからずにゴールまでうまく運べるかな？\n#タメロ #Tamelo #ペルモラ\nhttps://example.com/pelmora";

// The vectors are compared in order, and the order differs by button: ranking and the wall ad make
// their host call before the event is reported, while sharing reports first. Ranking is also the
// one with a different sound.
INSTANTIATE_TEST_SUITE_P(
    Buttons, TitleButton,
    ::testing::Values(
        ButtonCase{"Start", 7, 14, {"SE_Button.mp3"}, {"reportFlurryWithEvent:T_GAME_START"}},
        ButtonCase{"Ranking",
                   7,
                   15,
                   {"SE_Enter.mp3"},
                   {"rankingShowLeaderBoard:1", "reportFlurryWithEvent:T_WORLD_RANKING", "showOptionalAdRank"}},
        ButtonCase{"MoreApps", 8, 17, {"SE_Button.mp3"}, {"showWallAd", "reportFlurryWithEvent:T_RECOMMEND_BUTTON"}},
        ButtonCase{"Share",
                   11,
                   20,
                   {"SE_Button.mp3"},
                   {"reportFlurryWithEvent:T_TWITTER", "launchTwitterWithMessage:" + kShareText}},
        ButtonCase{"Help", 11, 22, {"SE_Button.mp3"}, {"reportFlurryWithEvent:T_HELP"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleTest, SoundToggleSwitchesEffectsAndMusicTogether) {
    // Set before the title is built, because the toggle takes its first index from the two
    // settings. One on and one off is the mixed state, which has to count as off.
    SoundManager::getInstance()->setBackgroundMusicEnable(false);  // music off, effects on
    showTitle();
    engine::MenuItemToggle* toggle = soundToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u) << "speaker off while either is off";
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    hostCalls.clear();

    // From the mixed state the first tap turns both on and does not flip each one, which would
    // leave the effects off. It also starts the title music, which had not played until now.
    tap(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_TRUE(SoundManager::getInstance()->isSoundEnabled());
    EXPECT_TRUE(SoundManager::getInstance()->isBackgroundMusicEnabled());
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Title.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    tap(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_FALSE(SoundManager::getInstance()->isSoundEnabled());
    EXPECT_FALSE(SoundManager::getInstance()->isBackgroundMusicEnabled());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(callsNamed("reportFlurry"),
              (std::vector<std::string>{"reportFlurryWithEvent:T_SOUND_ON", "reportFlurryWithEvent:T_SOUND_OFF"}));
    EXPECT_TRUE(effectsPlayed().empty()) << "the toggle plays no button sound";

    // The choice is kept: the next title starts with the speaker off.
    TitleLayer* again = TitleLayer::create();
    engine::RefPtr<TitleLayer> keep(again);
    // This title is never run, so its index must already be right when it has been created.
    auto* menu = again->getChildByTag(TitleLayer::kTagIconMenu);
    EXPECT_EQ(dynamic_cast<engine::MenuItemToggle*>(menu->getChildByTag(19))->getSelectedIndex(), 1u);
}

TEST_F(TitleTest, SoundOnAtEntryShowsTheSpeakerOn) {
    showTitle();
    EXPECT_EQ(soundToggle()->getSelectedIndex(), 0u);
}

// --- Help and the way out ---------------------------------------------------------------------

TEST_F(TitleTest, HelpOpensOverTheTitleAndKeepsItsButtonsStill) {
    showTitle();
    tap(item(11, 22));
    auto* help = dynamic_cast<HelpLayer*>(title->getChildByTag(TitleLayer::kTagHelpLayer));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getLocalZOrder(), 28);
    EXPECT_EQ(callsNamed("onSceneEnter"), (std::vector<std::string>{"onSceneEnter:1", "onSceneEnter:3"}));
    for (int icon : {19, 20, 22}) EXPECT_TRUE(item(11, icon)->isVisible()) << icon;

    // A tap on the start button's place lands on the help's backdrop and closes the help only.
    hostCalls.clear();
    // The tap is aimed at the start button's centre but must be taken by the overlay on top of it;
    // a start event in the list would mean that the touch went through.
    tap(item(7, 14));
    wait(0.3f);
    EXPECT_EQ(title->getChildByTag(TitleLayer::kTagHelpLayer), nullptr);
    EXPECT_EQ(running(), title.get()) << "still on the title";
    EXPECT_TRUE(callsNamed("reportFlurry").empty());
    // The list was emptied while the help was open, so this 1 is a new report that the title makes
    // when the help closes.
    EXPECT_EQ(callsNamed("onSceneEnter"), std::vector<std::string>{"onSceneEnter:1"});
    // Now the start button works again.
    tap(item(7, 14));
    EXPECT_EQ(callsNamed("reportFlurry"), std::vector<std::string>{"reportFlurryWithEvent:T_GAME_START"});
}

TEST_F(TitleTest, StartCrossFadesIntoTheStageSelect) {
    showTitle();
    tap(item(7, 14));
    frames(1);
    auto* fade = dynamic_cast<engine::TransitionCrossFade*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.8f);
    ASSERT_NE(fade->getInScene(), nullptr);
    ASSERT_FALSE(fade->getInScene()->getChildren().empty());
    EXPECT_NE(dynamic_cast<SelectStageLayer*>(fade->getInScene()->getChildren()[0]), nullptr);
    // The stage select reports itself as the fade begins, so its 5 is here before the 0.8 s are
    // over.
    EXPECT_EQ(callsNamed("onSceneEnter"), (std::vector<std::string>{"onSceneEnter:1", "onSceneEnter:5"}));
    // During the fade no button reacts.
    hostCalls.clear();
    // Taps a button of the outgoing title, which the fixture's RefPtr keeps valid. Its sound and
    // events must stay away, or a second action could start in the middle of the change.
    tap(item(7, 15));
    EXPECT_TRUE(callsNamed("reportFlurry").empty());
    wait(0.8f);
    engine::Scene* now = running();
    ASSERT_FALSE(now->getChildren().empty());
    EXPECT_NE(dynamic_cast<SelectStageLayer*>(now->getChildren()[0]), nullptr);
    // The title music runs on into the stage select.
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Title.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(TitleTest, LeavingTheLastTitleUnloadsItsSheet) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    {
        // create() leaves a reference waiting in the pool, so dropping the RefPtr alone does not
        // destroy a title; clearing the pool does. After that only b lives and must keep the sheet
        // loaded, and b goes at the closing brace.
        engine::RefPtr<TitleLayer> a(TitleLayer::create());
        engine::RefPtr<TitleLayer> b(TitleLayer::create());
        a = nullptr;
        pool.clear();
        EXPECT_TRUE(cache->hasSpriteFrame("title_btn_start.png")) << "another title still uses it";
    }
    pool.clear();
    EXPECT_FALSE(cache->hasSpriteFrame("title_btn_start.png"));
    // Loading has to work a second time after the sheet was dropped, and the logo shows that the
    // new title was really built from it.
    engine::RefPtr<TitleLayer> c(TitleLayer::create());
    EXPECT_TRUE(cache->hasSpriteFrame("title_btn_start.png")) << "a new title loads it again";
    EXPECT_NE(c->getChildByTag(TitleLayer::kTagLogo), nullptr);
}

}  // namespace
}  // namespace pelmora
