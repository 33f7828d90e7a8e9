// A committed track played on the headless game (track_search's PlayDriver) frame by frame, as
// `pelmora --headless --stage N --input TRACK` plays it, with the stick's path recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "tools/track_search/play_driver.h"

namespace stage_difficulty {

using track_search::PlayDriver;
using track_search::TrackLine;

// Reads a track (the --input format; taps, joystick lines and quit only). False with the reason.
bool readTrack(const std::string& path, std::vector<TrackLine>& lines, std::string& error);

struct PlayOutcome {
    bool cleared = false;
    int startFrame = 0;  // the first frame the world played (0: it never did)
    int goalFrame = 0;   // the frame the stick crossed the goal line (0: it did not)
    std::vector<engine::Vec2> path;  // the stick's place after each frame of play, up to the goal
    float clearSeconds() const { return cleared ? static_cast<float>(goalFrame - startFrame) / 60.0f : 0.0f; }
};

// Plays the lines later than the driver's frame until the goal, a crash or `lastFrame`.
// `beforeFrame(f)` is called before frame f runs (a hook to fork a copy of the play there).
PlayOutcome playTrack(PlayDriver& driver, const std::vector<TrackLine>& lines, int lastFrame,
                      const std::function<void(int frame)>& beforeFrame = {});

}  // namespace stage_difficulty
