// The stick's hit points: a maximum and the current value, written by the stick itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/create_helpers.h"

namespace pelmora {

class HPComponent : public engine::Component {
public:
    ENGINE_CREATE_FUNC(HPComponent)

    int getMaxHP() const { return maxHP_; }
    int getCurrentHP() const { return currentHP_; }
    void setMaxHP(int hp) { maxHP_ = hp; }
    void setCurrentHP(int hp) { currentHP_ = hp; }

protected:
    HPComponent() = default;

private:
    int maxHP_ = 0;
    int currentHP_ = 0;
};

}  // namespace pelmora
