// Moves its owner along a list of points at a constant speed, straight from point to point, once
// or over and over. A step never clamps at the target; the target switches once the owner is
// within the change-path range of it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/create_helpers.h"
#include "engine/math/vec2.h"

namespace pelmora {

class FollowPathComponent : public engine::Component {
public:
    // The current target past the end of the path (or of an empty one).
    static constexpr std::size_t kNoTarget = static_cast<std::size_t>(-1);

    ENGINE_CREATE_FUNC(FollowPathComponent)

    bool init() override;
    void update(float dt) override;

    // Copies the points (in the owner's parent's space) and aims at the first.
    void setupPath(const std::vector<engine::Vec2>& points);
    // True when the path does not loop and has been run to its end.
    bool isFinished() const { return !loop_ && currentTarget_ == kNoTarget; }

    virtual const std::vector<engine::Vec2>& getPath() const { return path_; }
    // Index of the point being approached, or kNoTarget.
    virtual std::size_t getCurrentTarget() const { return currentTarget_; }
    virtual float getSpeed() const { return speed_; }
    virtual void setSpeed(float speed) { speed_ = speed; }
    virtual bool getLoop() const { return loop_; }
    virtual void setLoop(bool loop) { loop_ = loop; }
    virtual float getChangePathRangeSQ() const { return changePathRangeSQ_; }
    virtual void setChangePathRangeSQ(float rangeSQ) { changePathRangeSQ_ = rangeSQ; }

protected:
    FollowPathComponent() = default;

private:
    std::vector<engine::Vec2> path_;
    std::size_t currentTarget_ = kNoTarget;
    float speed_ = 0.0f;
    bool loop_ = false;
    float changePathRangeSQ_ = 1.0f;
};

}  // namespace pelmora
