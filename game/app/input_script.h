// A scripted input for a run of the game: one event a line, "FRAME EVENT ARGS", '#' comments.
// Parsing names the line of every mistake; playing hands out the events of each frame in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct ScriptEvent {
    enum class Type { Down, Move, Up, Joy, Background, Foreground, Video, Quit, Press };

    int frame = 0;
    Type type = Type::Quit;
    float x = 0.0f;  // touch position in design points, or the joystick velocity
    float y = 0.0f;
    bool watched = false;  // video: watched to the end (1) or skipped (0)
    int line = 0;          // source line, for messages
    // press: the normal frame of the button to tap (as the run report names it); its finger lifts
    // with an Up event one frame later that carries the same name and no position of its own.
    std::string button;
};

const char* scriptEventName(ScriptEvent::Type type);

class InputScript {
public:
    struct Result;

    // Parses script text; `sourceName` names it in error messages ("run.txt:4: ...").
    static Result parse(std::string_view text, const std::string& sourceName);
    static Result load(const std::string& path);

    // All events, ordered by frame; events of one frame keep their order in the file. A tap is two
    // events: down at its frame and up at the next; a press is a Press and an Up the same way.
    const std::vector<ScriptEvent>& getEvents() const { return _events; }

    // The events of `frame`, for a player that advances one frame at a time. Frames must be asked
    // for in rising order; events of skipped frames are handed out with the next asked frame.
    std::vector<ScriptEvent> takeEventsUpTo(int frame);
    bool isFinished() const { return _next >= _events.size(); }

    // The last frame that has an event (-1 for an empty script).
    int getLastFrame() const { return _events.empty() ? -1 : _events.back().frame; }

    // "SOURCE:LINE: " for a message about an event met while playing.
    std::string where(const ScriptEvent& event) const;

private:
    std::vector<ScriptEvent> _events;
    std::string _sourceName;
    size_t _next = 0;
};

struct InputScript::Result {
    InputScript script;
    // One message per bad line, each naming the source and line; past the first few of a kind,
    // one closing line counts the rest.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

}  // namespace pelmora
