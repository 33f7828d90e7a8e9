// The press feedback of the shared button: scale eased over 0.1 s, tint while held.
#include "game/screens/menu_item_sprite_frame.h"

#include "engine/actions/scale_to.h"
#include "engine/nodes/sprite.h"

namespace pelmora {

namespace {

// Turns frame names into the button's state images and animates a press around a remembered
// resting look. The create overloads end in one factory, which deletes the item when its set-up
// fails. selected() records the resting scale and colour, and unselected() and activate() put them
// back, so both rely on an earlier selected(). One action tag is shared by press and release, so
// that a new ease replaces the running one.
engine::Node* spriteForFrame(const std::string& name) {
    if (name.empty()) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(name);
}

}  // namespace

MenuItemSpriteFrame::MenuItemSpriteFrame() = default;

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const Callback& callback) {
    return create(normal, selected, std::string(), callback);
}

MenuItemSpriteFrame* MenuItemSpriteFrame::createGreyWhenPressed(const std::string& frame, const Callback& callback) {
    MenuItemSpriteFrame* item = create(frame, frame, callback);
    if (item) item->setSelectedColor(kPressedGrey);
    return item;
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemSpriteFrame* MenuItemSpriteFrame::create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled, const Callback& callback) {
    auto* item = new MenuItemSpriteFrame();
    if (!item->initWithFrameNames(normal, selected, disabled, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSpriteFrame::initWithFrameNames(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, const Callback& callback) {
    return initWithNormalSprite(spriteForFrame(normal), spriteForFrame(selected), spriteForFrame(disabled),
                                callback);
}

void MenuItemSpriteFrame::selected() {
    engine::MenuItemSprite::selected();
    if (!isEnabled()) return;
    if (engine::Action* running = getActionByTag(kScaleActionTag)) {
        // Still easing from an earlier press or release: the resting values are the ones to keep.
        stopAction(running);
    } else {
        // Read only when no ease is running. With a resting scale of 1 and a ratio of 0.9, a press
        // caught at 0.95 would otherwise make 0.95 the new resting scale, and the button would
        // shrink tap by tap.
        restingScale_ = engine::Vec2(getScaleX(), getScaleY());
        restingColor_ = getColor();
    }
    // Each axis is scaled on its own, so a button stretched unevenly keeps its proportions. The
    // default ratio of 1 gives no visible change.
    engine::Action* press = engine::ScaleTo::create(kScaleSeconds, selectedScaleRatio_ * restingScale_.x,
                                                    selectedScaleRatio_ * restingScale_.y);
    press->setTag(kScaleActionTag);
    runAction(press);
    setColor(selectedColor_);
}

void MenuItemSpriteFrame::unselected() {
    engine::MenuItemSprite::unselected();
    if (!isEnabled()) return;
    stopActionByTag(kScaleActionTag);
    engine::Action* release = engine::ScaleTo::create(kScaleSeconds, restingScale_.x, restingScale_.y);
    release->setTag(kScaleActionTag);
    runAction(release);
    setColor(restingColor_);
}

void MenuItemSpriteFrame::activate() {
    if (!isEnabled()) return;
    // Restores the resting look at once, before the callback runs, rather than leaving a release
    // half done while the callback changes the screen.
    stopActionByTag(kScaleActionTag);
    setScale(restingScale_.x, restingScale_.y);
    setColor(restingColor_);
    engine::MenuItemSprite::activate();
}

}  // namespace pelmora
