// The shared pop-up and button widgets: which touches the panel and the modal layer claim and
// swallow, the press feedback of the sprite-frame button, and the pass-through menu's drag rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/sprite.h"
#include "engine/render/image.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture2d.h"
#include "engine/ui/menu_item_sprite.h"
#include "game/screens/base_pop_up_layer.h"
#include "game/screens/menu_item_sprite_frame.h"
#include "game/screens/menu_unswallows_touches.h"
#include "game/screens/modal_layer.h"
#include "widgets_screen_fixture.h"

namespace pelmora {
namespace {

using screens_test::Underneath;
using screens_test::worldCentre;

// A plain picture of exactly `w` x `h` points.
engine::Sprite* picture(float w, float h) {
    // The sprite gets its size from the rectangle alone and uses no sheet frame, so a test can do
    // exact arithmetic on the button's width.
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(0, 0, w, h));
    return sprite;
}

// Base of the widget tests. Underneath sits on a node at z-order -10, below every widget the tests
// add at 0 or higher, so its running count of touches shows whether anything above swallowed one:
// a swallowed tap leaves `began` as it was, a passed one adds one.
class WidgetsTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        // Must come first: the base resets the director and loads the sheets that the sprite-frame
        // buttons look their pictures up in.
        ScreenFixture::SetUp();
        scene = engine::Scene::create();
        engine::Node* below = engine::Node::create();
        scene->addChild(below, -10);
        underneath.attach(below);
        // The scene is already running when a test adds its widgets, so they enter the screen at
        // once and can register their touch listeners.
        runScene(scene.get());
    }

    // A screen button below the widgets: a menu of one sprite-frame button at `at`.
    MenuItemSpriteFrame* addScreenButton(engine::Vec2 at, std::vector<std::string>* log, const std::string& name) {
        // The callback keeps the bare `log` pointer, so the vector must outlive every tap on this
        // button; the name is copied.
        MenuItemSpriteFrame* item = MenuItemSpriteFrame::create(
            "title_btn_start.png", "title_btn_start.png", [log, name](engine::Ref*) { log->push_back(name); });
        item->setPosition(at);
        engine::Menu* menu = engine::Menu::create(item);
        // With the menu at the origin, the item's position is also its position in the scene.
        menu->setPosition(engine::Vec2(0, 0));
        scene->addChild(menu, 0);
        return item;
    }

    // An owning reference, so the scene stays valid for the whole test, whatever other owners do
    // with theirs.
    engine::RefPtr<engine::Scene> scene;
    Underneath underneath;
};

// --- BasePopUpLayer ---------------------------------------------------------------------------

struct EdgeCase {
    // Offsets in points from the panel's origin corner, not scene coordinates.
    float x, y;
    bool claimed;
};

class PanelEdges : public WidgetsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PanelEdges, ClaimsTouchesOnTheBoxEdgesIncluded) {
    const EdgeCase& c = GetParam();
    // The panel spans x 40 to 140 and y 60 to 110 in the scene. The case {100, 50} therefore taps
    // (140, 110), the far corner, and must still be claimed, while {100.1, 25} taps (140.1, 85)
    // and must fall through.
    BasePopUpLayer* panel = BasePopUpLayer::create(engine::Color4B(0, 0, 0, 100), 100, 50);
    panel->setPosition(engine::Vec2(40, 60));
    scene->addChild(panel, 5);
    frames(1);
    // Touch in the panel's own coordinates.
    finger.tap(engine::Vec2(40 + c.x, 60 + c.y));
    EXPECT_EQ(underneath.began, c.claimed ? 0 : 1) << "a claimed touch is swallowed";
}

INSTANTIATE_TEST_SUITE_P(Bounds, PanelEdges,
                         ::testing::Values(EdgeCase{0, 0, true}, EdgeCase{100, 50, true}, EdgeCase{100, 0, true},
                                           EdgeCase{50, 25, true}, EdgeCase{-0.1f, 25, false},
                                           EdgeCase{100.1f, 25, false}, EdgeCase{50, 50.1f, false},
                                           EdgeCase{50, -0.1f, false}));

TEST_F(WidgetsTest, DefaultPanelCoversTheWindowButItsOwnMenuStillWorks) {
    std::vector<std::string> log;
    MenuItemSpriteFrame* below = addScreenButton(engine::Vec2(160, 240), &log, "below");
    BasePopUpLayer* panel = BasePopUpLayer::create();
    ASSERT_NE(panel, nullptr);
    // Without arguments the panel takes the window size. A 640 x 960 frame fitted to a width of
    // 320 gives 320 x 480 points, so the taps at (5, 5) and (315, 475) below land just inside
    // opposite corners.
    EXPECT_EQ(panel->getContentSize(), engine::Director::getInstance()->getWinSize());
    EXPECT_EQ(panel->getOpacity(), 100);
    EXPECT_EQ(panel->getColor(), engine::Color3B::BLACK);
    MenuItemSpriteFrame* own = MenuItemSpriteFrame::create("title_icon_help.png", "title_icon_help.png",
                                                           [&log](engine::Ref*) { log.push_back("own"); });
    own->setPosition(engine::Vec2(160, 100));
    engine::Menu* menu = engine::Menu::create(own);
    menu->setPosition(engine::Vec2(0, 0));
    // The menu has to be a child of the panel: children are offered a touch before the panel
    // claims it, while the button in the scene's own menu at z-order 0 comes after it.
    panel->addChild(menu, 1);
    scene->addChild(panel, 5);
    frames(1);

    tap(below);
    finger.tap(engine::Vec2(5, 5));
    finger.tap(engine::Vec2(315, 475));
    EXPECT_TRUE(log.empty()) << "nothing below the panel reacts";
    EXPECT_EQ(underneath.began, 0);
    tap(own);
    EXPECT_EQ(log, std::vector<std::string>{"own"});
}

TEST_F(WidgetsTest, PanelThatLeftTheScreenNoLongerBlocks) {
    std::vector<std::string> log;
    MenuItemSpriteFrame* below = addScreenButton(engine::Vec2(160, 240), &log, "below");
    // The test holds its own reference because the panel is taken out of the scene and added
    // again; without it the removal could drop the last owner.
    engine::RefPtr<BasePopUpLayer> panel(BasePopUpLayer::create());
    scene->addChild(panel.get(), 5);
    frames(1);
    EXPECT_NE(panel->getTouchListener(), nullptr);
    panel->removeFromParentAndCleanup(false);
    EXPECT_EQ(panel->getTouchListener(), nullptr);
    // Adding the panel again does not bring its listener back. It is on the screen above the
    // button, yet the tap gets through. ModalLayer behaves differently and registers anew on each
    // entry.
    scene->addChild(panel.get(), 5);
    frames(1);
    tap(below);
    EXPECT_EQ(log, std::vector<std::string>{"below"});
}

TEST_F(WidgetsTest, DisabledPanelLetsTouchesThroughUntilEnabledAgain) {
    BasePopUpLayer* panel = BasePopUpLayer::create();
    scene->addChild(panel, 5);
    frames(1);
    // The switch works on a panel that is already on the screen, with no frame needed in between.
    panel->setTouchEnable(false);
    finger.tap(engine::Vec2(100, 100));
    EXPECT_EQ(underneath.began, 1);
    panel->setTouchEnable(true);
    finger.tap(engine::Vec2(100, 100));
    // The count is a running total: still 1 means that the second tap was swallowed.
    EXPECT_EQ(underneath.began, 1);
}

TEST_F(WidgetsTest, PanelColoursFollowColourAndOpacity) {
    BasePopUpLayer* panel = BasePopUpLayer::create(engine::Color4B(51, 102, 204, 153), 80, 40);
    // Bytes become fractions of 255: 51 gives 0.2, 102 gives 0.4, 204 gives 0.8 and the opacity
    // 153 gives 0.6.
    for (const engine::Color4F& c : panel->getCornerColors()) {
        EXPECT_FLOAT_EQ(c.r, 0.2f);
        EXPECT_FLOAT_EQ(c.g, 0.4f);
        EXPECT_FLOAT_EQ(c.b, 0.8f);
        EXPECT_FLOAT_EQ(c.a, 0.6f);
    }
    // The corner colours are not multiplied by alpha (red stays 0.2, not 0.2 x 0.6 = 0.12), so the
    // blend function has to be the non-premultiplied one.
    EXPECT_EQ(panel->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());
    panel->setOpacity(255);
    panel->setColor(engine::Color3B(255, 0, 0));
    for (const engine::Color4F& c : panel->getCornerColors()) {
        EXPECT_EQ(c, engine::Color4F(1, 0, 0, 1));
    }
    // Under a half-transparent parent that cascades, the displayed opacity is what counts.
    engine::Node* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(panel);
    parent->setOpacity(51);
    // The panel's own opacity is 255 by now, so the parent's 51 alone sets the result: 51 / 255 =
    // 0.2.
    EXPECT_FLOAT_EQ(panel->getCornerColors()[3].a, 0.2f);

    panel->changeWidth(30);
    // Changing one side keeps the other: the height is still the 40 from creation.
    EXPECT_EQ(panel->getContentSize(), engine::Size(30, 40));
    panel->changeHeight(10);
    panel->changeWidthAndHeight(12, 14);
    // Corner 0 is the origin, 1 is (width, 0) and 3 is (width, height). The order matters to
    // whoever reads the vertices by index.
    EXPECT_EQ(panel->getCornerVertices()[3], engine::Vec2(12, 14));
    EXPECT_EQ(panel->getCornerVertices()[1], engine::Vec2(12, 0));
    panel->setTag(42);
    EXPECT_EQ(panel->getDescription(), "<BasePopUpLayer | Tag = 42>");
}

TEST_F(WidgetsTest, PanelDrawsOneQuadAtItsWorldCorners) {
    // A renderer of the test's own, so the count holds only what this one visit submits and not
    // the frames the director draws.
    engine::NullRenderBackend backend;
    engine::Renderer renderer(&backend);
    engine::Node* holder = engine::Node::create();
    holder->setPosition(engine::Vec2(10, 20));
    holder->setScale(2.0f);
    BasePopUpLayer* panel = BasePopUpLayer::create(engine::Color4B(0, 0, 0, 100), 50, 30);
    panel->setPosition(engine::Vec2(5, 5));
    holder->addChild(panel);
    scene->addChild(holder, 3);
    renderer.beginFrame();
    holder->visit(renderer, engine::AffineTransform::IDENTITY);
    // The plain holder node submits nothing itself, so the single command is the panel's.
    EXPECT_EQ(renderer.getCurrentStats().commands, 1u);
    renderer.endFrame();
    // The holder's offset is added after its scale: 10 + 2 x 5 = 20 and 20 + 2 x 5 = 30 for the
    // origin corner, 10 + 2 x (5 + 50) = 120 and 20 + 2 x (5 + 30) = 90 for the far one.
    EXPECT_EQ(panel->getWorldVertices()[0], engine::Vec2(20, 30));
    EXPECT_EQ(panel->getWorldVertices()[3], engine::Vec2(120, 90));
}

TEST_F(WidgetsTest, AnimateInAndOutFadeThenCallBackOnce) {
    engine::Node* node = engine::Sprite::create();
    scene->addChild(node);
    int calls = 0;
    // Any node will do, here a bare sprite. The opacity drops to 0 within the call, before a frame
    // runs, so the node does not flash at full strength first.
    BasePopUpLayer::animateIn(node, [&calls] { ++calls; });
    EXPECT_EQ(node->getOpacity(), 0);
    // wait rounds up and adds a frame: 0.15 s becomes 10 frames, about 0.167 s, by which time the
    // fade must be over.
    wait(0.15f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(calls, 1);
    // A null callback is allowed; the fade still runs to the end.
    BasePopUpLayer::animateOut(node, nullptr);
    wait(0.15f);
    EXPECT_EQ(node->getOpacity(), 0);
    // The node is already invisible, yet the callback must still come. The longer wait leaves time
    // for an unwanted second call, which would push the total past 2.
    BasePopUpLayer::animateOut(node, [&calls] { ++calls; });
    wait(0.3f);
    EXPECT_EQ(calls, 2);
}

// --- ModalLayer -------------------------------------------------------------------------------

TEST_F(WidgetsTest, ModalLayerSwallowsEveryTouchButItsChildrenComeFirst) {
    std::vector<std::string> log;
    MenuItemSpriteFrame* below = addScreenButton(engine::Vec2(160, 240), &log, "below");
    ModalLayer* modal = ModalLayer::create();
    MenuItemSpriteFrame* close = MenuItemSpriteFrame::create("title_icon_help.png", "title_icon_help.png",
                                                             [&log, modal](engine::Ref* sender) {
                                                                 // Logged before closing, so the callback uses none
                                                                 // of its captures after the layer has begun to leave
                                                                 // the scene.
                                                                 log.push_back("close");
                                                                 modal->menuCloseCallBack(sender);
                                                             });
    close->setPosition(engine::Vec2(160, 60));
    engine::Menu* menu = engine::Menu::create(close);
    menu->setPosition(engine::Vec2(0, 0));
    modal->addChild(menu);
    scene->addChild(modal, 10);
    frames(1);

    tap(below);
    finger.tap(engine::Vec2(1, 1));
    finger.tap(engine::Vec2(319, 479));
    // Unlike the panel, the modal layer makes no test against its box, so a point outside the 320
    // x 480 window is claimed as well.
    finger.tap(engine::Vec2(-50, 900));  // even off the window
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(underneath.began, 0);
    tap(close);
    EXPECT_EQ(log, std::vector<std::string>{"close"});
    EXPECT_EQ(modal->getParent(), nullptr) << "closed";
    // The same tap that was swallowed before now reaches the button, so closing also released the
    // touches.
    tap(below);
    EXPECT_EQ(log, (std::vector<std::string>{"close", "below"}));
}

TEST_F(WidgetsTest, ModalLayerRegistersAFreshListenerOnEachEntry) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Taken as a baseline because the set-up has listeners of its own; only differences from it
    // are compared.
    const std::size_t before = dispatcher->getListenerCount();
    engine::RefPtr<ModalLayer> modal(ModalLayer::create());
    EXPECT_EQ(dispatcher->getListenerCount(), before) << "nothing before it is on the screen";
    // Several rounds catch both ways to get this wrong: a listener left behind makes the count
    // climb, and one not registered again lets the tap through to `underneath`.
    for (int round = 0; round < 3; ++round) {
        scene->addChild(modal.get(), 10);
        EXPECT_EQ(dispatcher->getListenerCount(), before + 1);
        finger.tap(engine::Vec2(30, 30));
        EXPECT_EQ(underneath.began, 0);
        modal->removeFromParentAndCleanup(false);
        EXPECT_EQ(dispatcher->getListenerCount(), before);
    }
    finger.tap(engine::Vec2(30, 30));
    // Exactly 1 also confirms that none of the three earlier taps got through.
    EXPECT_EQ(underneath.began, 1);
}

// --- MenuItemSpriteFrame ----------------------------------------------------------------------

class ButtonTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The pictures are, in order, normal, pressed and disabled.
        item = MenuItemSpriteFrame::create("title_btn_start.png", "title_btn_worldranking.png", "title_new.png",
                                           [this](engine::Ref*) { ++activations; });
        ASSERT_NE(item, nullptr);
        item->setSelectedColor(engine::Color3B(166, 166, 166));
        item->setSelectedScaleRatio(1.2f);
        // A resting scale other than 1 shows whether a release goes back to the button's own scale
        // or merely to 1. Pressed, it grows to 0.9 x 1.2 = 1.08.
        item->setScale(0.9f);
        item->setPosition(engine::Vec2(160, 240));
        engine::Menu* menu = engine::Menu::create(item);
        menu->setPosition(engine::Vec2(0, 0));
        scene->addChild(menu, 1);
        frames(1);
    }
    MenuItemSpriteFrame* item = nullptr;
    int activations = 0;
};

TEST_F(ButtonTest, FramesComeFromTheSheetAndEmptyNamesGiveNoImage) {
    auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("title_btn_start.png")));
    EXPECT_NE(item->getDisabledImage(), nullptr);
    MenuItemSpriteFrame* bare = MenuItemSpriteFrame::create("title_icon_help.png", "", "");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSelectedImage(), nullptr);
    EXPECT_EQ(bare->getDisabledImage(), nullptr);
    // A normal frame the cache does not know yields no item at all, so callers must check for null
    // before using the result.
    EXPECT_EQ(MenuItemSpriteFrame::create("no_such_frame.png", "", ""), nullptr);
}

TEST_F(ButtonTest, PressTintsAndScalesThenReleaseRestoresAndActivatesOnce) {
    screens_test::Finger f(3);
    f.began(worldCentre(item));
    // Tint and picture change within the touch call; only the scale needs frames to reach its
    // target, hence the wait before it is checked.
    EXPECT_EQ(item->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage());
    wait(0.1f);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.08f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 1.08f);
    f.ended(engine::Vec2(160, 240));
    EXPECT_EQ(activations, 1);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.9f) << "at once, not eased";
    EXPECT_EQ(item->getColor(), engine::Color3B::WHITE);
    // Time passes once more to show that no scaling left over from the press pulls the button away
    // from 0.9.
    wait(0.2f);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.9f);
}

TEST_F(ButtonTest, AOnePictureButtonTurnsGreyWhilePressed) {
    MenuItemSpriteFrame* grey = MenuItemSpriteFrame::createGreyWhenPressed("title_icon_help.png", nullptr);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getSelectedColor(), MenuItemSpriteFrame::kPressedGrey);
    auto* normal = dynamic_cast<engine::Sprite*>(grey->getNormalImage());
    auto* pressed = dynamic_cast<engine::Sprite*>(grey->getSelectedImage());
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    // Both pictures use this same frame, so the grey tint is the only sign of a press.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("title_icon_help.png");
    EXPECT_TRUE(normal->isFrameDisplayed(frame));
    EXPECT_TRUE(pressed->isFrameDisplayed(frame));
    grey->selected();
    EXPECT_EQ(grey->getColor(), MenuItemSpriteFrame::kPressedGrey);
    grey->unselected();
    EXPECT_EQ(grey->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(MenuItemSpriteFrame::createGreyWhenPressed("no_such_frame.png", nullptr), nullptr);
}

TEST_F(ButtonTest, FastSlidesOffAndBackKeepTheRestingScaleAndColour) {
    screens_test::Finger f(4);
    const engine::Vec2 on = worldCentre(item);
    const engine::Vec2 off(on.x, on.y + 200);
    f.began(on);
    frames(1);
    // Each slide gets a single frame, so every press or release interrupts the scaling before it.
    // A button that took its current scale as the resting one would grow a little with each return
    // instead of ending at 0.9.
    for (int i = 0; i < 4; ++i) {
        f.moved(off);
        frames(1);
        f.moved(on);
        frames(1);
    }
    f.moved(off);
    f.ended(off);
    EXPECT_EQ(activations, 0) << "released off the button";
    wait(0.2f);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(item->getScaleY(), 0.9f);
    EXPECT_EQ(item->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(item->getRestingScale(), engine::Vec2(0.9f, 0.9f));
}

TEST_F(ButtonTest, DisabledButtonChangesNothingAndRunsNothing) {
    item->setEnabled(false);
    // A disabled item is not offered the touch by its menu; press it the way a menu would, too.
    tap(item);
    item->selected();
    wait(0.1f);
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.9f);
    EXPECT_EQ(item->getColor(), engine::Color3B::WHITE);
    // Called directly, past the menu's own check, so the item itself must refuse to run its
    // callback while disabled.
    item->activate();
    item->unselected();
    EXPECT_EQ(activations, 0);
    // The disabled picture must survive the selected() and unselected() calls above, which swap
    // pictures on an enabled button.
    EXPECT_EQ(item->getShownImage(), item->getDisabledImage());
}

TEST_F(ButtonTest, TargetAndSelectorFormCallsTheMember) {
    // The target has no engine base class, so this form of create must accept a plain object. It
    // lives on the stack and has to outlast the activation below.
    struct Target {
        int hits = 0;
        void touched(engine::Ref*) { ++hits; }
    } target;
    MenuItemSpriteFrame* other = MenuItemSpriteFrame::create("title_icon_help.png", "title_icon_help.png",
                                                             &target, &Target::touched);
    ASSERT_NE(other, nullptr);
    other->activate();
    EXPECT_EQ(target.hits, 1);
}

// --- MenuUnswallowsTouches --------------------------------------------------------------------

struct DragCase {
    // Horizontal distance in points from the button's centre, where the press starts; negative
    // means to the left.
    float drag;
    bool activates;
};

class PassThroughMenu : public WidgetsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PassThroughMenu, DragBeyondAQuarterOfTheButtonDropsThePress) {
    int activations = 0;
    engine::MenuItemSprite* button =
        engine::MenuItemSprite::create(picture(100, 40), picture(100, 40), [&activations](engine::Ref*) { ++activations; });
    button->setPosition(engine::Vec2(160, 200));
    MenuUnswallowsTouches* menu = MenuUnswallowsTouches::create(button, static_cast<engine::MenuItem*>(nullptr));
    menu->setPosition(engine::Vec2(0, 0));
    scene->addChild(menu, 1);
    frames(1);
    // The drag limit is a quarter of this width, 25 points, so the cases only mean what they say
    // if the button is exactly 100 wide.
    ASSERT_FLOAT_EQ(button->getBoundingBox().size.width, 100.0f);
    // Before any touch the start holds a point far outside the window.
    EXPECT_EQ(menu->getTouchStart(), engine::Vec2(-1000, -1000));

    screens_test::Finger f(7);
    f.began(engine::Vec2(160, 200));
    EXPECT_EQ(menu->getTouchStart(), engine::Vec2(160, 200));
    EXPECT_EQ(underneath.began, 1) << "the touch goes on to the nodes below";
    f.moved(engine::Vec2(160 + GetParam().drag, 200));  // still on the button
    // Dropping a press sets the flag and deselects the button at once, during the move rather than
    // at the release.
    EXPECT_EQ(menu->getIsMovedAway(), !GetParam().activates);
    EXPECT_EQ(button->isSelected(), GetParam().activates);
    f.moved(engine::Vec2(165, 200));  // back near the start: a dropped press stays dropped
    f.ended(engine::Vec2(165, 200));
    EXPECT_EQ(activations, GetParam().activates ? 1 : 0);
    // The node below gets the end of the touch too, whether or not the menu dropped its press.
    EXPECT_EQ(underneath.ended, 1);
}

// A drag of exactly 25 keeps the press, so the limit itself is still allowed; -26 shows that the
// distance counts in both directions.
INSTANTIATE_TEST_SUITE_P(Drags, PassThroughMenu,
                         ::testing::Values(DragCase{30, false}, DragCase{20, true}, DragCase{25, true},
                                           DragCase{-26, false}));

TEST_F(WidgetsTest, PassThroughMenuStillFollowsTheFingerBetweenButtons) {
    std::vector<std::string> log;
    auto make = [&log](const std::string& name) {
        return engine::MenuItemSprite::create(picture(40, 40), picture(40, 40),
                                              [&log, name](engine::Ref*) { log.push_back(name); });
    };
    engine::MenuItemSprite* a = make("a");
    engine::MenuItemSprite* b = make("b");
    // The 40-point buttons span x 80 to 120 and 125 to 165, so x = 110 is on the first and x = 140
    // on the second.
    a->setPosition(engine::Vec2(100, 100));
    b->setPosition(engine::Vec2(145, 100));
    MenuUnswallowsTouches* menu = MenuUnswallowsTouches::createWithArray({a, b});
    menu->setPosition(engine::Vec2(0, 0));
    scene->addChild(menu, 1);
    frames(1);
    screens_test::Finger f(8);
    f.began(engine::Vec2(110, 100));
    // A quarter of 40 is 10 points, so this drag would drop the press if the finger were still on
    // the first button; landing on another item takes precedence.
    f.moved(engine::Vec2(140, 100));  // 30 points, but onto the other button: the press moves
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
    f.ended(engine::Vec2(140, 100));
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    // A touch on no button is not claimed by the menu and still reaches below.
    finger.tap(engine::Vec2(300, 400));
    // One for the drag, which passed through the menu, and one for this tap.
    EXPECT_EQ(underneath.began, 2);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace pelmora
