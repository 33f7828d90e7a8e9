// GhostRace: one play raced against its stage's ghost. Frame by frame it records the stick's pose
// and the lines it crosses, says where the ghost is in the same frame, gives the split at each
// checkpoint and at the goal line, and at a clear decides whether the play is the new ghost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/ghost/ghost_track.h"

namespace pelmora {

class GhostRace {
public:
    struct Split {
        int checkpoint = 0;  // the checkpoint's number; 0 for the goal line
        float delta = 0.0f;  // this play's time there minus the ghost's, in seconds
    };

    // A race on `stage` (its map's fingerprint `course`) against `ghost` (none: the play only
    // records).
    GhostRace(int stage, std::uint32_t course, std::optional<GhostTrack> ghost);

    // One stepped frame of the play: the stick's pose at its end, whether it shows the shorter
    // stick, how many checkpoints are passed, whether the goal line has been touched and the play
    // time. Gives the split when a line was crossed in this frame and the ghost crossed it too.
    std::optional<Split> recordFrame(const GhostPose& pose, bool shortStick, int checkpointsPassed, bool goalTouched,
                                     float playTime);

    // The ghost's pose in the frame last recorded; null without a ghost, before the first frame
    // and after the ghost's last.
    const GhostPose* ghostPose() const;
    // Frames recorded so far (the first frame of the play is frame 0, so this is one past it).
    std::uint32_t getFrame() const { return frame_; }
    const std::optional<GhostTrack>& getGhost() const { return ghost_; }
    const GhostTrack& getRun() const { return run_; }

    // The play has cleared: its run when it is the stage's new ghost (faster than the ghost, or
    // there is none), else nothing. Only the first call can give a run.
    std::optional<GhostTrack> takeNewBest();

    // "-0.42" ahead, "+1.10" behind, "+0.00" level: hundredths, rounded.
    static std::string formatSplit(float delta);
    // Negative hundredths: this play is ahead.
    static bool isAhead(float delta);
    static bool isBehind(float delta);

private:
    std::optional<GhostTrack> ghost_;
    GhostTrack run_;
    std::uint32_t frame_ = 0;
    int checkpointsPassed_ = 0;
    bool goalTouched_ = false;
    bool tooLong_ = false;  // more frames than a ghost may hold: this play cannot become one
    bool taken_ = false;
};

}  // namespace pelmora
