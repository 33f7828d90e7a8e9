// SneakyJoystick: the analogue joystick control. Its origin is the joystick's centre. A touch that
// begins strictly inside the circle of the joystick radius is taken (and swallowed); while it is
// held, the velocity follows the finger (length at most 1, clamped to the rim outside the circle);
// with auto-centre, lifting the finger returns it to zero. There is no dead zone unless set.
// While no finger holds it, the control also steers from the keyboard or a game controller
// (DirectionalInput); a finger wins while it is down.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class SneakyJoystick : public Node {
public:
    // A bare control: at the origin, every setting zero (radius 0 takes no touch).
    static SneakyJoystick* create();
    SneakyJoystick();
    ~SneakyJoystick() override;
    bool init() override;
    // The rectangle sets the position (its origin); kept for callers that build it this way.
    bool initWithRect(const Rect& rect);

    // Registers the touch listener once the scene's entering transition has finished.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Switches the touch listener (when there is one yet) and the keyboard/controller steering.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    // Velocity in [-1, 1] per axis, length at most 1.
    Vec2 getVelocity() const;
    // Where the thumb is drawn, relative to the centre.
    Vec2 getStickPosition() const;
    // Direction in degrees, counter-clockwise from +x, in [0, 360).
    float getDegrees() const;
    bool isTouchHeld() const { return touchId_ >= 0; }

    void setJoystickRadius(float radius) { joystickRadius_ = radius < 0 ? 0 : radius; }
    float getJoystickRadius() const { return joystickRadius_; }
    void setThumbRadius(float radius) { thumbRadius_ = radius; }
    float getThumbRadius() const { return thumbRadius_; }
    void setDeadRadius(float radius) { deadRadius_ = radius < 0 ? 0 : radius; }
    float getDeadRadius() const { return deadRadius_; }
    void setAutoCenter(bool on) { autoCenter_ = on; }
    bool getAutoCenter() const { return autoCenter_; }
    // D-pad snapping to `directions` directions (8 by default when switched on).
    void setIsDPad(bool on) { isDPad_ = on; }
    bool getIsDPad() const { return isDPad_; }
    void setNumberOfDirections(int n) { numberOfDirections_ = n; }

    // The velocity update of a point in node space (what a touch at that point does).
    void updateVelocity(const Vec2& point);

    // Touch handlers (also what tests drive directly).
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The claim test for a point in node space.
    bool isPointInClaimRegion(const Vec2& point) const;

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool touchEnabled_ = true;
    int touchId_ = -1;

    Vec2 stickPosition_;
    Vec2 velocity_;
    float degrees_ = 0;
    float joystickRadius_ = 0;
    float thumbRadius_ = 0;
    float deadRadius_ = 0;
    bool autoCenter_ = false;
    bool isDPad_ = false;
    int numberOfDirections_ = 8;
};

}  // namespace engine
