// RemoveSelf: removes the node from its parent (the last step of a fire-and-forget effect).
#pragma once

#include "engine/actions/action.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    // Removes the node; `cleanup` also stops its actions and schedules.
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

private:
    bool cleanup_ = true;
};

}  // namespace engine
