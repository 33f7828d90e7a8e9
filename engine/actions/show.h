// Show: makes the node visible.
#pragma once

#include "engine/actions/action.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;

protected:
    Show() = default;
};

}  // namespace engine
