// Frame stepping with scripted input for windowless runs.
#include "game/app/headless_session.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/directional_input.h"
#include "engine/platform/headless_loop.h"
#include "game/app/run_report_buttons.h"

namespace pelmora {

// _scriptEnd reads the member _script, not the parameter, which has been moved from by then. This
// relies on _script being declared before _scriptEnd.
HeadlessSession::HeadlessSession(engine::HeadlessLoop& loop, engine::Application& application, InputScript script,
                                 Hooks hooks)
    : _loop(loop),
      _application(application),
      _script(std::move(script)),
      _hooks(std::move(hooks)),
      _scriptEnd(std::max(1, _script.getLastFrame())) {}

engine::Vec2 HeadlessSession::stickForVelocity(const engine::Vec2& velocity) {
    const float length = velocity.length();
    // A zero velocity centres the stick and avoids the division by length below.
    if (length <= 0.0f) return {};
    const float wanted = std::min(length, 1.0f);
    const float dead = engine::DirectionalInput::kStickDeadZone;
    // Maps the wanted length from 0..1 onto dead..1. With a dead zone of 0.2, for example, a
    // velocity of length 0.5 needs a deflection of 0.6. Longer velocities are capped at 1, keeping
    // their direction.
    const float raw = wanted * (1.0f - dead) + dead;
    return velocity * (raw / length);
}

void HeadlessSession::apply(const ScriptEvent& event) {
    // Touches go to the next frame the engine runs, in its input step.
    const long long next = _loop.getFrame() + 1;
    const engine::Vec2 point(event.x, event.y);
    switch (event.type) {
        case ScriptEvent::Type::Down:
            _loop.injectTouch(next, engine::EventTouch::EventCode::Began, kScriptFinger, point);
            break;
        case ScriptEvent::Type::Move:
            _loop.injectTouch(next, engine::EventTouch::EventCode::Moved, kScriptFinger, point);
            break;
        case ScriptEvent::Type::Up:
            // An "up" that names a button lifts where the last press went down, so the finger ends
            // on the same point even if the button has moved since.
            _loop.injectTouch(next, engine::EventTouch::EventCode::Ended, kScriptFinger,
                              event.button.empty() ? point : _pressedAt);
            break;
        case ScriptEvent::Type::Press: {
            std::string error;
            // The button is looked up when its line is played, so it must be on the running scene
            // at that frame. On failure no touch is sent and the run ends.
            if (!RunReportButtons::findCentre(engine::Director::getInstance()->getRunningScene(), event.button,
                                              _pressedAt, error)) {
                _errors.push_back(_script.where(event) + "press " + event.button + ": " + error);
                _quit = true;
                break;
            }
            _loop.injectTouch(next, engine::EventTouch::EventCode::Began, kScriptFinger, _pressedAt);
            break;
        }
        case ScriptEvent::Type::Joy: {
            const engine::Vec2 stick = stickForVelocity(point);
            // Sets the stick at once instead of queuing it for a frame, and it stays set until
            // another "joy" line changes it.
            engine::DirectionalInput::getInstance()->setStick(stick.x, stick.y);
            break;
        }
        case ScriptEvent::Type::Background:
            _loop.enterBackground(_application);
            break;
        case ScriptEvent::Type::Foreground:
            _loop.enterForeground(_application);
            break;
        case ScriptEvent::Type::Video:
            if (_hooks.reportVideo) {
                _hooks.reportVideo(event.watched);
            } else {
                ENGINE_LOG_WARN("script line %d: no host to report the video to", event.line);
            }
            break;
        case ScriptEvent::Type::Quit:
            // Only raises the flag: the frame's remaining events are still applied and the frame
            // still runs, then the next step returns false.
            _quit = true;
            break;
    }
}

int HeadlessSession::getScriptEnd() const { return _scriptEnd; }

bool HeadlessSession::step(int lastFrame) {
    if (_frame >= lastFrame || _quit || !_errors.empty()) return false;
    // Counted before the events are played, so a frame whose event fails is included in getFrame
    // although the engine never runs it.
    ++_frame;
    for (const ScriptEvent& event : _script.takeEventsUpTo(_frame)) {
        apply(event);
        if (!_errors.empty()) return false;
    }
    _loop.runFrames(1);  // runs nothing while the app is in the background
    return true;
}

int HeadlessSession::run(std::optional<int> maxFrames) {
    // A limit of 0 runs nothing and returns 0; a limit beyond the script's end keeps running
    // frames without input.
    const int last = maxFrames ? *maxFrames : getScriptEnd();
    while (step(last)) {
    }
    return _frame;
}

}  // namespace pelmora
