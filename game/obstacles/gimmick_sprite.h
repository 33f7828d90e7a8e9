// The spin pad: it turns on the spot until the stick touches it, then fades away. What the touch
// does to the play (the stick's spin reverses) is the world's business.
#pragma once

#include "engine/math/rect.h"
#include "engine/nodes/sprite.h"

namespace pelmora {

class GimmickSprite : public engine::Sprite {
public:
    static GimmickSprite* create();

    bool init() override;
    // Used up: fades out over 0.5 s, then leaves its parent.
    void disappear();

    // 0 while active, 1 once used.
    virtual int getStatus() const { return status_; }
    // The hit area in world points, set once by the stage builder after placement.
    virtual const engine::Rect& getBox() const { return box_; }
    virtual void setBox(const engine::Rect& box) { box_ = box; }

protected:
    GimmickSprite() = default;

private:
    int status_ = 0;
    engine::Rect box_;
};

}  // namespace pelmora
