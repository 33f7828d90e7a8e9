// The pause screen over a running scene, driven by taps: it swallows every touch meant for the
// play, reports each button to its delegate once, closes itself, and its loading form fills the
// meter before the start button works.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <cstdlib>
#include <filesystem>

#include "engine/core/layer_color.h"
#include "engine/nodes/sprite.h"
#include "engine/platform/secure_random.h"
#include "game/app/screenshot.h"
#include "tests/support/reference_image.h"
#include "game/play/game_scene.h"
#include "game/play/game_layer.h"
#include "game/play/game_world.h"
#include "game/save/private_user_default.h"
#include "game/save/user_data_manager.h"
#include "game/screens/choose_item_layer.h"
#include "game/screens/menu_item_choose_button.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/screens/meter_sprite.h"
#include "game/screens/pause_delegate.h"
#include "game/screens/pause_layer.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

using screens_test::keepSavesPrivate;
using screens_test::worldBox;
using screens_test::worldCentre;

struct RecordingDelegate : PauseDelegate {
    std::vector<std::string> calls;
    void restartTouched() override { calls.push_back("restart"); }
    void titleTouched() override { calls.push_back("title"); }
    void moreAppsTouched() override { calls.push_back("moreApps"); }
    void playTouched() override { calls.push_back("play"); }
};

class PauseTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A stand-in play: a layer that takes every touch and a button of its own.
        scene = engine::Scene::create();
        play = engine::Layer::create();
        scene->addChild(play.get(), 0, 0);
        // Counts the touches that reach the play layer, which is how the tests see whether the
        // pause screen swallowed them.
        below.attach(play.get());
        playButton = MenuItemSpriteFrame::create("main_frame_pause.png", "main_frame_pause.png",
                                                 [this](engine::Ref*) { ++playButtonTaps; });
        ASSERT_TRUE(playButton);
        engine::Menu* menu = engine::Menu::create(playButton.get());
        menu->setPosition(engine::Vec2(30, 450));
        play->addChild(menu, 9, 9);
        runScene(scene.get());
    }

    // Lays the layer at order and tag 304, far above the play at 0, and runs one frame. A failed
    // create comes back as null, so callers that need the layer check it first.
    PauseLayer* pause(PauseDelegate* delegate, bool loading = false) {
        PauseLayer* layer = PauseLayer::create(delegate, loading);
        if (layer) scene->addChild(layer, 304, 304);
        frames(1);
        return layer;
    }
    // Finds an item through its menu's tag and then its own; a missing menu gives null, but the
    // layer itself must exist.
    engine::Node* button(PauseLayer* layer, int menuTag, int itemTag) const {
        engine::Node* menu = layer->getChildByTag(menuTag);
        return menu ? menu->getChildByTag(itemTag) : nullptr;
    }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Layer> play;
    engine::RefPtr<MenuItemSpriteFrame> playButton;
    screens_test::Underneath below;
    int playButtonTaps = 0;
    RecordingDelegate delegate;
};

TEST_F(PauseTest, PauseFormDimsAndPlacesItsButtonsByThePlaceholder) {
    PauseLayer* layer = pause(&delegate);
    ASSERT_NE(layer, nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* dim = dynamic_cast<engine::LayerColor*>(layer->getChildByTag(1));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 128);
    EXPECT_EQ(dim->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(dim->getContentSize(), win);
    engine::Node* placeholder = layer->getChildByTag(2);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->getOpacity(), 0);
    // The placeholder is fully transparent and only marks where the button menu goes: at 0.3 of
    // the height, which is 144 in a window 480 high.
    EXPECT_EQ(placeholder->getPosition(), engine::Vec2(160, 0.3f * win.height));
    EXPECT_EQ(layer->getMenu(), layer->getChildByTag(6));
    EXPECT_EQ(layer->getChildByTag(6)->getPosition(), placeholder->getPosition());
    // These children use one number as both tag and drawing order, so changing a tag here also
    // means changing what covers what.
    for (int tag : {1, 2, 6, 7}) EXPECT_EQ(layer->getChildByTag(tag)->getLocalZOrder(), tag);
    // Tags 8 and 10 belong to the loading form, its start menu and its meter, and must be absent
    // from the plain one.
    EXPECT_EQ(layer->getChildByTag(8), nullptr);
    EXPECT_EQ(layer->getChildByTag(10), nullptr);

    // Back-to-game and back-to-title side by side, 15 points apart; the app list below them.
    const engine::Rect game = worldBox(button(layer, 6, 3));
    const engine::Rect title = worldBox(button(layer, 6, 4));
    const engine::Rect apps = worldBox(button(layer, 7, 5));
    EXPECT_NEAR(title.getMinX() - game.getMaxX(), 15.0f, 0.01f);
    // The app list's row depends on its own button's height: with a button 40 high it would sit 50
    // below the first row.
    EXPECT_NEAR(layer->getChildByTag(7)->getPositionY(),
                layer->getChildByTag(6)->getPositionY() - apps.size.height - 10, 0.01f);
    EXPECT_FALSE(apps.intersectsRect(game));
    EXPECT_FALSE(apps.intersectsRect(title));
    for (const engine::Rect& box : {game, title, apps}) {
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), 320.0f);
        EXPECT_GE(box.getMinY(), 0.0f);
    }

    // The caption shows above the buttons, centred, on the screen.
    engine::Node* heading = layer->getChildByTag(PauseLayer::kTagHeading);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->getOpacity(), 255);
    const engine::Rect caption = worldBox(heading);
    EXPECT_NEAR(caption.getMidX(), 160.0f, 0.01f);
    // The caption must clear the taller of the two buttons, not just one of them.
    EXPECT_GT(caption.getMinY(), std::max(game.getMaxY(), title.getMaxY()));
    EXPECT_LE(caption.getMaxY(), win.height);
}

TEST_F(PauseTest, TouchesOutsideTheButtonsReachNothingBelow) {
    pause(&delegate);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Two opposite corners, an open spot in the upper part, and (30, 450), where the play's own
    // pause button sits.
    const std::vector<engine::Vec2> spots = {{1, 1}, {160, 0.75f * win.height}, {319, win.height - 1}, {30, 450}};
    for (const engine::Vec2& p : spots) finger.tap(p);
    EXPECT_EQ(below.began, 0);
    EXPECT_EQ(playButtonTaps, 0) << "the play's own pause button sits under the dim layer";
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(PauseTest, BackToGameReportsThePlayResumedAndCloses) {
    PauseLayer* layer = pause(&delegate);
    // Closing takes the layer out of the scene, which may hold the last reference; this one lets
    // the test still ask for its parent.
    engine::RefPtr<PauseLayer> keep(layer);
    tap(button(layer, 6, 3));
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"restart"});
    EXPECT_EQ(callsNamed("onSceneEnter"), std::vector<std::string>{"onSceneEnter:0"});
    EXPECT_EQ(layer->getParent(), nullptr);
    // With the screen gone, touches reach the play again.
    finger.tap(engine::Vec2(160, 100));
    EXPECT_EQ(below.began, 1);
}

TEST_F(PauseTest, BackToTitleActsOnceThoughTappedTwice) {
    PauseLayer* layer = pause(&delegate);
    engine::RefPtr<PauseLayer> keep(layer);
    engine::Node* title = button(layer, 6, 4);
    // The first tap already detaches the layer, so the point is taken beforehand and used again
    // for the second tap.
    const engine::Vec2 at = worldCentre(title);
    finger.tap(at);
    finger.tap(at);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"title"});
    EXPECT_EQ(callsNamed("onSceneEnter"), std::vector<std::string>{"onSceneEnter:1"});
    EXPECT_EQ(callsNamed("showOptionalAdRank").size(), 1u) << "the advertisement shown every time";
    // The item is switched off as well as removed with its layer, which guards against a second
    // report while the layer is still being taken down.
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(title)->isEnabled());
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(PauseTest, AppListLeavesThePauseScreenInPlace) {
    PauseLayer* layer = pause(&delegate);
    tap(button(layer, 7, 5));
    // Unlike the title button, this one stays enabled, so each of the two taps is reported.
    tap(button(layer, 7, 5));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"moreApps", "moreApps"}));
    EXPECT_EQ(layer->getParent(), scene.get());
    EXPECT_TRUE(callsNamed("onSceneEnter").empty());
    EXPECT_TRUE(callsNamed("showOptionalAdRank").empty());
    finger.tap(engine::Vec2(160, 60));
    EXPECT_EQ(below.began, 0) << "still swallowing";
}

// The delegate is optional: the app list does nothing visible without one, and back-to-game must
// still remove the layer.
TEST_F(PauseTest, WithoutADelegateTheButtonsStillClose) {
    PauseLayer* layer = pause(nullptr);
    engine::RefPtr<PauseLayer> keep(layer);
    tap(button(layer, 7, 5));
    EXPECT_EQ(layer->getParent(), scene.get());
    tap(button(layer, 6, 3));
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(PauseTest, LoadingFormFillsTheMeterThenEnablesStart) {
    PauseLayer* layer = pause(&delegate, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildByTag(1)->getOpacity(), 208);
    EXPECT_EQ(layer->getChildByTag(6), nullptr);
    EXPECT_EQ(layer->getMenu(), nullptr);
    auto* meter = dynamic_cast<MeterSprite*>(layer->getChildByTag(10));
    ASSERT_NE(meter, nullptr);
    engine::Node* start = button(layer, 8, 9);
    ASSERT_NE(start, nullptr);
    engine::Node* text = layer->getChildByTag(11);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(layer->getChildByTag(12), nullptr);
    EXPECT_FALSE(layer->getChildByTag(12)->isVisible());

    const float seconds = layer->getMeterSeconds();
    EXPECT_GE(seconds, 4.0f);
    EXPECT_LE(seconds, 5.0f);
    // The first stop lies between 40/130 of the bar, about 30.77 percent, and half of it; the 0.01
    // allows for float rounding.
    EXPECT_GE(layer->getFirstStop(), 100.0f * 40 / 130 - 0.01f);
    EXPECT_LE(layer->getFirstStop(), 50.0f + 0.01f);
    EXPECT_GT(layer->getSecondStop(), layer->getFirstStop());

    // Before it is full the start button does nothing.
    tap(start);
    EXPECT_TRUE(delegate.calls.empty());

    // Frame by frame the meter only grows, and stands still at each stop for a while.
    float last = meter->getPercentage();
    int framesAtFirstStop = 0;
    int elapsed = 0;
    // The limit of 400 frames is about 6.7 seconds, beyond the longest fill of 5, so the loop ends
    // even if the start button never comes on.
    while (!dynamic_cast<engine::MenuItem*>(start)->isEnabled() && elapsed < 400) {
        frames(1);
        ++elapsed;
        const float now = meter->getPercentage();
        EXPECT_GE(now, last - 0.001f);
        // At 100 percent in 5 seconds the meter moves about 0.33 a frame on average, far more than
        // 0.01, so two frames this close mean that it stood still.
        if (std::abs(now - layer->getFirstStop()) < 0.01f) ++framesAtFirstStop;
        last = now;
    }
    EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(start)->isEnabled());
    // The wait is counted in frames of 1/60 second, and the start button may come on up to three
    // frames away from the announced time.
    EXPECT_NEAR(elapsed / 60.0f, seconds, 3.0f / 60.0f);
    EXPECT_GE(framesAtFirstStop, 2);
    EXPECT_FLOAT_EQ(meter->getPercentage(), 100.0f);
    EXPECT_FALSE(text->isVisible());

    tap(start);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"play"});
    // Start only reports to the delegate; in this form, taking the layer away is left to whoever
    // receives playTouched.
    EXPECT_EQ(layer->getParent(), scene.get()) << "the layer stays";
}

TEST_F(PauseTest, LoadingMeterStandsStillWhileTheEngineIsPaused) {
    PauseLayer* layer = pause(&delegate, true);
    // 90 frames are 1.5 seconds, well short of the shortest fill of 4, so the meter is still under
    // way when the engine stops.
    frames(90);
    const float reached = dynamic_cast<MeterSprite*>(layer->getChildByTag(10))->getPercentage();
    engine::Director::getInstance()->pause();
    // Over 6 seconds of frames, enough to fill any meter if its actions still ran during the
    // pause.
    frames(400);
    engine::Director::getInstance()->resume();
    EXPECT_FLOAT_EQ(dynamic_cast<MeterSprite*>(layer->getChildByTag(10))->getPercentage(), reached);
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(button(layer, 8, 9))->isEnabled());
}

// The pause screen over a real play, laid by the play's own pause button.
class PauseOverPlayTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        // Comes before everything else because the lines below change the player's coins and write
        // a stored value.
        keepSavesPrivate();
        ScreenFixture::SetUp();
        // Enough for the Slow item at 300, so that an unchanged balance shows an ignored tap and
        // not a lack of coins.
        UserDataManager::getInstance()->getUserData()->coin = 1000;
        PrivateUserDefault::setValue("did_show_help", true);
        play = GameScene::createWithGameMode(GameMode::Normal, 1);
        ASSERT_TRUE(play);
        runScene(play.get());
        // The item pop-up is looked up only after the play has run for two frames.
        frames(2);
        popUp = dynamic_cast<ChooseItemLayer*>(play->getChildByTag(GameScene::kTagChooseItem));
        ASSERT_TRUE(popUp);
    }
    void TearDown() override {
        // The director is shared by all tests in the process; a test that ends under a pause
        // screen would otherwise leave the next one standing still.
        engine::Director::getInstance()->resume();
        // The user data manager is a shared instance too, so items chosen in one play must not
        // carry over into another.
        UserDataManager::getInstance()->clearItemCount();
        ScreenFixture::TearDown();
    }
    // Null while no pause screen is up, which the tests also use to check that it has closed or
    // never opened.
    PauseLayer* pauseLayer() const {
        return dynamic_cast<PauseLayer*>(play->getChildByTag(GameScene::kTagPauseLayer));
    }
    void pressPause() { tap(play->getPauseMenu()->getChildren().front()); }
    // Accepts a null layer, so the result of pauseLayer() can be passed straight in.
    static engine::Node* button(PauseLayer* layer, int menuTag, int itemTag) {
        engine::Node* menu = layer ? layer->getChildByTag(menuTag) : nullptr;
        return menu ? menu->getChildByTag(itemTag) : nullptr;
    }

    engine::RefPtr<GameScene> play;
    engine::RefPtr<ChooseItemLayer> popUp;
};

TEST_F(PauseOverPlayTest, ItemPopUpBelowTheDimIgnoresTapsUntilThePlayResumes) {
    MenuItemChooseButton* slow = popUp->getChooseButton(ItemType::Slow);
    // Both points are taken while the pop-up is uncovered and serve again after the resume, so the
    // same tap is first ignored and then accepted.
    const engine::Vec2 slowAt = worldCentre(slow);
    const engine::Vec2 playAt = worldCentre(popUp->getPlayButton());
    // The pop-up covers the play's pause button; the app going to the background pauses instead.
    pressPause();
    EXPECT_EQ(pauseLayer(), nullptr);
    play->pauseGame(false);
    PauseLayer* layer = pauseLayer();
    ASSERT_NE(layer, nullptr);
    // The play itself is the delegate, so the back-to-game button is what resumes the engine
    // further down.
    EXPECT_EQ(layer->getDelegate(), play.get());
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());

    finger.tap(slowAt);
    finger.tap(playAt);
    EXPECT_FALSE(slow->isChosen());
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 1000);
    // A tap that got through to the pop-up's play button would have taken the world out of
    // Waiting.
    EXPECT_EQ(play->getGameLayer()->getGameWorld()->getStatus(), WorldStatus::Waiting);

    engine::RefPtr<PauseLayer> keep(layer);
    tap(button(layer, 6, 3));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(pauseLayer(), nullptr);
    EXPECT_EQ(play->getChildByTag(GameScene::kTagChooseItem), popUp.get()) << "the selection is as it was";
    finger.tap(slowAt);
    EXPECT_TRUE(slow->isChosen());
    EXPECT_EQ(UserDataManager::getInstance()->getUserData()->coin, 700);  // stage 1 sells Slow at 300
}

TEST_F(PauseOverPlayTest, ARunningPlayStandsStillUnderThePauseScreen) {
    tap(popUp->getPlayButton());
    // Gives the play time to leave the pop-up and reach Playing, which the next check insists on.
    wait(0.3f);
    GameWorld* world = play->getGameLayer()->getGameWorld();
    ASSERT_EQ(world->getStatus(), WorldStatus::Playing);
    frames(10);
    pressPause();
    ASSERT_NE(pauseLayer(), nullptr);
    const float time = world->getGameTime();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The second point, 30 in from the left and top edges, lies on the play's covered pause
    // button; the others fall on the open field.
    for (const engine::Vec2& p : {engine::Vec2(160, 80), engine::Vec2(30, win.height - 30), engine::Vec2(300, 300)}) {
        // Each touch is held for five frames, so a control that reacts to holding would show up as
        // well as one that reacts to a tap.
        finger.began(p);
        frames(5);
        finger.ended(p);
    }
    frames(60);
    // Some 75 frames have passed since the reading, 15 under the touches and 60 without, and the
    // play's clock must not have moved at all.
    EXPECT_FLOAT_EQ(world->getGameTime(), time);
    EXPECT_NE(pauseLayer(), nullptr) << "a second press of the covered pause button does nothing";

    tap(button(pauseLayer(), 6, 3));
    frames(30);
    // Shows that the clock had really been stopped by the pause and runs on once the button closes
    // the screen.
    EXPECT_GT(world->getGameTime(), time);
}

struct PauseScreen {
    const char* name;
    float frameW, frameH;
    // Chooses the loading form with its meter instead of the form with the buttons.
    bool loading;
};

class PauseScreenshot : public PauseOverPlayTest, public ::testing::WithParamInterface<PauseScreen> {
protected:
    engine::Size frameSize() const override { return engine::Size(GetParam().frameW, GetParam().frameH); }
};

// A picture of the pause screen over a running play, compared with its reference picture.
TEST_P(PauseScreenshot, Screenshot) {
    // The loading meter's pace is drawn at random: fixed numbers give the same picture every run.
    static uint32_t draws;
    // The counter is static so that the lambda can use it without a capture, and it outlives each
    // case; without this reset a later picture would start further along in the sequence.
    draws = 0;
    // The product wraps at 32 bits, which is well defined for unsigned numbers: the first draw is
    // 2654435761 and the second 1013904226.
    engine::setRandomSource([] { return 2654435761u * ++draws; });
    tap(popUp->getPlayButton());
    wait(0.5f);
    play->pauseGame(GetParam().loading);
    ASSERT_NE(pauseLayer(), nullptr);
    if (GetParam().loading) {
        engine::Director::getInstance()->resume();  // the meter runs only while the engine does
        // Two seconds is less than the shortest fill of 4, so the picture shows the bar partly
        // filled.
        wait(2.0f);
    }
    const auto dir = std::filesystem::path(PELMORA_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const auto path = dir / (std::string(GetParam().name) + ".png");
    ASSERT_TRUE(Screenshot::write(path.string(), play.get()));
    // The reference is found by the file name without its ending, such as pause_640x960, so
    // renaming a case also needs a reference of the new name.
    EXPECT_TRUE(test_support::matchesReference(path.string(), path.stem().string()));
    engine::setRandomSource(nullptr);
}

// The plain form is pictured at two frame shapes, 2:3 and the taller 9:16; the loading form only
// at the first.
INSTANTIATE_TEST_SUITE_P(Phones, PauseScreenshot,
                         ::testing::Values(PauseScreen{"pause_640x960", 640, 960, false},
                                           PauseScreen{"pause_1080x1920", 1080, 1920, false},
                                           PauseScreen{"pause_loading_640x960", 640, 960, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
