// The pass-through menu: the base menu's item tracking, a listener that does not swallow, and the
// drag-off rule.
#include "game/screens/menu_unswallows_touches.h"

#include <cmath>

#include "engine/core/create_helpers.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"

namespace pelmora {

// Adds two rules to the base menu: touches pass on to what lies below, and a long drag drops the
// press. initWithArray() points the listener at this class's handlers, which do their own checks
// and then call the base ones. A claimed touch records its start, moves are measured from there,
// and its end or cancel frees the menu for the next touch.
MenuUnswallowsTouches::MenuUnswallowsTouches() = default;

MenuUnswallowsTouches* MenuUnswallowsTouches::create() { return createWithArray({}); }

MenuUnswallowsTouches* MenuUnswallowsTouches::createWithItem(engine::MenuItem* item) {
    return createWithArray(item ? std::vector<engine::MenuItem*>{item} : std::vector<engine::MenuItem*>{});
}

MenuUnswallowsTouches* MenuUnswallowsTouches::createWithItems(engine::MenuItem* first,
                                                              const std::vector<engine::MenuItem*>& rest) {
    std::vector<engine::MenuItem*> items;
    if (first) items.push_back(first);
    for (engine::MenuItem* item : rest) {
        // Null items are skipped here, so (a, null, b) gives a and b, while the variadic create()
        // stops at a.
        if (item) items.push_back(item);
    }
    return createWithArray(items);
}

MenuUnswallowsTouches* MenuUnswallowsTouches::createWithArray(const std::vector<engine::MenuItem*>& items) {
    return engine::createAutoreleased<MenuUnswallowsTouches>(&MenuUnswallowsTouches::initWithArray, items);
}

bool MenuUnswallowsTouches::initWithArray(const std::vector<engine::MenuItem*>& items) {
    // The base set-up comes first, as the listener changed below is fetched without a null check.
    if (!engine::Menu::initWithArray(items)) return false;
    touchStart_ = engine::Vec2(-1000.0f, -1000.0f);
    movedAway_ = false;
    holdingDroppedTouch_ = false;
    engine::EventListenerTouchOneByOne* listener = getTouchListener();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { onTouchCancelled(t); };
    return true;
}

bool MenuUnswallowsTouches::onTouchBegan(engine::Touch* touch) {
    // After a drop the base menu has forgotten its press, so without this a second finger could
    // start a new one while the first is still down.
    if (holdingDroppedTouch_) return false;
    if (!engine::Menu::onTouchBegan(touch)) return false;
    movedAway_ = false;
    touchStart_ = touch->getLocation();
    return true;
}

void MenuUnswallowsTouches::onTouchMoved(engine::Touch* touch) {
    if (movedAway_) return;
    const engine::Vec2 location = touch->getLocation();
    engine::MenuItem* pressed = getSelectedItem();
    engine::MenuItem* under = getItemForTouch(touch);
    if (pressed && under == pressed) {
        const float dx = location.x - touchStart_.x;
        const float dy = location.y - touchStart_.y;
        // For a button 80 wide the limit is 20: a drag of (12, 16) is exactly 20 and keeps the
        // press, while (15, 16), about 21.9, drops it.
        if (std::sqrt(dx * dx + dy * dy) > pressed->getBoundingBox().size.width / 4.0f) {
            // The base menu's cancel unselects the press and forgets it.
            engine::Menu::onTouchCancelled(touch);
            movedAway_ = true;
            holdingDroppedTouch_ = true;
        }
        return;
    }
    engine::Menu::onTouchMoved(touch);
}

void MenuUnswallowsTouches::onTouchEnded(engine::Touch* touch) {
    // The dropped touch stays claimed, so its end still arrives here and lets the menu take
    // touches again.
    holdingDroppedTouch_ = false;
    engine::Menu::onTouchEnded(touch);
}

void MenuUnswallowsTouches::onTouchCancelled(engine::Touch* touch) {
    holdingDroppedTouch_ = false;
    engine::Menu::onTouchCancelled(touch);
}

}  // namespace pelmora
