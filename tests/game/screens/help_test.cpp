// The help overlay: what it reports on opening and closing, that it closes once however often the
// backdrop is tapped, that it keeps touches from the screen below, and how it fits the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/sprite.h"
#include "game/screens/help_layer.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

using screens_test::worldBox;

// Opens the help overlay above a scene that already holds a live button, then drives it with
// simulated taps and frames. The scene and its button are built first, and each test then lays the
// help over them with open(), so a tap can land either on the overlay or on what lies beneath.
// belowTaps counts the taps that got through, while callsNamed() gives the onSceneEnter reports in
// order. Closing fades the help before it leaves the scene, so tests let frames pass between a tap
// and their checks. HelpFit repeats the setup for several frame sizes.
class HelpTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        scene = engine::Scene::create();
        // A button of the screen below, where the help's page does not cover it.
        below = MenuItemSpriteFrame::create("title_icon_help.png", "title_icon_help.png",
                                            [this](engine::Ref*) { ++belowTaps; });
        below->setPosition(engine::Vec2(300, 20));
        engine::Menu* menu = engine::Menu::create(below);
        // With the menu at the origin, the button's own position counts from the scene's corner,
        // so it really sits at (300, 20).
        menu->setPosition(engine::Vec2(0, 0));
        scene->addChild(menu, 0);
        runScene(scene.get());
    }
    HelpLayer* open(HelpLayer* help) {
        // The first 28 is the drawing order, above the button's menu at 0; the second is the tag
        // by which a test later checks that the help has gone.
        scene->addChild(help, 28, 28);
        frames(1);
        return help;
    }
    // Gives the first item of the backdrop menu, or null when that menu is absent or empty.
    engine::Node* backdropItem(HelpLayer* help) const {
        engine::Node* menu = help->getChildByTag(HelpLayer::kTagBackdrop);
        return menu && !menu->getChildren().empty() ? menu->getChildren()[0] : nullptr;
    }

    // Holds the whole tree for the length of a test; below is a plain pointer and relies on the
    // scene keeping its menu.
    engine::RefPtr<engine::Scene> scene;
    MenuItemSpriteFrame* below = nullptr;
    int belowTaps = 0;
};

TEST_F(HelpTest, OpeningReportsHelpAndClosingReportsTheTitle) {
    HelpLayer* help = open(HelpLayer::create());
    EXPECT_EQ(help->getBackScene(), GameSceneCode::Title);
    EXPECT_EQ(callsNamed("onSceneEnter"), std::vector<std::string>{"onSceneEnter:3"});
    ASSERT_EQ(help->getPages().size(), 1u);
    EXPECT_EQ(help->getPages()[0].get(), help->getChildByTag(HelpLayer::kTagPage));
    tap(backdropItem(help));
    frames(1);
    EXPECT_EQ(help->getParent(), scene.get()) << "fading first";
    // One frame after the tap the help is still attached; 0.3 seconds is enough for the fade to
    // end and the removal to follow.
    wait(0.3f);
    EXPECT_EQ(scene->getChildByTag(28), nullptr);
    EXPECT_EQ(callsNamed("onSceneEnter"), (std::vector<std::string>{"onSceneEnter:3", "onSceneEnter:1"}));
}

TEST_F(HelpTest, TapsDuringTheFadeDoNotReportTwice) {
    HelpLayer* help = open(HelpLayer::createWithDefinedBackScene(GameSceneCode::Pause));
    // The help leaves the scene during this test, so this reference keeps it alive for the checks
    // afterwards.
    engine::RefPtr<HelpLayer> keep(help);
    engine::Node* backdrop = backdropItem(help);
    // Worked out once, while the help is in place, so that every tap hits the same point whatever
    // the fade does.
    const engine::Vec2 at = screens_test::worldCentre(backdrop);
    finger.tap(at);
    frames(5);
    finger.tap(at);
    frames(5);
    finger.tap(at);
    wait(1.0f);
    EXPECT_EQ(help->getParent(), nullptr);
    // The closing report follows the scene the help was created with: 4 for Pause here, where the
    // default Title gives 1.
    EXPECT_EQ(callsNamed("onSceneEnter"), (std::vector<std::string>{"onSceneEnter:3", "onSceneEnter:4"}));
    EXPECT_EQ(belowTaps, 0);
    // The fades of a removed help were stopped with it: calling the removal again changes nothing.
    help->removeHelp();
    EXPECT_EQ(callsNamed("onSceneEnter").size(), 2u);
}

TEST_F(HelpTest, BackdropKeepsTouchesFromTheScreenBelow) {
    HelpLayer* help = open(HelpLayer::create());
    tap(below);
    EXPECT_EQ(belowTaps, 0);
    wait(0.3f);
    EXPECT_EQ(help->getParent(), nullptr) << "the tap closed the help instead";
    tap(below);
    EXPECT_EQ(belowTaps, 1);
}

struct FitCase {
    const char* name;
    float frameW, frameH;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of its
// raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class HelpFit : public HelpTest, public ::testing::WithParamInterface<FitCase> {
protected:
    engine::Size frameSize() const override { return engine::Size(GetParam().frameW, GetParam().frameH); }
};

TEST_P(HelpFit, BackdropStretchesOverTheWindowAndThePageKeepsItsProportions) {
    HelpLayer* help = open(HelpLayer::create());
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect backdrop = worldBox(backdropItem(help));
    EXPECT_NEAR(backdrop.getMinX(), 0, 0.01f);
    EXPECT_NEAR(backdrop.getMinY(), 0, 0.01f);
    EXPECT_NEAR(backdrop.getMaxX(), win.width, 0.01f);
    EXPECT_NEAR(backdrop.getMaxY(), win.height, 0.01f);
    engine::Node* page = help->getChildByTag(HelpLayer::kTagPage);
    EXPECT_FLOAT_EQ(page->getScaleX(), page->getScaleY());
    // The smaller ratio wins, so the page fits both ways: a 320 by 568 window gives min(1, 1.18) =
    // 1, leaving spare height rather than cutting the sides.
    EXPECT_FLOAT_EQ(page->getScaleX(), std::min(win.width / 320, win.height / 480));
    EXPECT_EQ(page->getPosition(), engine::Vec2(win.width / 2, win.height / 2));
    const engine::Rect box = worldBox(page);
    EXPECT_GE(box.getMinX(), 0);
    EXPECT_GE(box.getMinY(), 0);
    EXPECT_LE(box.getMaxX(), win.width);
    EXPECT_LE(box.getMaxY(), win.height);
}

// The frames have width to height ratios of 0.667, 0.5625 and 0.75: equal to the 320 by 480
// layout, narrower and wider, so either side may be the one that limits the page.
INSTANTIATE_TEST_SUITE_P(Phones, HelpFit,
                         ::testing::Values(FitCase{"Frame640x960", 640, 960}, FitCase{"Frame1080x1920", 1080, 1920},
                                           FitCase{"Frame1536x2048", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
