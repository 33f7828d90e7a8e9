// Menu: a layer of menu items that handles their touches. A touch that lands on an enabled,
// visible item is claimed and swallowed (nothing beneath sees it); the item is selected while the
// finger is on it, follows the finger from item to item, and is activated when the finger lifts
// on it. Touches elsewhere pass through.
#pragma once

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/core/layer.h"
#include "engine/ui/menu_item.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    static constexpr float DEFAULT_PADDING = 5.0f;

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <typename... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }

    Menu();
    ~Menu() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // Stacks the items top to bottom / left to right, centred on the menu's origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(DEFAULT_PADDING); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(DEFAULT_PADDING); }
    void alignItemsHorizontallyWithPadding(float padding);

    // A disabled menu claims no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item a finger is on now (null when none).
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    void onEnter() override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    // The touch handlers the menu's listener calls; subclasses may refine them (for instance to
    // let touches through) and call these.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    enum class State { Waiting, TrackingTouch };
    State getState() const { return state_; }

protected:
    // The topmost enabled, visible item under the touch.
    MenuItem* getItemForTouch(Touch* touch) const;

    RefPtr<MenuItem> selectedItem_;
    State state_ = State::Waiting;

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool enabled_ = true;
};

}  // namespace engine
