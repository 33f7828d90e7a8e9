// One stage measured through the real game: its committed track replayed (the bot's clear time,
// the route it took, the obstacles on the course) and each perturbed version of the track played
// in a forked copy of the game from the frame where it first differs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/stage_difficulty/route_shape.h"

namespace stage_difficulty {

struct StageMeasure {
    int stage = 0;
    std::string error;        // empty when measured
    float clearSeconds = 0;   // the committed track's time from the start of play to the goal
    RouteShape route;         // of the committed track's path
    std::string obstacles;    // the kinds on the course, "mine+gate", or "-" for borders only
    float stickLength = 0;
    int versions = 0;         // perturbed versions played
    int clears = 0;           // ... and how many of them still cleared

    // One line of text, and back: workers hand their measures to the tool this way.
    std::string serialize() const;
    static bool deserialize(const std::string& line, StageMeasure& out);
};

// Plays stage `stage` on the resource root with `trackFile`; `versions` perturbed versions.
// Call it in a process of its own: the game it plays is the process's.
StageMeasure measureStage(const std::string& resources, const std::string& trackFile, int stage, int versions);

// Measures each stage in a process of its own, `jobs` at a time, with the tracks
// `tracksFolder/stage_NN.input`. A measure for every stage asked for (an error where none came).
std::map<int, StageMeasure> measureStages(const std::vector<int>& stages, int jobs, int versions,
                                          const std::string& resources, const std::string& tracksFolder);

}  // namespace stage_difficulty
