// The choose button of the item pop-up: two looks, a check mark and the item's little animation.
#include "game/screens/menu_item_choose_button.h"

#include "engine/actions/call_func.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/ease_bounce_in_out.h"
#include "engine/actions/fade_in.h"
#include "engine/actions/fade_out.h"
#include "engine/actions/remove_self.h"
#include "engine/actions/repeat_forever.h"
#include "engine/actions/rotate_by.h"
#include "engine/actions/scale_to.h"
#include "engine/actions/sequence.h"
#include "engine/actions/spawn.h"
#include "engine/actions/speed.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu_item_sprite.h"

namespace pelmora {

namespace {

// Builds a two-faced toggle button and keeps its index, its status and its check mark in step.
// init() makes the fixed parts; setup() comes after it, adds the moving picture and can swap it
// later. A tap goes through activate(), while showChosen() sets the same state from code. Press
// feedback runs separately, as one tagged scale action at a time.
const engine::Color3B kDisabledGrey(166, 166, 166);
constexpr const char* kSpeedKey = "updateActionSpeed";
constexpr float kSlowTurn = 1.0f;
constexpr float kFastTurn = 3.0f;

// Makes one face of the toggle. Both faces use the same grey disabled image, so only the check
// mark tells them apart then. One missing frame gives null, which makes init() fail.
engine::MenuItemSprite* look(const char* normal, const char* pressed) {
    engine::Sprite* n = engine::Sprite::createWithSpriteFrameName(normal);
    engine::Sprite* p = engine::Sprite::createWithSpriteFrameName(pressed);
    engine::Sprite* d = engine::Sprite::createWithSpriteFrameName("main_popup_btn_item.png");
    if (!n || !p || !d) return nullptr;
    d->setColor(kDisabledGrey);
    return engine::MenuItemSprite::create(n, p, d);
}

// The picture of the slow and small items: the grey stick with the coloured one over it, both
// centred on the button. The coloured one, which the item moves; nullptr when a frame is missing.
engine::Sprite* addStickPictures(engine::Node* button, const engine::Vec2& centre) {
    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName("main_frame_item_stick_2.png");
    engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("main_frame_item_stick_1.png");
    // Checked before either is added, so a missing frame leaves no half picture.
    if (!base || !top) return nullptr;
    base->setPosition(centre);
    button->addChild(base, MenuItemChooseButton::kTagPicture, MenuItemChooseButton::kTagPicture);
    top->setPosition(centre);
    button->addChild(top, MenuItemChooseButton::kTagPictureTop, MenuItemChooseButton::kTagPictureTop);
    return top;
}

}  // namespace

MenuItemChooseButton* MenuItemChooseButton::create() {
    auto* button = new MenuItemChooseButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool MenuItemChooseButton::init() {
    engine::MenuItemSprite* notChosen = look("main_popup_btn_item.png", "main_popup_btn_item_use.png");
    // The same frames with their roles swapped, so a press previews the other face. The order
    // matters: index 0 is not chosen and 1 is chosen, the reverse of the status values.
    engine::MenuItemSprite* chosen = look("main_popup_btn_item_use.png", "main_popup_btn_item.png");
    if (!notChosen || !chosen) return false;
    if (!initWithCallback(nullptr, {notChosen, chosen})) return false;
    setSelectedIndex(0);
    const engine::Size size = getContentSize();

    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("main_popup_checkbox.png");
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("main_popup_checkbox_check.png");
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("main_frame_item_back.png");
    if (!box || !mark || !frame) return false;
    box->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Shares of the button's size: on a 200 by 100 button the box centres on (16, 92).
    box->setPosition(engine::Vec2(0.08f * size.width, 0.92f * size.height));
    addChild(box, kTagCheckBox, kTagCheckBox);
    const engine::Rect boxArea = box->getBoundingBox();
    mark->setPosition(engine::Vec2(boxArea.getMidX(), boxArea.getMidY()));
    mark->setVisible(false);
    addChild(mark, kTagCheckMark, kTagCheckMark);
    frame->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    addChild(frame, kTagFrame, kTagFrame);

    status_ = kStatusNotChosen;
    restingScale_ = 1.0f;
    return true;
}

void MenuItemChooseButton::setup(ItemType type) {
    // Drops the old picture and its timer, so setup() can run again for another type. The box,
    // mark and frame (100 to 102) stay. If the new picture's frames are missing, the button is
    // left without one.
    for (int tag = 103; tag <= 106; ++tag) removeChildByTag(tag, true);
    unschedule(kSpeedKey);
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);

    switch (type) {
        case ItemType::Slow: {
            engine::Sprite* top = addStickPictures(this, centre);
            if (!top) return;
            top->setName(kRotateName);
            // The Speed wrapper lets updateActionSpeed() change the pace without restarting the
            // turn, so the angle does not jump.
            engine::Speed* speed =
                engine::Speed::create(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 30.0f)), kSlowTurn);
            speed->setTag(kSpeedActionTag);
            top->runAction(speed);
            schedule([this](float dt) { updateActionSpeed(dt); }, 4.0f, kSpeedKey);
            break;
        }
        case ItemType::Defender: {
            engine::Sprite* barrier = engine::Sprite::createWithSpriteFrameName("main_frame_item_barrier.png");
            if (!barrier) return;
            barrier->setPosition(centre);
            addChild(barrier, kTagPicture, kTagPicture);
            engine::Sprite* picture = barrier;
            // The raw pointer holds because the barrier itself runs this action. Each ring fades
            // and grows to double size, then removes itself after 0.5 s, while a round lasts about
            // 1 s, so rings do not pile up. As a child of the barrier it also goes when setup()
            // removes the picture.
            auto pulse = engine::CallFunc::create([picture] {
                engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName("main_frame_item_barrier.png");
                if (!ring) return;
                const engine::Size s = picture->getContentSize();
                ring->setPosition(engine::Vec2(s.width / 2, s.height / 2));
                ring->setOpacity(200);
                picture->addChild(ring, kTagPulse, kTagPulse);
                ring->runAction(engine::Sequence::create(
                    engine::Spawn::create(engine::FadeOut::create(0.5f), engine::ScaleTo::create(0.5f, 2.0f)),
                    engine::RemoveSelf::create()));
            });
            barrier->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::FadeIn::create(0.5f), pulse, engine::FadeIn::create(0.5f))));
            break;
        }
        case ItemType::Small: {
            engine::Sprite* top = addStickPictures(this, centre);
            if (!top) return;
            // Only the width changes: halved in 0.5 s, held 1 s, restored in 0.5 s, held 1 s, a 3
            // s round.
            top->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.5f, 0.5f, 1.0f), engine::DelayTime::create(1.0f),
                engine::ScaleTo::create(0.5f, 1.0f, 1.0f), engine::DelayTime::create(1.0f))));
            break;
        }
    }
}

// Scheduling again under the same key sets the next wait. The first call, 4 s after setup(),
// raises the speed from 1 to 3 and asks for 1 s; the next restores 1 and asks for 4 s. At 30
// degrees a second that is 120 degrees slow, then 90 fast.
void MenuItemChooseButton::updateActionSpeed(float) {
    engine::Node* top = getChildByName(kRotateName);
    auto* speed = top ? dynamic_cast<engine::Speed*>(top->getActionByTag(kSpeedActionTag)) : nullptr;
    if (!speed) return;
    if (speed->getSpeed() > kSlowTurn) {
        speed->setSpeed(kSlowTurn);
        schedule([this](float dt) { updateActionSpeed(dt); }, 4.0f, kSpeedKey);
    } else {
        speed->setSpeed(kFastTurn);
        schedule([this](float dt) { updateActionSpeed(dt); }, 1.0f, kSpeedKey);
    }
}

void MenuItemChooseButton::activate() {
    // Reads the index before the base call flips it, so 0 here means the tap is choosing the item.
    // Status and mark are set first so that the callback sees the new state.
    status_ = getSelectedIndex() == 0 ? kStatusChosen : kStatusNotChosen;
    if (engine::Node* mark = getChildByTag(kTagCheckMark)) mark->setVisible(status_ == kStatusChosen);
    // The callback may drop the last other reference to this button.
    engine::RefPtr<MenuItemChooseButton> keep(this);
    engine::MenuItemToggle::activate();
    setScale(restingScale_);
}

void MenuItemChooseButton::showChosen(bool chosen) {
    status_ = chosen ? kStatusChosen : kStatusNotChosen;
    // The index must move with the status, because the next activate() works out its result from
    // the index.
    setSelectedIndex(chosen ? 1 : 0);
    if (engine::Node* mark = getChildByTag(kTagCheckMark)) mark->setVisible(chosen);
}

void MenuItemChooseButton::selected() {
    engine::MenuItemToggle::selected();
    // Starting from a fixed 1.0, not the current scale, makes quick repeated presses aim at 0.9
    // each time instead of shrinking further to 0.81.
    restingScale_ = 1.0f;
    stopActionByTag(kPressActionTag);
    engine::ScaleTo* press = engine::ScaleTo::create(0.05f, 0.9f * restingScale_);
    press->setTag(kPressActionTag);
    runAction(press);
}

void MenuItemChooseButton::unselected() {
    engine::MenuItemToggle::unselected();
    // The press may still be shrinking the button, and two scale actions at once would fight over
    // it.
    stopActionByTag(kPressActionTag);
    engine::EaseBounceInOut* release = engine::EaseBounceInOut::create(engine::ScaleTo::create(0.05f, restingScale_));
    release->setTag(kPressActionTag);
    runAction(release);
}

}  // namespace pelmora
