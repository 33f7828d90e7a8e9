// Fuzz body: an input script (the --input file) through the parser and the frame-by-frame player.
// Every mistake is named by source and line; every accepted event is played exactly once, in order.
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_environment.h"
#include "fuzz/fuzz_targets.h"
#include "game/app/input_script.h"

namespace pelmora::fuzz {

int fuzzOneInputScript(const uint8_t* data, size_t size) {
    ensureFuzzEnvironment();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string source = "fuzz.txt";
    InputScript::Result result = InputScript::parse(text, source);
    for (const std::string& error : result.errors) {
        PELMORA_FUZZ_CHECK(error.rfind(source + ":", 0) == 0, "an error names the source and line");
    }
    const std::vector<ScriptEvent> events = result.script.getEvents();
    for (size_t i = 0; i < events.size(); ++i) {
        PELMORA_FUZZ_CHECK(events[i].frame >= 0, "no event before the first frame");
        PELMORA_FUZZ_CHECK(std::isfinite(events[i].x) && std::isfinite(events[i].y), "positions are numbers");
        PELMORA_FUZZ_CHECK(events[i].line >= 1, "every event has its line");
        if (i > 0) PELMORA_FUZZ_CHECK(events[i - 1].frame <= events[i].frame, "events are in frame order");
    }

    // Play it, asking only for the frames that have events (frames may be far apart).
    size_t played = 0;
    int previous = -1;
    for (const ScriptEvent& event : events) {
        if (event.frame == previous) continue;
        previous = event.frame;
        for (const ScriptEvent& taken : result.script.takeEventsUpTo(event.frame)) {
            PELMORA_FUZZ_CHECK(taken.frame <= event.frame, "no event is handed out early");
            ++played;
        }
    }
    PELMORA_FUZZ_CHECK(played == events.size(), "every event is played once");
    PELMORA_FUZZ_CHECK(result.script.isFinished(), "the script ends after its last frame");
    PELMORA_FUZZ_CHECK(result.script.getLastFrame() == (events.empty() ? -1 : events.back().frame),
                       "the last frame is the last event's");
    return 0;
}

}  // namespace pelmora::fuzz
