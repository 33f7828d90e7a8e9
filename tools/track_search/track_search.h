// The search for a track through one stage: a depth-first search over joystick velocities held for
// a few frames each. Each state lives in a process of its own: a candidate is tried in a forked
// copy of the running game, so no world state is ever copied by hand and every try is the real
// game's frame-by-frame play.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/track_search/course_field.h"
#include "tools/track_search/play_driver.h"

namespace track_search {

struct SearchOptions {
    int chunkFrames = 10;       // frames each velocity is held
    int triesPerState = 3;      // children followed from one state before giving up on it
    int stallChunks = 40;       // chunks without getting nearer the goal before a branch is dropped
    long long budget = 20000;   // states followed in all, before the search gives up
    int maxFrames = 60 * 120;   // frames of play a track may take
    int lookaheadFrames = 30;   // frames of standing still after a candidate, to see what is coming
    int firstBatch = 8;         // candidates tried before the others are
    bool progress = false;      // a line on stderr now and then
};

struct SearchResult {
    bool found = false;
    std::string track;          // the whole input file
    long long statesFollowed = 0;
    float nearestToGoal = CourseField::kFar;
    engine::Vec2 nearestAt;     // where the search came nearest the goal, and when
    int nearestFrame = 0;
};

class TrackSearch {
public:
    TrackSearch(PlayDriver& driver, const CourseField& field, SearchOptions options);

    // Searches from the driver's current state (the world just started); `lines` holds the prefix.
    SearchResult run(const std::vector<TrackLine>& lines);

private:
    struct Shared;
    struct Trial {
        bool alive = false;
        bool goal = false;
        float score = 0.0f;
        float toGoal = 0.0f;
        int x = 0, y = 0;
    };

    // Plays `velocity` for one chunk in this process; false when the stick crashed.
    Trial playChunk(const engine::Vec2& velocity, std::vector<TrackLine>& lines);
    // Runs in the process that holds a state; writes the track into `out` when one is found.
    bool expand(std::vector<TrackLine>& lines, float best, int stall, std::string& out);
    // Plays each of `which` in a forked copy; the living ones, best first.
    std::vector<std::pair<Trial, std::size_t>> tryAll(const std::vector<std::size_t>& which);
    bool finish(std::vector<TrackLine>& lines, std::string& out);
    float stickRoom() const;
    bool markVisited(const Trial& trial);

    PlayDriver& driver_;
    const CourseField& field_;
    SearchOptions options_;
    Shared* shared_ = nullptr;
    engine::Vec2 joy_;
    std::vector<engine::Vec2> candidates_;
};

}  // namespace track_search
