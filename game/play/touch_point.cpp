// Touch markers of the all-at-once touch mode.
#include "game/play/touch_point.h"

#include "engine/core/create_helpers.h"

namespace pelmora {

// Builds finger markers; one made for a parent takes the parent's content size before it is added,
// and a failed create() passes through as null.
TouchPoint* TouchPoint::create() { return engine::createAutoreleased<TouchPoint>(&TouchPoint::init); }

TouchPoint* TouchPoint::touchPointWithParent(engine::Node* parent) {
    TouchPoint* point = create();
    if (point && parent) {
        point->setContentSize(parent->getContentSize());
        parent->addChild(point);
    }
    return point;
}

}  // namespace pelmora
