// Layer: window-sized grouping node with optional touch and key handlers.
#include "engine/core/layer.h"

#include "engine/core/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_keyboard.h"
#include "engine/input/event_listener_touch_all_at_once.h"
#include "engine/input/event_listener_touch_one_by_one.h"

namespace engine {

Layer::Layer() = default;

Layer::~Layer() = default;

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    if (!Node::init()) return false;
    // The position then refers to the layer's bottom-left corner, while scaling and rotation still
    // pivot on the middle anchor set next.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The window size is read once here; a later change of resolution does not resize the layer.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerTouchListener() {
    // Removing the old listener first lets this serve as a re-register too, without leaving two
    // listeners calling the same handlers.
    unregisterTouchListener();
    if (touchMode_ == TouchMode::OneByOne) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallowsTouches_);
        // The lambdas call the virtual handlers, so subclass overrides are reached. They capture a
        // bare pointer, so the listener must not be called after the layer is gone.
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        touchListener_ = listener;
    } else {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        listener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        touchListener_ = listener;
    }
    // Ties the listener to this node, so its turn follows the layer's place in the scene graph.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void Layer::unregisterTouchListener() {
    if (touchListener_) getEventDispatcher()->removeEventListener(touchListener_.get());
    touchListener_ = nullptr;
}

void Layer::setTouchEnabled(bool enabled) {
    // Repeated calls with the same value change nothing, so the listener is not registered again
    // and keeps its place.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        unregisterTouchListener();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    // Each mode needs its own listener class, so the listener is rebuilt. On a disabled layer the
    // mode is only remembered for the next enabling.
    if (touchEnabled_) registerTouchListener();
}

void Layer::setSwallowsTouches(bool swallow) {
    if (swallowsTouches_ == swallow) return;
    swallowsTouches_ = swallow;
    // The cast relies on touchListener_ always matching touchMode_, which setTouchMode() ensures
    // by rebuilding it. In the other mode, or while disabled, the stored value waits until a
    // one-by-one listener is registered.
    if (touchListener_ && touchMode_ == TouchMode::OneByOne)
        static_cast<EventListenerTouchOneByOne*>(touchListener_.get())->setSwallowTouches(swallow);
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (keyboardEnabled_ == enabled) return;
    keyboardEnabled_ = enabled;
    if (keyboardListener_) getEventDispatcher()->removeEventListener(keyboardListener_.get());
    keyboardListener_ = nullptr;
    if (!enabled) return;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [this](KeyCode key, Event* e) { onKeyPressed(key, e); };
    listener->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
    // The reference keeps the autoreleased listener reachable so that it can be removed later.
    keyboardListener_ = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// A subclass must override this and return true to receive the later events of a touch in
// one-by-one mode.
bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

void Layer::cleanup() {
    Node::cleanup();
    touchListener_ = nullptr;
    keyboardListener_ = nullptr;
    // The flags are cleared along with the listeners; otherwise setTouchEnabled(true) would see no
    // change and return early. Touch mode and swallowing keep their values.
    touchEnabled_ = false;
    keyboardEnabled_ = false;
}

}  // namespace engine
