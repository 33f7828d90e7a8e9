// A count-down of seconds stepped with its owner.
#include "game/play/count_down_component.h"

namespace pelmora {

bool CountDownComponent::init() {
    if (!Component::init()) return false;
    remainingTime_ = 0.0f;
    return true;
}

void CountDownComponent::update(float dt) {
    if (isEnabled()) remainingTime_ -= dt;
}

}  // namespace pelmora
