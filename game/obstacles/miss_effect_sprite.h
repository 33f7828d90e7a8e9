// The spark where something touched the stick: six quick frames, then it removes itself.
#pragma once

#include "engine/nodes/sprite.h"

namespace pelmora {

class MissEffectSprite : public engine::Sprite {
public:
    static MissEffectSprite* create();

    bool init() override;

protected:
    MissEffectSprite() = default;
};

}  // namespace pelmora
