// A ghost: the stick's path through the fastest clear of a stage, one pose a frame from the frame
// the play started, with the frame and play time of each checkpoint crossed and of the goal line.
#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

struct GhostPose {
    float x = 0.0f;  // world points
    float y = 0.0f;
    float rotation = 0.0f;  // degrees clockwise, as the stick's sprite has it
    bool operator==(const GhostPose&) const = default;
};

// One line crossed: the checkpoint's number (1 for the first), the frame of the crossing (0 for the
// play's first frame) and the play time then, in seconds.
struct GhostMark {
    int checkpoint = 0;
    std::uint32_t frame = 0;
    float time = 0.0f;
    bool operator==(const GhostMark&) const = default;
};

struct GhostTrack {
    int stage = 0;
    std::uint32_t course = 0;  // the fingerprint of the stage map the run was made on
    bool shortStick = false;  // the run used the shorter stick
    float clearTime = 0.0f;   // the play time at the goal line
    std::uint32_t goalFrame = 0;  // the frame the goal line was touched
    std::vector<GhostMark> checkpoints;  // in the order crossed
    std::vector<GhostPose> poses;        // pose k: the stick at the end of frame k
    bool operator==(const GhostTrack&) const = default;

    // The checkpoint's mark, or null when the run did not record it.
    const GhostMark* findCheckpoint(int checkpoint) const {
        for (const GhostMark& mark : checkpoints) {
            if (mark.checkpoint == checkpoint) return &mark;
        }
        return nullptr;
    }
};

}  // namespace pelmora
