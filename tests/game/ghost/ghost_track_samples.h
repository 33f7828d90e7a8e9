// Ghost tracks for tests: a stick wandering up a course for a given number of frames, spinning as
// the real one does, with checkpoints on the way and the goal line near the end.
#pragma once

#include <cmath>
#include <cstdint>

#include "game/ghost/ghost_track.h"

namespace pelmora::ghost_test {

// The course fingerprint the samples are made on.
inline constexpr std::uint32_t kCourse = 0x5eed1234;

inline GhostTrack wanderingTrack(int stage, std::uint32_t frames, float clearTime = 0.0f) {
    GhostTrack track;
    track.stage = stage;
    track.course = kCourse;
    float x = 160.0f, y = 140.0f, rotation = 0.0f;
    for (std::uint32_t k = 0; k < frames; ++k) {
        const float heading = std::sin(static_cast<float>(k) * 0.013f) * 1.2f;
        x += std::sin(heading) * 2.0f;
        y += std::cos(heading) * 2.0f;
        rotation += 1.0f;  // 60 degrees a second at 1/60 s frames
        track.poses.push_back({x, y, rotation});
    }
    for (int n = 1; n <= 4; ++n) {
        const auto frame = static_cast<std::uint32_t>(frames * n / 6);
        track.checkpoints.push_back({n, frame, static_cast<float>(frame) / 60.0f});
    }
    track.goalFrame = frames * 5 / 6;
    track.clearTime = clearTime > 0.0f ? clearTime : static_cast<float>(track.goalFrame) / 60.0f;
    return track;
}

}  // namespace pelmora::ghost_test
