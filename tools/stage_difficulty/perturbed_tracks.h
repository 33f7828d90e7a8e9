// The sloppy player's versions of a clearing track: one joystick change moved a few frames early
// or late (the previous push held a little shorter or longer), or every change late by the same
// few frames (a player reacting slowly from the start). Deterministic: the same track gives the
// same versions.
#pragma once

#include <vector>

#include "tools/track_search/play_driver.h"

namespace stage_difficulty {

struct PerturbedTrack {
    std::vector<track_search::TrackLine> lines;
    int firstChangedFrame = 0;  // the play is the committed one before this frame
};

// `count` versions (none when the track has no joystick change): a fifth with every change late
// by 1, 2, 3 ... frames, the rest one change each, spread evenly over the track, moved by -3, +3,
// -2, +2 frames in turn (never past its neighbours).
std::vector<PerturbedTrack> perturbTrack(const std::vector<track_search::TrackLine>& lines, int count);

}  // namespace stage_difficulty
