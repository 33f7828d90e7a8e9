// GhostSprite: the ghost's stick on the course, a see-through copy of the player's stick (with its
// outline, short when the ghost's run used the shorter stick). It has no body, so nothing touches it.
#pragma once

#include "engine/nodes/sprite.h"
#include "game/ghost/ghost_track.h"

namespace pelmora {

class GhostSprite : public engine::Sprite {
public:
    static constexpr unsigned char kOpacity = 110;

    static GhostSprite* create(bool shortStick);
    virtual bool initWithStick(bool shortStick);

    // Shows the ghost at `pose`; hides it when there is none (before the start, after its run).
    void showPose(const GhostPose* pose);
    bool isShortStick() const { return shortStick_; }

protected:
    GhostSprite() = default;

private:
    bool shortStick_ = false;
};

}  // namespace pelmora
