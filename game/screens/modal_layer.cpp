// The touch-blocking layer under modal screens.
#include "game/screens/modal_layer.h"

#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"

namespace pelmora {

// Keeps touches from whatever lies below by holding one swallowing listener from onEnter to
// onExit, so entering again does not pile up listeners.
bool ModalLayer::init() { return engine::Layer::init(); }

void ModalLayer::onEnter() {
    engine::Layer::onEnter();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch. Swallowing works on claimed touches only, so false here
    // would let them through to the nodes below.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ModalLayer::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::Layer::onExit();
}

void ModalLayer::menuCloseCallBack(engine::Ref*) { removeFromParentAndCleanup(true); }

}  // namespace pelmora
