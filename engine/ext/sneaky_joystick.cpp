// Joystick control: claim region, velocity mapping, auto-centre.
#include "engine/ext/sneaky_joystick.h"

#include <cmath>

#include "engine/core/create_helpers.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"
#include "engine/math/math_util.h"
#include "engine/platform/directional_input.h"

namespace engine {

SneakyJoystick* SneakyJoystick::create() { return createAutoreleased<SneakyJoystick>(&SneakyJoystick::init); }

SneakyJoystick::SneakyJoystick() = default;

// The listener's callbacks hold a bare pointer to this node, so it must not stay registered after
// the node is gone.
SneakyJoystick::~SneakyJoystick() {
    if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_.get());
}

bool SneakyJoystick::init() { return initWithRect(Rect::ZERO); }

// Uses the rectangle's origin as the position and ignores its size. With all radii at 0, no touch
// is claimed until a joystick radius is set.
bool SneakyJoystick::initWithRect(const Rect& rect) {
    if (!Node::init()) return false;
    setPosition(rect.origin);
    stickPosition_ = velocity_ = Vec2::ZERO;
    degrees_ = joystickRadius_ = thumbRadius_ = deadRadius_ = 0;
    autoCenter_ = isDPad_ = false;
    touchId_ = -1;
    return true;
}

void SneakyJoystick::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    // Keeps a second call without an onExit between from registering another listener.
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // Applies a setTouchEnabled call made before the listener existed.
    listener_->setEnabled(touchEnabled_);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void SneakyJoystick::onExit() {
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    // Forgets the steering finger, whose end will no longer be reported; otherwise onTouchBegan
    // would refuse every touch after the node is entered again.
    touchId_ = -1;
    Node::onExit();
}

void SneakyJoystick::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_) listener_->setEnabled(enabled);
}

// The square test settles far points cheaply before the circle test. The rim is outside: with
// radius 50, the point (30, 40) gives 2500 < 2500, which is false.
bool SneakyJoystick::isPointInClaimRegion(const Vec2& p) const {
    const float r = joystickRadius_;
    if (p.x < -r || p.x > r || p.y < -r || p.y > r) return false;
    return p.x * p.x + p.y * p.y < r * r;
}

void SneakyJoystick::updateVelocity(const Vec2& point) {
    Vec2 p = point;
    const float d2 = p.x * p.x + p.y * p.y;
    // In the dead zone the stick still follows the finger but the velocity is zero. The comparison
    // includes equality, so the centre itself ends here even with a dead radius of 0, and that is
    // how auto-centring resets everything.
    if (d2 <= deadRadius_ * deadRadius_) {
        velocity_ = Vec2::ZERO;
        degrees_ = 0;
        stickPosition_ = p;
        return;
    }
    float angle = std::atan2(p.y, p.x);
    // atan2 gives -pi to pi; this moves the lower half up, so that angles run from 0 to a full
    // turn.
    if (angle < 0) angle += 2.0f * kPi;
    // Snaps the angle to the nearest direction and keeps the distance. With 4 directions the step
    // is 90 degrees, so 50 degrees becomes 90.
    if (isDPad_ && numberOfDirections_ > 0) {
        float step = 2.0f * kPi / static_cast<float>(numberOfDirections_);
        angle = std::round(angle / step) * step;
        float d = std::sqrt(d2);
        p = Vec2(d * std::cos(angle), d * std::sin(angle));
    }
    const float r = joystickRadius_;
    // Holds the stick on the rim when the finger goes beyond it. With radius 50, a free stick
    // pulled to (60, 80) stops at (30, 40), giving velocity (0.6, 0.8), so its length is at most
    // about 1.
    if (d2 > r * r) p = Vec2(r * std::cos(angle), r * std::sin(angle));
    velocity_ = r > 0 ? p / r : Vec2::ZERO;
    degrees_ = radiansToDegrees(angle);
    stickPosition_ = p;
}

bool SneakyJoystick::onTouchBegan(Touch* touch) {
    if (touchId_ >= 0) return false;  // one finger steers at a time
    Vec2 p = convertToNodeSpace(touch->getLocation());
    if (!isPointInClaimRegion(p)) return false;
    touchId_ = touch->getId();
    updateVelocity(p);
    return true;
}

// Ignores other fingers; the claimed one keeps steering even outside the claim region.
void SneakyJoystick::onTouchMoved(Touch* touch) {
    if (touch->getId() != touchId_) return;
    updateVelocity(convertToNodeSpace(touch->getLocation()));
}

void SneakyJoystick::onTouchEnded(Touch* touch) {
    if (touch->getId() != touchId_) return;
    touchId_ = -1;
    // Without auto-centre the last velocity and stick position stay in force after release.
    if (autoCenter_) updateVelocity(Vec2::ZERO);
}

void SneakyJoystick::onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

// A finger on the stick takes precedence. Directional input stands in when no finger steers, and
// disabling touch shuts it out too.
Vec2 SneakyJoystick::getVelocity() const {
    if (touchId_ < 0 && touchEnabled_) {
        const DirectionalInput* input = DirectionalInput::getInstance();
        if (input->isActive()) return input->getVelocity();
    }
    return velocity_;
}

// Follows the same choice of source as getVelocity, scaled by the radius so that the stick's
// offset matches the reported velocity.
Vec2 SneakyJoystick::getStickPosition() const {
    if (touchId_ < 0 && touchEnabled_) {
        const DirectionalInput* input = DirectionalInput::getInstance();
        if (input->isActive()) return input->getVelocity() * joystickRadius_;
    }
    return stickPosition_;
}

float SneakyJoystick::getDegrees() const {
    if (touchId_ < 0 && touchEnabled_) {
        const DirectionalInput* input = DirectionalInput::getInstance();
        if (input->isActive()) {
            Vec2 v = input->getVelocity();
            float a = radiansToDegrees(std::atan2(v.y, v.x));
            // Brings a negative angle into the range used for touches: -90 becomes 270.
            return a < 0 ? a + 360.0f : a;
        }
    }
    return degrees_;
}

}  // namespace engine
