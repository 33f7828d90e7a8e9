// MenuItem: a button of a Menu. The menu tells it when a finger presses (selected), leaves or
// releases (unselected) and lifts on it (activate, which runs the callback when enabled).
#pragma once

#include <functional>

#include "engine/core/node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = nullptr);
    MenuItem();
    bool initWithCallback(const Callback& callback);

    // Runs the callback (with the item as sender) when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const Callback& callback) { callback_ = callback; }

    // The item's box in its parent's space (ignores rotation).
    Rect rect() const;
    // True when a world point lies on the item (its content box, through its full transform).
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
