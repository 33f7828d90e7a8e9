// The explosion where the stick went down: eight frames, then a short fade; it stays in the
// scene, transparent, until the course goes.
#pragma once

#include "engine/nodes/sprite.h"

namespace pelmora {

class ExplosionSprite : public engine::Sprite {
public:
    static ExplosionSprite* create();

    bool init() override;
    void startAction();

protected:
    ExplosionSprite() = default;
};

}  // namespace pelmora
