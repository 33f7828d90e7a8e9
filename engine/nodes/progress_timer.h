// ProgressTimer: shows part of a sprite by a percentage, as a bar growing from a midpoint in the
// directions of the bar change rate, or as a radial sweep clockwise from twelve o'clock.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // nullptr without a sprite. Starts as a radial timer at 0 %.
    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer() = default;
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // 0..100, clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Where the bar grows from / the sweep's centre, in 0..1 of the sprite (clamped).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 1 lets the bar grow along it, 0 keeps it full along it.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Radial only: counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // Bar: the shown part of the sprite in 0..1 coordinates (min corner, max corner).
    void getBarBounds(Vec2& min, Vec2& max) const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace engine
