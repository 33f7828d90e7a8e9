// MeterSprite: a gauge drawn as a background picture with a bar over it that fills from the left
// edge to the right by a percentage. The loading screen shows its progress on one.
#pragma once

#include <string>

#include "engine/nodes/sprite.h"

namespace engine {
class ProgressTimer;
}

namespace pelmora {

class MeterSprite : public engine::Sprite {
public:
    // The bar is the child with this tag (and z-order).
    static constexpr int kTagBar = 1;

    // A meter of the two sheet frames, full at first; null when a name is empty or a frame is not
    // in the sprite-frame cache.
    static MeterSprite* create(const std::string& backgroundFrame, const std::string& barFrame);

    bool initWithFrameNames(const std::string& backgroundFrame, const std::string& barFrame);

    // Clamped to 0..100.
    void setPercentage(float percentage);
    // The bar's percentage; 0 without a bar.
    float getPercentage() const;
    // The bar (child kTagBar), or null.
    engine::ProgressTimer* getProgress() const;

protected:
    MeterSprite() = default;
};

}  // namespace pelmora
