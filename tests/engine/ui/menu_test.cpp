// Menus: which touches they claim and swallow, selection while the finger slides, activation on
// release, sprite item images, toggles, and item alignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/render/display_scale.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_sprite.h"
#include "engine/ui/menu_item_toggle.h"
#include "tests/support/touch_driver.h"

using namespace engine;
using touch_driver::Finger;

namespace {

// A solid white sprite of w by h. The size is what the tests depend on, since an item's touch area
// and its place in an aligned row follow from it.
Sprite* picture(int w, int h) {
    return Sprite::createWithTexture(Texture2D::createWithImage(Image(w, h, {255, 255, 255, 255}), "button"));
}

// The three images are separate sprites, so comparing getShownImage() with them by pointer tells
// which state is on show. The callback copies the name but keeps the raw log pointer, so the log
// must stay alive as long as the item can be activated.
MenuItemSprite* button(std::vector<std::string>* log, const std::string& name, int w = 40, int h = 20) {
    return MenuItemSprite::create(picture(w, h), picture(w, h), picture(w, h),
                                  [log, name](Ref*) { log->push_back(name); });
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setContentScaleFactor(1.0f);
        auto* director = Director::getInstance();
        // The director is a singleton, so anything an earlier test left in it is dropped before
        // the sizes are set.
        director->reset();
        director->setFrameSize(Size(320, 480));
        director->setDesignResolutionSize(320, 480, director->getResolutionPolicy());
        scene_ = Scene::create();
        Node* below = Node::create();
        // This node sits at order 0 and the menu at order 1, so its counter rises only for a touch
        // that the menu lets through.
        scene_->addChild(below, 0);
        underneath_.attach(below);
        a_ = button(&log_, "a");
        b_ = button(&log_, "b");
        menu_ = Menu::create(a_.get(), b_.get());
        // With the menu at the origin, item positions are also scene points. The first item then
        // spans 80 to 120 by 90 to 110, and the second 180 to 220 by 90 to 110.
        menu_->setPosition(Vec2::ZERO);
        a_->setPosition(Vec2(100, 100));
        b_->setPosition(Vec2(200, 100));
        scene_->addChild(menu_, 1);
        director->runWithScene(scene_);
        // A first frame brings the scene up before a test sends touches to it.
        director->mainLoop(1.0f / 60.0f);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // Members are destroyed in reverse order. The pool goes last, after the RefPtr members have
    // let go of their nodes, and the log outlives the items whose callbacks point at it.
    AutoreleasePool pool_;
    std::vector<std::string> log_;
    RefPtr<Scene> scene_;
    RefPtr<Menu> menu_;
    RefPtr<MenuItemSprite> a_, b_;
    touch_driver::Underneath underneath_;
};

}  // namespace

// One touch goes from the first item to the second, into empty space and back to the first. The
// log holds a single "a", so only the item under the finger at release fires, and passing over the
// second leaves no entry.
TEST_F(MenuTest, PressSlideAndReleaseActivateTheItemUnderTheFinger) {
    Finger finger(1);
    finger.began({100, 100});
    EXPECT_TRUE(a_->isSelected());
    EXPECT_EQ(a_->getShownImage(), a_->getSelectedImage());
    EXPECT_EQ(underneath_.began, 0) << "claimed and swallowed";
    finger.moved({200, 105});
    EXPECT_FALSE(a_->isSelected());
    EXPECT_TRUE(b_->isSelected());
    // Leaving the items clears the selection but does not end the menu's claim: the same finger
    // can come back and select again, as the next move shows.
    finger.moved({150, 300});
    EXPECT_FALSE(b_->isSelected()) << "off every item";
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
    finger.moved({95, 95});
    finger.ended({95, 95});
    EXPECT_EQ(log_, std::vector<std::string>{"a"});
    EXPECT_FALSE(a_->isSelected());
    EXPECT_EQ(a_->getShownImage(), a_->getNormalImage());
}

TEST_F(MenuTest, ReleaseOffTheItemsActivatesNothingAndCancelDoesNotActivate) {
    Finger finger(1);
    finger.began({100, 100});
    finger.moved({10, 10});
    finger.ended({10, 10});
    finger.began({200, 100});
    // The second item is still selected when the cancel arrives, so the empty log shows that a
    // cancel deselects without activating.
    finger.cancelled({200, 100});
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(b_->isSelected());
}

TEST_F(MenuTest, OnlyEnabledVisibleItemsClaimTouches) {
    struct Case {
        const char* name;
        Vec2 where;
        bool claimed;
    };
    b_->setEnabled(false);
    EXPECT_EQ(b_->getShownImage(), b_->getDisabledImage());
    a_->setVisible(true);
    // The enabled item is 40 by 20 around (100, 100). Its right edge is at x = 120, so 119 is one
    // point inside and 121 one point outside.
    const Case cases[] = {
        {"on the enabled item", {119, 109}, true},
        {"just outside the enabled item", {121, 100}, false},
        {"on the disabled item", {200, 100}, false},
        {"on empty space", {160, 400}, false},
    };
    for (const Case& c : cases) {
        // The counter runs on over the whole test, so the difference is checked: 0 when the menu
        // claimed the touch, 1 when it reached the node below.
        int before = underneath_.began;
        Finger finger(1);
        finger.began(c.where);
        EXPECT_EQ(underneath_.began - before, c.claimed ? 0 : 1) << c.name;
        finger.ended(c.where);
    }
    // Of the four taps only the first ended on an enabled item, which leaves exactly one entry.
    EXPECT_EQ(log_, std::vector<std::string>{"a"});
    a_->setVisible(false);
    Finger finger(2);
    finger.began({100, 100});
    EXPECT_FALSE(a_->isSelected()) << "an invisible item takes nothing";
    finger.ended({100, 100});
    menu_->setEnabled(false);
    // The item is shown again so that the menu's own disabled state is the only thing left to stop
    // this tap.
    a_->setVisible(true);
    finger.began({100, 100});
    finger.ended({100, 100});
    EXPECT_EQ(log_.size(), 1u) << "a disabled menu takes nothing";
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // The menu leaves its parent while it is still handling the release. The fixture's menu_ holds
    // a reference, so the object outlives the removal and its parent can be checked afterwards.
    a_->setCallback([this](Ref*) { menu_->removeFromParent(); log_.push_back("removed"); });
    Finger finger(1);
    finger.began({100, 100});
    finger.ended({100, 100});
    EXPECT_EQ(log_, std::vector<std::string>{"removed"});
    EXPECT_EQ(menu_->getParent(), nullptr);
}

TEST_F(MenuTest, ToggleAdvancesBeforeCallingBack) {
    std::vector<unsigned> seen;
    // The sender is the toggle itself, not the sub-item on show, so the callback can cast it and
    // read the index.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        button(&log_, "on"), button(&log_, "off"), button(&log_, "third"));
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(Vec2(160, 200));
    menu_->addChild(toggle);
    Finger finger(1);
    // Three sub-items and a start at index 0: the taps move to 1, 2, back round to 0, then 1. Had
    // the callback run before the step, the list would begin with 0.
    for (int i = 0; i < 4; ++i) {
        finger.began({160, 200});
        finger.ended({160, 200});
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));
    EXPECT_TRUE(log_.empty()) << "the sub-items' own callbacks do not run";
    // Valid indices are 0 to 2. An index of 7 is ignored rather than clamped or wrapped, so the 1
    // from the last tap stays.
    toggle->setSelectedIndex(7);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems()[0].get());
    toggle->setEnabled(false);
    // Calling activate() directly goes past the menu's touch test, so it is the toggle's own
    // enabled check that keeps the index. Disabling also reaches the sub-items, as the last line
    // checks.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 0u) << "a disabled toggle keeps its index";
    EXPECT_FALSE(toggle->getSubItems()[1]->isEnabled());
}

TEST_F(MenuTest, AlignmentWithPadding) {
    RefPtr<Menu> row = Menu::create(button(&log_, "1", 40, 20), button(&log_, "2", 60, 30), button(&log_, "3", 20, 10));
    // The row starts at -70. The centres follow as -70 + 20 = -50, then -50 + 20 + 10 + 30 = 10,
    // then 10 + 30 + 10 + 10 = 60.
    row->alignItemsHorizontallyWithPadding(10);
    const auto& items = row->getChildren();
    ASSERT_EQ(items.size(), 3u);
    // Total 40 + 60 + 20 + 2 x 10 = 140, centred on 0.
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), -50);
    EXPECT_FLOAT_EQ(items[1]->getPositionX(), 10);
    EXPECT_FLOAT_EQ(items[2]->getPositionX(), 60);
    EXPECT_FLOAT_EQ(items[1]->getPositionY(), 0);
    // Going down from 35, the centres are 35 - 10 = 25, then 25 - 10 - 5 - 15 = -5, then -5 - 15 -
    // 5 - 5 = -30. The x positions left by the row are set back to 0.
    row->alignItemsVerticallyWithPadding(5);
    // Total 20 + 30 + 10 + 2 x 5 = 70, first item on top.
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 25);
    EXPECT_FLOAT_EQ(items[1]->getPositionY(), -5);
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), -30);
    EXPECT_FLOAT_EQ(items[2]->getPositionX(), 0);
}

// The normal image is required, and without it create() gives null. The selected and disabled
// images are optional: those states then show the normal image, and the item takes its size from
// it.
TEST(MenuItemSprite, NeedsANormalImageAndFallsBack) {
    AutoreleasePool pool;
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr), nullptr);
    RefPtr<MenuItemSprite> item = MenuItemSprite::create(picture(30, 10), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 10));
    item->selected();
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());
    item->setEnabled(false);
    EXPECT_EQ(item->getShownImage(), item->getNormalImage());
    item->setColor(Color3B(166, 166, 166));
    EXPECT_EQ(item->getNormalImage()->getDisplayedColor(), Color3B(166, 166, 166)) << "images take the item's colour";
}
