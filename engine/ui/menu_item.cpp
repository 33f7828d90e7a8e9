// Menu items.
#include "engine/ui/menu_item.h"

#include "engine/base/ref_ptr.h"
#include "engine/core/create_helpers.h"

namespace engine {

// Holds a button's callback and its enabled and selected flags, and answers hit tests for the
// menu. The base class only records the flags; subclasses override the virtual methods to change
// what is drawn.
MenuItem* MenuItem::create(const Callback& callback) {
    return createAutoreleased<MenuItem>(&MenuItem::initWithCallback, callback);
}

MenuItem::MenuItem() = default;

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (a scene change); keep it alive until the call returns.
    RefPtr<MenuItem> keep(this);
    // Calls a copy, since the callback may itself call setCallback and replace the function that
    // is running.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    // A 40 by 20 item with a middle anchor at (100, 50) gives a box starting at (80, 40).
    return Rect(getPosition().x - size.width * anchor.x, getPosition().y - size.height * anchor.y, size.width,
                size.height);
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // The conversion undoes the node's transform, so the plain content box can be tested from its
    // own origin.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect({0, 0}, getContentSize()).containsPoint(local);
}

}  // namespace engine
