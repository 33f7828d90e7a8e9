// The result screen driven by taps on its real buttons: which buttons stand in which row after a
// clear, a failure and the final stage; the score, best and coin texts; the new-record badge with
// its burst and review prompt; the play count and the advertising step on every visit; and the
// scene each button leads to, with its fade, music and events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/transition_cross_fade.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system_quad.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "game/app/screenshot.h"
#include "tests/support/reference_image.h"
#include "game/play/game_scene.h"
#include "game/save/private_user_default.h"
#include "game/save/user_data_manager.h"
#include "game/screens/clear_layer.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/screens/scene_flow.h"
#include "game/screens/select_stage_layer.h"
#include "game/screens/title_layer.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

using screens_test::keepSavesPrivate;
using screens_test::worldBox;

// Tests call show() first: it fills result, and the lookup helpers below read the buttons, rows
// and labels from that layer without a null check. Host calls collect in hostCalls, so a test can
// compare what a tap or a visit reported.
class ClearTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        keepSavesPrivate();
        ScreenFixture::SetUp();
        // A fixed balance that differs from an untouched save. Tests that check the coin text
        // overwrite it before show().
        UserDataManager::getInstance()->getUserData()->coin = 1000;
        recordHost("reportFlurryWithGameCount", "(I)V");
        recordHost("showOptionalAd", "(I)V");
        recordHost("showReviewPopup", "()V");
    }

    // Logs a host method under its name, with the first argument appended when there is one:
    // showOptionalAd called with 5 becomes "showOptionalAd:5", showReviewPopup stays bare. The
    // argument is read as an int, so this suits only signatures that begin with an int or take
    // nothing. The name is captured by value because the handler runs long after this call
    // returns.
    void recordHost(const std::string& name, const std::string& signature) {
        host->registerStaticMethod("Pelmora/Pelmora", name, signature, [this, name](const engine::HostArguments& a) {
            hostCalls.push_back(a.size() > 0 ? name + ":" + std::to_string(a.getInt(0)) : name);
            return engine::HostValue{};
        });
    }

    // Shows the result screen as the first scene (its entering transition is then over at once).
    ClearLayer* show(GameMode mode, float score, int stage, bool clear) {
        engine::Scene* scene = ClearLayer::sceneWithResult(mode, score, stage, clear);
        // The layer is the scene's child with tag 1. It is held in a RefPtr before the scene runs,
        // so a test can still read it after a button has replaced the scene. Without a scene,
        // result becomes null and nothing is run.
        result = scene ? dynamic_cast<ClearLayer*>(scene->getChildByTag(1)) : nullptr;
        if (scene) runScene(scene);
        return result.get();
    }
    engine::Menu* menu(int tag) const { return dynamic_cast<engine::Menu*>(result->getChildByTag(tag)); }
    // The item of a row that shows the frame, or null.
    engine::Node* buttonShowing(const std::string& frame) const {
        // Buttons are recognised by the picture they show, not by position or tag, so the lookup
        // works in whichever row the button stands. The lower row is searched first. Frames are
        // looked up by name in the shared cache, which needs the screen's sheet to be loaded.
        engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        for (int tag : {ClearLayer::kTagLowerMenu, ClearLayer::kTagUpperMenu}) {
            for (engine::Node* child : menu(tag)->getChildren()) {
                auto* item = dynamic_cast<MenuItemSpriteFrame*>(child);
                auto* image = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
                if (image && image->isFrameDisplayed(wanted)) return item;
            }
        }
        return nullptr;
    }
    // The frames of a row, left to right (bottom to top).
    std::vector<std::string> row(int tag) const {
        // Names a row's pictures by trying each known frame on each item. A button with a new
        // picture has to be added here, or it is reported as "?".
        static const std::vector<std::string> names = {
            "new/ending_btn_title.png",     "new/ending_btn_retry.png",    "new/ending_btn_retry_small.png",
            "new/ending_btn_nextstage.png", "new/ending_btn_twitter.png",  "new/ending_btn_stageselect.png"};
        std::vector<std::string> out;
        for (engine::Node* child : menu(tag)->getChildren()) {
            auto* item = dynamic_cast<MenuItemSpriteFrame*>(child);
            auto* image = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
            // An unrecognised item still takes its place as "?", so a row with an unexpected
            // button fails the comparison instead of looking shorter.
            std::string found = "?";
            for (const std::string& name : names) {
                if (image && image->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)))
                    found = name;
            }
            out.push_back(found);
        }
        return out;
    }
    std::string labelText(int tag) const {
        auto* label = dynamic_cast<engine::Label*>(result->getChildByTag(tag));
        // A missing label gives a text that no expectation uses, so the test fails with a readable
        // message rather than on a null pointer.
        return label ? label->getString() : "<none>";
    }
    // Null unless the running scene is a cross fade at this moment, so it must be read after the
    // frame that starts the fade and before the fade ends.
    engine::TransitionCrossFade* fade() const { return dynamic_cast<engine::TransitionCrossFade*>(running()); }

    engine::RefPtr<ClearLayer> result;
};

// The expected rows are frame names in the order of the menu's children, which is the order row()
// returns.
struct RowCase {
    const char* name;
    int stage;
    bool clear;
    std::vector<std::string> lower;
    std::vector<std::string> upper;
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class ClearRows : public ClearTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ClearRows, ButtonsStandInTheirRows) {
    const RowCase& c = GetParam();
    ASSERT_NE(show(GameMode::Normal, 500, c.stage, c.clear), nullptr);
    EXPECT_EQ(row(ClearLayer::kTagLowerMenu), c.lower);
    EXPECT_EQ(row(ClearLayer::kTagUpperMenu), c.upper);
    EXPECT_EQ(result->getChildByTag(28)->getLocalZOrder(), 28);
    EXPECT_EQ(result->getChildByTag(29)->getLocalZOrder(), 29);
    // Every button's bottom stands on its menu's line; the upper row 5 points above the title button.
    const engine::Rect title = worldBox(buttonShowing("new/ending_btn_title.png"));
    for (engine::Node* item : menu(ClearLayer::kTagLowerMenu)->getChildren()) {
        EXPECT_NEAR(worldBox(item).getMinY(), title.getMinY(), 0.01f);
    }
    for (engine::Node* item : menu(ClearLayer::kTagUpperMenu)->getChildren()) {
        EXPECT_NEAR(worldBox(item).getMinY(), title.getMaxY() + 5.0f, 0.01f);
    }
    const engine::Rect select = worldBox(buttonShowing("new/ending_btn_stageselect.png"));
    EXPECT_NEAR(select.getMidX(), title.getMidX(), 0.5f) << "stage select stands above the title button";
}

// These strings must match the list inside row() letter for letter. They stand above the case
// tables that copy them, because objects in one source file are initialised in order of
// definition.
const std::string kTitle = "new/ending_btn_title.png";
const std::string kRetry = "new/ending_btn_retry.png";
const std::string kRetrySmall = "new/ending_btn_retry_small.png";
const std::string kNext = "new/ending_btn_nextstage.png";
const std::string kShare = "new/ending_btn_twitter.png";
const std::string kSelect = "new/ending_btn_stageselect.png";

// Stage 49 still offers the next stage, while stage 50 is the last: there the small retry moves
// down into the free place and stage select stands alone above. After a failure the large retry
// takes that place whatever the stage. The names returned by the lambda may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Results, ClearRows,
                         ::testing::Values(RowCase{"ClearedStage7", 7, true, {kTitle, kNext, kShare}, {kSelect, kRetrySmall}},
                                           RowCase{"ClearedStage49", 49, true, {kTitle, kNext, kShare}, {kSelect, kRetrySmall}},
                                           RowCase{"ClearedStage50", 50, true, {kTitle, kRetrySmall, kShare}, {kSelect}},
                                           RowCase{"FailedStage7", 7, false, {kTitle, kRetry, kShare}, {kSelect}},
                                           RowCase{"FailedStage50", 50, false, {kTitle, kRetry, kShare}, {kSelect}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes are compared in pairs, so the test holds for any width of the button pictures.
TEST_F(ClearTest, AfterAClearRetryStandsAboveShare) {
    show(GameMode::Normal, 500, 7, true);
    const engine::Rect retry = worldBox(buttonShowing(kRetrySmall));
    const engine::Rect share = worldBox(buttonShowing(kShare));
    const engine::Rect next = worldBox(buttonShowing(kNext));
    EXPECT_NEAR(retry.getMidX(), share.getMidX(), 0.5f);
    // The gap between the upper buttons stands above the next-stage button, 20 points each side.
    const engine::Rect select = worldBox(buttonShowing(kSelect));
    EXPECT_NEAR(retry.getMinX() - select.getMaxX(), next.size.width + 40, 0.01f);
    // The coins sit in that gap, their top level with the upper row's.
    const engine::Rect coins = result->getChildByTag(ClearLayer::kTagCoinPanel)->getBoundingBox();
    EXPECT_NEAR(coins.getMaxY(), select.getMaxY(), 0.01f);
    EXPECT_GE(coins.getMinX(), select.getMaxX());
    EXPECT_LE(coins.getMaxX(), retry.getMinX());
}

// The stored best is written by the test before the screen opens, so the best label is checked
// against the save and not against the score passed in.
struct TextCase {
    float score;
    float best;
    int coins;
    const char* scoreText;
    const char* bestText;
    const char* coinText;
};

class ClearTexts : public ClearTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ClearTexts, ScoreBestAndCoinsRoundedToWholePoints) {
    const TextCase& c = GetParam();
    PrivateUserDefault::setNormalBestScore(3, c.best);
    UserDataManager::getInstance()->getUserData()->coin = c.coins;
    show(GameMode::Normal, c.score, 3, true);
    EXPECT_EQ(labelText(ClearLayer::kTagScoreLabel), c.scoreText);
    EXPECT_EQ(labelText(ClearLayer::kTagBestLabel), c.bestText);
    EXPECT_EQ(labelText(ClearLayer::kTagCoinLabel), c.coinText);
    // The getters must hand out the very nodes found by tag, since the other tests use both ways
    // interchangeably.
    EXPECT_EQ(result->getScoreLabel(), result->getChildByTag(ClearLayer::kTagScoreLabel));
    EXPECT_EQ(result->getBestLabel(), result->getChildByTag(ClearLayer::kTagBestLabel));
    EXPECT_EQ(result->getScoreTitleLabel(), nullptr);
    // This getter gives null even though a badge node exists under kTagNewRecord, which is why the
    // badge is reached by tag throughout these tests.
    EXPECT_EQ(result->getNewRecord(), nullptr);
}

// The scores cover both directions of rounding: 1234.4 goes down to 1234 and 99.6 goes up to 100.
// The zero rows make sure that an empty value is written as a number and not left out.
INSTANTIATE_TEST_SUITE_P(Values, ClearTexts,
                         ::testing::Values(TextCase{1234.4f, 1234.4f, 120, "1234pts", "1234pts", "120pts"},
                                           TextCase{99.6f, 500, 0, "100pts", "500pts", "0pts"},
                                           TextCase{0, 0, 2500, "0pts", "0pts", "2500pts"}));

TEST_F(ClearTest, LongNumbersAreDrawnSmallerToStayInTheirColumns) {
    // Both numbers survive as floats, so every digit can be expected in the text: 98765432 is a
    // multiple of 8, the spacing of floats at that size, and 12345678 lies below 2^24, where every
    // whole number is exact.
    PrivateUserDefault::setNormalBestScore(6, 98765432.0f);
    show(GameMode::Normal, 12345678.0f, 6, false);
    const engine::Rect panel = result->getChildByTag(ClearLayer::kTagScorePanel)->getBoundingBox();
    const engine::Rect score = result->getScoreLabel()->getBoundingBox();
    const engine::Rect best = result->getBestLabel()->getBoundingBox();
    EXPECT_LT(result->getBestLabel()->getScale(), 0.75f);
    EXPECT_LE(score.getMaxX(), best.getMinX());
    EXPECT_LE(best.getMaxX(), panel.getMaxX());
    EXPECT_EQ(labelText(ClearLayer::kTagBestLabel), "98765432pts");
}

TEST_F(ClearTest, PremiumResultReadsThePremiumBest) {
    // The two bests of one stage differ so that a mix-up shows. A score of 300 beats the normal
    // best of 100 but not the premium 900, so reading the wrong one would change the label and
    // also reveal the badge.
    PrivateUserDefault::setNormalBestScore(4, 100);
    PrivateUserDefault::setPremiumBestScore(4, 900);
    show(GameMode::Premium, 300, 4, true);
    EXPECT_EQ(labelText(ClearLayer::kTagBestLabel), "900pts");
    EXPECT_FALSE(result->getChildByTag(ClearLayer::kTagNewRecord)->isVisible());
}

// One flag decides three results together: the badge is visible, the burst exists, and the review
// prompt follows later.
struct BadgeCase {
    const char* name;
    float score;
    float storedBest;
    bool badge;
};

void PrintTo(const BadgeCase& c, std::ostream* os) { *os << c.name; }

class ClearBadge : public ClearTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(ClearBadge, NewRecordShowsBadgeBurstAndLaterTheReviewPrompt) {
    const BadgeCase& c = GetParam();
    PrivateUserDefault::setNormalBestScore(5, c.storedBest);
    show(GameMode::Normal, c.score, 5, true);
    // The badge node is present in every case and only its visibility changes, whereas the burst
    // is added only for a record and is otherwise absent.
    EXPECT_EQ(result->getChildByTag(ClearLayer::kTagNewRecord)->isVisible(), c.badge);
    auto* burst = dynamic_cast<engine::ParticleSystemQuad*>(result->getChildByTag(ClearLayer::kTagParticle));
    EXPECT_EQ(burst != nullptr, c.badge);
    if (burst) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // The burst is centred and its origin lies 150 points above the window's upper edge, out
        // of sight.
        EXPECT_EQ(burst->getPosition(), engine::Vec2(win.width / 2, win.height + 150));
        EXPECT_EQ(burst->getLocalZOrder(), 35);
    }
    // The waits add up around the one-second delay: at 0.9 seconds nothing may have been asked, at
    // 1.1 the prompt is due, and at 4.1 a repeating timer would have shown itself.
    wait(0.9f);
    EXPECT_TRUE(callsNamed("showReviewPopup").empty()) << "not before a second has passed";
    wait(0.2f);
    EXPECT_EQ(callsNamed("showReviewPopup").size(), c.badge ? 1u : 0u);
    wait(3.0f);
    EXPECT_EQ(callsNamed("showReviewPopup").size(), c.badge ? 1u : 0u) << "once";
}

// A record needs a score above zero that is at least the stored best. Because a tie counts, 480
// against 480 still shows the badge when the best was already saved before this screen opened; 0
// against 0 is a tie too, but is ruled out by the zero.
INSTANTIATE_TEST_SUITE_P(Rules, ClearBadge,
                         ::testing::Values(BadgeCase{"ZeroScoreNeverARecord", 0, 0, false},
                                           BadgeCase{"TieWithTheBestCounts", 480, 480, true},
                                           BadgeCase{"BelowTheBest", 480, 500, false},
                                           BadgeCase{"AboveTheBest", 600, 500, true},
                                           BadgeCase{"FirstScoreOfTheStage", 10, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClearTest, EveryVisitAdvancesThePlayCountBeforeTheAdvertisingStep) {
    PrivateUserDefault::setPlayCount(4);
    // Into the result screen under its short fade, as a play ends.
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    frames(1);
    SceneFlow::replaceWithCrossFade(ClearLayer::sceneWithResult(GameMode::Normal, 100, 2, false),
                                    SceneFlow::kResultCrossFadeSeconds);
    frames(2);
    EXPECT_EQ(callsNamed("onSceneEnter"), std::vector<std::string>{"onSceneEnter:6"}) << "on entering";
    EXPECT_TRUE(callsNamed("showOptionalAd").empty()) << "only once the fade is over";
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 4);
    // Two frames of the fade have already passed, so waiting its full length again carries the
    // clock beyond its end.
    wait(SceneFlow::kResultCrossFadeSeconds);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 5);
    EXPECT_EQ(callsNamed("reportFlurryWithGameCount"), std::vector<std::string>{"reportFlurryWithGameCount:5"});
    // The colon keeps showOptionalAdRank, whose name begins the same way, out of the result. The
    // value 5 is the count after the step from 4, so the count is raised before the advertisement
    // is asked for.
    EXPECT_EQ(callsNamed("showOptionalAd:"), std::vector<std::string>{"showOptionalAd:5"});
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Result.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Another visit: one more, kept in the preferences.
    SceneFlow::replaceWithCrossFade(ClearLayer::sceneWithResult(GameMode::Normal, 100, 2, false),
                                    SceneFlow::kResultCrossFadeSeconds);
    // The extra tenth of a second stands in for the frames that the first visit had run before its
    // wait.
    wait(SceneFlow::kResultCrossFadeSeconds + 0.1f);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 6);
    // The log now holds both visits, so only the last entry belongs to this one.
    EXPECT_EQ(callsNamed("showOptionalAd:").back(), "showOptionalAd:6");
}

TEST_F(ClearTest, ThePlayCountStopsAtTheLargestIntInsteadOfWrapping) {
    // The first value can still rise by one, from 2147483646 to 2147483647; the second is already
    // at the limit and must stay. Adding to it would overflow a signed int, which is undefined in
    // C++.
    for (const int stored : {2147483646, 2147483647}) {
        SCOPED_TRACE(stored);
        PrivateUserDefault::setPlayCount(stored);
        show(GameMode::Normal, 100, 2, false);
        wait(SceneFlow::kResultCrossFadeSeconds + 0.1f);
        EXPECT_EQ(PrivateUserDefault::getPlayCount(), 2147483647);
        EXPECT_EQ(callsNamed("reportFlurryWithGameCount").back(), "reportFlurryWithGameCount:2147483647");
    }
}

TEST_F(ClearTest, TitleButtonFadesToTheTitleOnce) {
    show(GameMode::Normal, 100, 7, true);
    frames(1);
    engine::Node* title = buttonShowing(kTitle);
    // The point is taken once, before the first tap, so both taps land on the same spot. No frame
    // passes between them, so the second arrives while the result screen is still running; one
    // event, one rank call and one sound show that it was ignored.
    const engine::Vec2 at = screens_test::worldCentre(title);
    finger.tap(at);
    finger.tap(at);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(callsNamed("reportFlurryWithEvent"), std::vector<std::string>{"reportFlurryWithEvent:E_TITLE_BUTTON"});
    EXPECT_EQ(callsNamed("showOptionalAdRank").size(), 1u);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    // The scene change takes effect with the next frame, so the fade cannot be seen right after
    // the tap, although the music has already stopped.
    frames(1);
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(fade()->getDuration(), SceneFlow::kCrossFadeSeconds);
    wait(SceneFlow::kCrossFadeSeconds);
    // The title layer is itself the running scene, unlike stage select, which is found as a child
    // of its scene.
    EXPECT_NE(dynamic_cast<TitleLayer*>(running()), nullptr);
}

// stage and clear describe the result being shown, while startedStage is the stage the button must
// lead to; they differ only for the next-stage button.
struct PlayFlowCase {
    const char* name;
    GameMode mode;
    int stage;
    bool clear;
    std::string button;
    const char* event;
    int startedStage;
};

void PrintTo(const PlayFlowCase& c, std::ostream* os) { *os << c.name; }

class ClearPlayFlow : public ClearTest, public ::testing::WithParamInterface<PlayFlowCase> {};

TEST_P(ClearPlayFlow, StartsANormalPlayUnderACrossFade) {
    const PlayFlowCase& c = GetParam();
    // The help is marked as already shown before the tap, and the check further down makes sure
    // that the button leaves that mark alone. The default there is false, so a deleted key would
    // fail as well.
    PrivateUserDefault::setValue(SceneFlow::kDidShowHelpKey, true);
    show(c.mode, 100, c.stage, c.clear);
    frames(1);
    tap(buttonShowing(c.button));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(callsNamed("reportFlurryWithEvent"), std::vector<std::string>{std::string("reportFlurryWithEvent:") + c.event});
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"SE_Button.mp3"});
    EXPECT_TRUE(PrivateUserDefault::getValue(SceneFlow::kDidShowHelpKey, false)) << "no help hint for this play";
    frames(1);
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(fade()->getDuration(), SceneFlow::kCrossFadeSeconds);
    // The new play is examined while it is still fading in, and the last line then checks that
    // this same object becomes the running scene.
    auto* play = dynamic_cast<GameScene*>(fade()->getInScene());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getStage(), c.startedStage);
    // The mode is Normal for every case, including the one that comes from a premium result.
    EXPECT_EQ(play->getGameMode(), GameMode::Normal);
    wait(SceneFlow::kCrossFadeSeconds);
    EXPECT_EQ(running(), play);
}

// Retry starts the stage just played, and next goes from 7 to 8. The button in each row must be
// one that the given stage and outcome really show, as buttonShowing() would otherwise return
// null.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ClearPlayFlow,
    ::testing::Values(PlayFlowCase{"RetryAfterAClear", GameMode::Normal, 7, true, kRetrySmall, "E_RETRY_BUTTON", 7},
                      PlayFlowCase{"RetryAfterAFailure", GameMode::Normal, 7, false, kRetry, "E_RETRY_BUTTON", 7},
                      PlayFlowCase{"RetryOfAPremiumPlayIsNormal", GameMode::Premium, 7, false, kRetry, "E_RETRY_BUTTON", 7},
                      PlayFlowCase{"NextStage", GameMode::Normal, 7, true, kNext, "E_NEXT_BUTTON", 8},
                      PlayFlowCase{"RetryTheFinalStage", GameMode::Normal, 50, true, kRetrySmall, "E_RETRY_BUTTON", 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClearTest, RetryOfAStageThatCannotBeBuiltLeavesTheScreen) {
    // A failed result shows the large retry button, which here asks for stage 77. When no play can
    // be made, the old scene has to remain.
    show(GameMode::Normal, 100, 77, false);  // no such map
    engine::Scene* before = running();
    tap(buttonShowing(kRetry));
    // Two frames give a pending scene change time to happen, so an unchanged scene afterwards
    // means that none was requested.
    frames(2);
    EXPECT_EQ(running(), before);
}

TEST_F(ClearTest, StageSelectButtonStartsTheTitleMusicAndFades) {
    show(GameMode::Normal, 100, 9, true);
    frames(1);
    tap(buttonShowing(kSelect));
    EXPECT_EQ(callsNamed("reportFlurryWithEvent"), std::vector<std::string>{"reportFlurryWithEvent:E_SELECTSTAGE"});
    // The title music is already playing right after the tap, before the fade begins, so it runs
    // through the transition.
    EXPECT_EQ(audio->getCurrentMusic(), "BGM_Title.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    frames(1);
    ASSERT_NE(fade(), nullptr);
    EXPECT_FLOAT_EQ(fade()->getDuration(), SceneFlow::kCrossFadeSeconds);
    wait(SceneFlow::kCrossFadeSeconds);
    ASSERT_NE(running(), nullptr);
    // Checked with ASSERT because front() needs at least one child.
    ASSERT_FALSE(running()->getChildren().empty());
    EXPECT_NE(dynamic_cast<SelectStageLayer*>(running()->getChildren().front()), nullptr);
}

TEST_F(ClearTest, ShareButtonPostsAndTheScreenStays) {
    show(GameMode::Normal, 1234.6f, 3, true);
    frames(1);
    engine::Scene* before = running();
    tap(buttonShowing(kShare));
    EXPECT_EQ(callsNamed("reportFlurryWithEvent"), std::vector<std::string>{"reportFlurryWithEvent:E_TWITTER"});
    // The posted text must equal the one built from the raw score. The screen shows 1234.6 as
    // 1235, but the message says 1234, so passing on the rounded label would fail here.
    EXPECT_EQ(callsNamed("launchTwitterWithMessage"),
              std::vector<std::string>{"launchTwitterWithMessage:" + ClearLayer::getShareText(3, 1234.6f, true)});
    frames(2);
    EXPECT_EQ(running(), before);
}

// The text is built by a static function, so no screen or fixture is needed. The 99.6 case
// separates the two rules: it is shared as 99, though the score label would read 100.
TEST(ClearShareText, ClearedScoreIsTruncatedFailedTextNamesNoScore) {
    // The link is taken from the same function as in the game, so the test fixes its place at the
    // very end of the text but not its content.
    const std::string link = SceneFlow::getStoreLink();
    EXPECT_EQ(ClearLayer::getShareText(3, 1234.6f, true),
              "ステージ3クリアーッ！！スコア1234ptsゲット！！\n#タメロ #Tamelo #ペルモラ" + link);
    EXPECT_EQ(ClearLayer::getShareText(12, 99.6f, true),
              "ステージ12クリアーッ！！スコア99ptsゲット！！\n#タメロ #Tamelo #ペルモラ" + link);
    EXPECT_EQ(ClearLayer::getShareText(8, 555, false),
              "ステージ8クリアできず・・・このステージ、難しい！！みんなもやってみて！\n#タメロ #Tamelo #ペルモラ" + link);
    // A score beyond what a whole number holds is shared as the largest one, not as garbage.
    EXPECT_NE(ClearLayer::getShareText(1, 1e12f, true).find("スコア2147483647pts"), std::string::npos);
}

TEST_F(ClearTest, BackKeyDoesNothing) {
    show(GameMode::Normal, 100, 7, true);
    frames(1);
    engine::Scene* before = running();
    // Entering the screen has already made host calls, so the log is emptied to leave only what
    // the key causes. Press and release are both sent, since a reaction could hang on either.
    hostCalls.clear();
    engine::Director::getInstance()->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, true);
    engine::Director::getInstance()->getEventDispatcher()->dispatchKey(engine::KeyCode::Back, false);
    frames(2);
    EXPECT_EQ(running(), before);
    EXPECT_TRUE(hostCalls.empty());
}

TEST_F(ClearTest, SheetIsLoadedWhileTheScreenLivesAndUnloadedAfter) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // The frame must be absent at the start, or the later checks would say nothing about who
    // loaded it.
    EXPECT_EQ(cache->getSpriteFrameByName("new/ending_back.png"), nullptr);
    {
        engine::RefPtr<ClearLayer> layer(ClearLayer::createWithResult(GameMode::Normal, 10, 1, true));
        ASSERT_TRUE(layer);
        EXPECT_NE(cache->getSpriteFrameByName("new/ending_back.png"), nullptr);
        // Emptying the pool leaves the RefPtr as the last owner, so the layer is destroyed at the
        // end of the block and the unloading can be observed right after it.
        pool.clear();
    }
    EXPECT_EQ(cache->getSpriteFrameByName("new/ending_back.png"), nullptr);
}

// lowerY is the expected bottom of the lower row. A value of zero or less means that the row has
// no fixed height on this window and must only lie below 270.
struct ResultScreen {
    const char* name;
    float frameW, frameH;
    float lowerY;
    float scale;
};

void PrintTo(const ResultScreen& c, std::ostream* os) { *os << c.name; }

class ClearLayout : public ClearTest, public ::testing::WithParamInterface<std::tuple<ResultScreen, bool>> {
protected:
    // The window takes its size from the case, so each screen is laid out anew for that frame.
    engine::Size frameSize() const override {
        return engine::Size(std::get<0>(GetParam()).frameW, std::get<0>(GetParam()).frameH);
    }
};

TEST_P(ClearLayout, NothingOverlapsAndNothingLeavesTheWindow) {
    const auto& [screen, clear] = GetParam();
    // These values make the texts long: 2999.5 is written as 3000 and the coins have six digits.
    // The score still lies below the best of 3000, so the badge is hidden here, and only its box
    // is measured.
    PrivateUserDefault::setNormalBestScore(12, 3000);
    UserDataManager::getInstance()->getUserData()->coin = 123456;
    show(GameMode::Normal, 2999.5f, 12, clear);
    EXPECT_FLOAT_EQ(result->getLayoutScale(), screen.scale);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect title = worldBox(buttonShowing(kTitle));
    const engine::Rect panel = result->getChildByTag(ClearLayer::kTagScorePanel)->getBoundingBox();
    if (screen.lowerY > 0) {
        EXPECT_NEAR(title.getMinY(), screen.lowerY, 0.01f);
    } else {
        // Too short for the stack at 270: it comes down until the score panel is inside.
        EXPECT_LT(title.getMinY(), 270.0f);
        EXPECT_NEAR(panel.getMaxY(), win.height - 8, 0.01f);
    }
    // The gap between the rows shrinks with the layout: 5 points at scale 1, 4.5 at scale 0.9.
    EXPECT_NEAR(worldBox(buttonShowing(kSelect)).getMinY(), title.getMaxY() + 5 * screen.scale, 0.01f);

    std::vector<std::pair<std::string, engine::Rect>> boxes;
    for (int tag : {ClearLayer::kTagLowerMenu, ClearLayer::kTagUpperMenu}) {
        for (engine::Node* item : menu(tag)->getChildren()) boxes.emplace_back("button", worldBox(item));
    }
    // These are direct children of the layer, so their bounding boxes are in the layer's
    // coordinates. They can be compared with the buttons' world boxes because the layer fills the
    // window from its origin.
    for (int tag : {ClearLayer::kTagScorePanel, ClearLayer::kTagCoinPanel, ClearLayer::kTagCoinHeading}) {
        boxes.emplace_back("panel " + std::to_string(tag), result->getChildByTag(tag)->getBoundingBox());
    }
    // Slack for edges that meet exactly, where float rounding could push one a hair over the
    // other. A box ending at 100.2 counts as apart from one starting at 100.
    constexpr float kTouch = 0.25f;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const engine::Rect& a = boxes[i].second;
        EXPECT_GE(a.getMinX(), -kTouch) << boxes[i].first;
        EXPECT_LE(a.getMaxX(), win.width + kTouch) << boxes[i].first;
        EXPECT_GE(a.getMinY(), -kTouch) << boxes[i].first;
        EXPECT_LE(a.getMaxY(), win.height + kTouch) << boxes[i].first;
        // Starting at i + 1 compares each pair once: a clear gives five buttons and three panels,
        // so 28 pairs; a failure has one button fewer, so 21.
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const engine::Rect& b = boxes[j].second;
            // Two boxes are apart when one ends before the other begins on at least one axis, so a
            // single true part is enough.
            const bool apart = a.getMaxX() <= b.getMinX() + kTouch || b.getMaxX() <= a.getMinX() + kTouch ||
                               a.getMaxY() <= b.getMinY() + kTouch || b.getMaxY() <= a.getMinY() + kTouch;
            EXPECT_TRUE(apart) << boxes[i].first << " and " << boxes[j].first;
        }
    }
    // The score and the best read inside the score panel, side by side; the coins inside theirs.
    const engine::Rect score = result->getScoreLabel()->getBoundingBox();
    const engine::Rect best = result->getBestLabel()->getBoundingBox();
    for (const engine::Rect& r : {score, best}) {
        EXPECT_GE(r.getMinX(), panel.getMinX());
        EXPECT_LE(r.getMaxX(), panel.getMaxX());
        EXPECT_GE(r.getMinY(), panel.getMinY());
        EXPECT_LE(r.getMaxY(), panel.getMaxY());
    }
    EXPECT_LE(score.getMaxX(), best.getMinX());
    // The badge marks the record inside the panel without covering either number.
    const engine::Rect badge = result->getChildByTag(ClearLayer::kTagNewRecord)->getBoundingBox();
    // A hidden node still has its position and size, so the place of the badge can be checked in a
    // case that is no record.
    EXPECT_FALSE(badge.intersectsRect(score));
    EXPECT_FALSE(badge.intersectsRect(best));
    EXPECT_GE(badge.getMinY(), panel.getMinY());
    EXPECT_GE(badge.getMinX(), panel.getMinX());
    EXPECT_LE(badge.getMaxX(), panel.getMaxX());
    const engine::Rect coinPanel = result->getChildByTag(ClearLayer::kTagCoinPanel)->getBoundingBox();
    const engine::Rect coins = result->getChildByTag(ClearLayer::kTagCoinLabel)->getBoundingBox();
    EXPECT_GE(coins.getMinX(), coinPanel.getMinX());
    EXPECT_LE(coins.getMaxX(), coinPanel.getMaxX());
}

// A picture of the result screen as a player sees it, compared with its reference picture.
TEST_P(ClearLayout, Screenshot) {
    const auto& [screen, clear] = GetParam();
    // The clear is a record, 1250.4 against 1250, so its picture includes the badge and the burst.
    // The failure, 612 against 3000, shows neither.
    PrivateUserDefault::setNormalBestScore(12, clear ? 1250 : 3000);
    UserDataManager::getInstance()->getUserData()->coin = 4321;
    show(GameMode::Normal, clear ? 1250.4f : 612.0f, 12, clear);
    // The wait is part of the picture: the burst moves with time, so another length would no
    // longer match the reference. Half a second also stays clear of the review prompt.
    wait(0.5f);
    const auto dir = std::filesystem::path(PELMORA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    // The file name without its ending is also the name of the reference, for example
    // result_clear_640x960, so renaming a screen or a prefix means renaming its reference picture.
    const auto path = dir / (std::string(clear ? "result_clear_" : "result_failed_") + screen.name + ".png");
    ASSERT_TRUE(Screenshot::write(path.string(), running()));
    EXPECT_TRUE(test_support::matchesReference(path.string(), path.stem().string()));
}

// Three windows with both outcomes give six cases for each test of the suite, named like
// Clear_640x960 or Failed_1536x2048.
INSTANTIATE_TEST_SUITE_P(Phones, ClearLayout,
                         ::testing::Combine(::testing::Values(ResultScreen{"640x960", 640, 960, -1, 1.0f},
                                                              ResultScreen{"1080x1920", 1080, 1920, 270, 1.0f},
                                                              ResultScreen{"1536x2048", 1536, 2048, 135, 0.9f}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param) ? "Clear" : "Failed") + "_" +
                                    std::get<0>(info.param).name;
                         });

}  // namespace
}  // namespace pelmora
