// Show.
#include "engine/actions/show.h"

#include "engine/core/node.h"

namespace engine {

// An instant action that makes its target visible when updated, ignoring the progress value.
Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

Show* Show::clone() const { return create(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

}  // namespace engine
