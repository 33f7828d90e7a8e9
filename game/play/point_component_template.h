// A counter with a maximum, kept on the world as "check_point": how many checkpoints the stick has
// passed out of how many the course has.
#pragma once

#include "engine/core/component.h"
#include "engine/core/create_helpers.h"

namespace pelmora {

template <typename T>
class PointComponentTemplate : public engine::Component {
public:
    ENGINE_CREATE_FUNC(PointComponentTemplate)

    virtual T getMaxPoint() const { return maxPoint_; }
    virtual void setMaxPoint(T maxPoint) { maxPoint_ = maxPoint; }
    virtual T getPoint() const { return point_; }
    // Written by the world when the stick crosses the next checkpoint.
    void setPoint(T point) { point_ = point; }

protected:
    PointComponentTemplate() = default;

private:
    T maxPoint_{};
    T point_{};
};

}  // namespace pelmora
