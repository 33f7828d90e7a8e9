// Turns SDL's events into what the engine understands: touches in design points (mouse and touch
// screen alike), the back key, the directional input, and the app's background/foreground moves.
#pragma once

#include <functional>
#include <map>

#include "engine/input/event_keyboard.h"
#include "engine/input/event_touch.h"
#include "engine/math/vec2.h"
#include "engine/platform/directional_input.h"
#include "engine/render/render_backend.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlEventTranslator {
public:
    // Where translated events go. Unset functions drop their events.
    struct Sink {
        // One phase of one touch; the mouse is touch 0, fingers get small ids from 1 up.
        std::function<void(EventTouch::EventCode code, int id, Vec2 designPoint)> touch;
        std::function<void(KeyCode key, bool pressed)> key;
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        std::function<void()> resized;  // the window's output size changed
        std::function<void()> quit;
    };

    SdlEventTranslator(Sink sink, DirectionalInput& directions);
    ~SdlEventTranslator();
    SdlEventTranslator(const SdlEventTranslator&) = delete;
    SdlEventTranslator& operator=(const SdlEventTranslator&) = delete;

    // The picture's placement: window size in window coordinates and the backend's mapping of
    // design points onto output pixels.
    void setGeometry(Vec2 windowSize, const ViewMapping& mapping);

    void handle(const SDL_Event& event);

    // While in the background, touches and keys are dropped.
    bool isInBackground() const { return background_; }
    // Touches now down (ids).
    size_t getActiveTouchCount() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

private:
    Vec2 toDesign(float windowX, float windowY) const;
    void goBackground();
    void goForeground();
    // Ends every touch still down as cancelled (focus gone mid-gesture).
    void cancelTouches();
    int fingerIdFor(long long sdlFinger, bool create);
    void updateStick(int instance);

    Sink sink_;
    DirectionalInput& directions_;
    Vec2 windowSize_{1, 1};
    ViewMapping mapping_;
    bool background_ = false;
    bool mouseDown_ = false;
    Vec2 mouseLast_;
    std::map<long long, int> fingers_;     // SDL finger id -> our touch id
    std::map<int, Vec2> fingerLast_;       // our touch id -> last design point
    std::map<int, _SDL_GameController*> controllers_;  // joystick instance id -> controller
    std::map<int, Vec2> stickAxes_;        // joystick instance id -> raw left stick, y down
};

}  // namespace engine
