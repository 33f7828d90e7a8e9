// Hide.
#include "engine/actions/hide.h"

#include "engine/core/node.h"

namespace engine {

// Hides the node on the action's single step, and does nothing if no target is bound.
Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const { return create(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
