// MenuUnswallowsTouches: a menu whose touches also reach the nodes below it (a button over a
// touch area still lets that area see the finger). A press is dropped when the finger drags more
// than a quarter of the pressed button's width away from where it went down.
#pragma once

#include <vector>

#include "engine/math/vec2.h"
#include "engine/ui/menu.h"

namespace pelmora {

class MenuUnswallowsTouches : public engine::Menu {
public:
    static MenuUnswallowsTouches* create();
    static MenuUnswallowsTouches* createWithItem(engine::MenuItem* item);
    static MenuUnswallowsTouches* createWithItems(engine::MenuItem* first, const std::vector<engine::MenuItem*>& rest);
    static MenuUnswallowsTouches* createWithArray(const std::vector<engine::MenuItem*>& items);
    // The items up to the first null one.
    template <typename... Items>
    static MenuUnswallowsTouches* create(engine::MenuItem* first, Items*... rest) {
        std::vector<engine::MenuItem*> items;
        for (engine::MenuItem* item : {first, static_cast<engine::MenuItem*>(rest)...}) {
            if (!item) break;
            items.push_back(item);
        }
        return createWithArray(items);
    }

    MenuUnswallowsTouches();
    bool initWithArray(const std::vector<engine::MenuItem*>& items);

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    // Where the claimed touch went down, in world space ((-1000, -1000) before any).
    const engine::Vec2& getTouchStart() const { return touchStart_; }
    // The finger dragged off the press; the rest of this touch does nothing.
    bool getIsMovedAway() const { return movedAway_; }

private:
    engine::Vec2 touchStart_{-1000.0f, -1000.0f};
    bool movedAway_ = false;
    // A dragged-off touch is still down: the menu takes no other touch until it ends.
    bool holdingDroppedTouch_ = false;
};

}  // namespace pelmora
