// Hide: makes the node invisible.
#pragma once

#include "engine/actions/action.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

}  // namespace engine
