// SDL event translation. Touch screens also make SDL synthesise mouse events; those are ignored so
// a finger is never counted twice.
#include "engine/platform/sdl_event_translator.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/sdl_window_layout.h"

namespace engine {

// Sorts SDL events into calls on the sink and on the DirectionalInput, which is held by reference
// and must outlive this object. handle deals with quit and window events first, since these decide
// whether the app is in the background, and then drops the rest while it is. Mouse and finger
// positions pass through toDesign, which relies on the sizes last given to setGeometry, so that
// call must come before input and again after a resize. Going to the background ends the touches
// still down and releases the directions, so no press stays stuck when its release is dropped.
SdlEventTranslator::SdlEventTranslator(Sink sink, DirectionalInput& directions)
    : sink_(std::move(sink)), directions_(directions) {}

// Each map entry stands for one open reference, since handle closes the second one SDL hands out
// for a known controller; one close per entry is enough.
SdlEventTranslator::~SdlEventTranslator() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Keeps both sides at 1 or more because toDesign divides by them: a window reported as 0 wide must
// not give an infinite ratio.
void SdlEventTranslator::setGeometry(Vec2 windowSize, const ViewMapping& mapping) {
    windowSize_ = Vec2(std::max(1.0f, windowSize.x), std::max(1.0f, windowSize.y));
    mapping_ = mapping;
}

// Works out output pixels per window unit from the two sizes: 1280 pixels across a window 640
// units wide give a ratio of 2. A mapping without a pixel size falls back to 1.
Vec2 SdlEventTranslator::toDesign(float windowX, float windowY) const {
    Vec2 ratio(mapping_.pixelWidth > 0 ? mapping_.pixelWidth / windowSize_.x : 1.0f,
               mapping_.pixelHeight > 0 ? mapping_.pixelHeight / windowSize_.y : 1.0f);
    return SdlWindowLayout::windowToDesign(Vec2(windowX, windowY), mapping_, ratio);
}

// Each touch is cancelled at its last known point, because no fresh position comes with a lost
// focus. Clearing both maps makes a later motion or lift of the same finger find no id, so handle
// drops it.
void SdlEventTranslator::cancelTouches() {
    if (mouseDown_) {
        mouseDown_ = false;
        if (sink_.touch) sink_.touch(EventTouch::EventCode::Cancelled, 0, mouseLast_);
    }
    for (auto& [id, last] : fingerLast_) {
        if (sink_.touch) sink_.touch(EventTouch::EventCode::Cancelled, id, last);
    }
    fingers_.clear();
    fingerLast_.clear();
}

// Losing focus and being minimised can both arrive for one action; the second finds background_
// set and does nothing. Touches are cancelled and directions released before enterBackground, so
// the game sees its input end before it hears of the move.
void SdlEventTranslator::goBackground() {
    if (background_) return;
    cancelTouches();
    directions_.releaseAll();
    background_ = true;
    if (sink_.enterBackground) sink_.enterBackground();
}

void SdlEventTranslator::goForeground() {
    if (!background_) return;
    background_ = false;
    if (sink_.enterForeground) sink_.enterForeground();
}

// Gives -1 for an unknown finger unless `create` is set. The search for a free id looks at
// fingerLast_, so the caller must store a point under the new id before asking for another, as
// handle does at once. With ids 1 and 2 down and 1 lifted, the next finger gets 1.
int SdlEventTranslator::fingerIdFor(long long sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;  // the smallest free id, so ids stay small across many gestures
    while (fingerLast_.count(id)) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

// The stick that moved last sets the direction, whichever controller it belongs to. SDL counts y
// downwards, so a stick pushed fully up reads -1 and is passed on as 1.
void SdlEventTranslator::updateStick(int instance) {
    Vec2 raw = stickAxes_[instance];
    directions_.setStick(raw.x, -raw.y);
}

namespace {

bool directionFor(SDL_Scancode code, DirectionalInput::Key& key) {
    switch (code) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            key = DirectionalInput::Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            key = DirectionalInput::Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            key = DirectionalInput::Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            key = DirectionalInput::Key::Right;
            return true;
        default:
            return false;
    }
}

bool directionFor(Uint8 button, DirectionalInput::Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = DirectionalInput::Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = DirectionalInput::Key::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = DirectionalInput::Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = DirectionalInput::Key::Right;
            return true;
        default:
            return false;
    }
}

// SDL axes run from -32768 to 32767; dividing the lowest by 32767 gives about -1.00003, which the
// clamp brings back to -1.
float axisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

void SdlEventTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (sink_.quit) sink_.quit();
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    goBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:  // also after SDL re-creates the window for its renderer
                    goForeground();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (sink_.resized) sink_.resized();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (sink_.quit) sink_.quit();
                    break;
                default:
                    break;
            }
            return;
        default:
            break;
    }
    if (background_) return;

    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) return;
            mouseDown_ = true;
            mouseLast_ = toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (sink_.touch) sink_.touch(EventTouch::EventCode::Began, 0, mouseLast_);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            mouseLast_ = toDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            if (sink_.touch) sink_.touch(EventTouch::EventCode::Moved, 0, mouseLast_);
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
            mouseDown_ = false;
            mouseLast_ = toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (sink_.touch) sink_.touch(EventTouch::EventCode::Ended, 0, mouseLast_);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = event.type == SDL_FINGERDOWN;
            long long finger = static_cast<long long>(event.tfinger.fingerId);
            if (down && fingers_.count(finger)) return;  // a repeated down is not a new touch
            int id = fingerIdFor(finger, down);
            if (id < 0) return;  // motion or lift of a finger that went down before we looked
            // SDL gives finger positions as fractions of the window, so 0.5 across a window 640
            // wide becomes 320 before the conversion.
            Vec2 p = toDesign(event.tfinger.x * windowSize_.x, event.tfinger.y * windowSize_.y);
            fingerLast_[id] = p;
            EventTouch::EventCode code = down                               ? EventTouch::EventCode::Began
                                         : event.type == SDL_FINGERMOTION ? EventTouch::EventCode::Moved
                                                                          : EventTouch::EventCode::Ended;
            // Forgotten before the sink is called, so getActiveTouchCount no longer counts the
            // lifted finger inside the callback and its id is free again.
            if (event.type == SDL_FINGERUP) {
                fingers_.erase(finger);
                fingerLast_.erase(id);
            }
            if (sink_.touch) sink_.touch(code, id, p);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool pressed = event.type == SDL_KEYDOWN;
            SDL_Scancode code = event.key.keysym.scancode;
            DirectionalInput::Key direction;
            if (directionFor(code, direction)) {
                directions_.setKey(direction, pressed);
                return;
            }
            if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
                if (event.key.repeat) return;  // holding Escape is one back press
                if (sink_.key) sink_.key(KeyCode::Back, pressed);
            } else if (code == SDL_SCANCODE_F5) {
                if (event.key.repeat) return;
                if (sink_.key) sink_.key(KeyCode::F5, pressed);
            }
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, while later events carry the instance
            // id, so the maps are keyed by the id read from the opened joystick.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                if (controllers_.count(instance)) {
                    SDL_GameControllerClose(controller);  // already open: SDL counted a second reference
                } else {
                    controllers_[instance] = controller;
                }
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            int instance = event.cdevice.which;
            if (auto it = controllers_.find(instance); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // erase returns 1 only if this controller has reported its left stick; the direction
            // is then centred, as a removed controller sends no more motion to bring it back.
            if (stickAxes_.erase(instance)) directions_.setStick(0, 0);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int instance = event.caxis.which;
            // One event carries one axis, so the other half is remembered per controller and both
            // are passed on together.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stickAxes_[instance].x = axisValue(event.caxis.value);
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                stickAxes_[instance].y = axisValue(event.caxis.value);
            } else {
                return;
            }
            updateStick(instance);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
            DirectionalInput::Key direction;
            if (directionFor(event.cbutton.button, direction)) {
                directions_.setKey(direction, pressed);
            } else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && sink_.key) {
                sink_.key(KeyCode::Back, pressed);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace engine
