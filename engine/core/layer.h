// Layer: a full-window node used to group a screen's content (menus, overlays, pop-ups). It can
// take touches and keys through overridable handlers.
#pragma once

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/input/event_keyboard.h"

namespace engine {

class Event;
class EventListener;
class Touch;

class Layer : public Node {
public:
    // How an enabled layer hears touches: one at a time (began can claim) or all together.
    enum class TouchMode { OneByOne, AllAtOnce };

    // A new, autoreleased layer covering the window.
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // Registers (true) or removes (false) a scene-graph touch listener calling the handlers below.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Chooses the touch mode (re-registers the listener when enabled).
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    // One-by-one mode: whether touches this layer claims are kept from the listeners below.
    virtual void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers (true) or removes (false) a keyboard listener calling onKeyPressed/onKeyReleased.
    virtual void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardEnabled_; }

    // One-by-one handlers; returning true from onTouchBegan claims the touch. Defaults: no claim.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // All-at-once handlers. Defaults: nothing.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    // Key handlers (the back key among them). Defaults: nothing.
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);

    // Also forgets the listeners (the dispatcher drops them on cleanup), so enabling works again.
    void cleanup() override;

protected:
    Layer();

private:
    void registerTouchListener();
    void unregisterTouchListener();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::OneByOne;
    bool swallowsTouches_ = true;
    bool keyboardEnabled_ = false;
    RefPtr<EventListener> touchListener_;
    RefPtr<EventListener> keyboardListener_;
};

}  // namespace engine
