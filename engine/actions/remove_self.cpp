// RemoveSelf.
#include "engine/actions/remove_self.h"

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"

namespace engine {

// Detaches the node from its parent on the action's single step.
RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float) {
    // The reference keeps the node alive until the removal returns, even if the parent held the
    // last one.
    RefPtr<Node> node = target_ ? target_ : originalTarget_;
    if (node) node->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
