// Recording a play and comparing it with its stage's ghost.
#include "game/ghost/ghost_race.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/ghost/ghost_codec.h"

namespace pelmora {

namespace {
// Records a play frame by frame and measures it against an optional ghost. recordFrame must run
// once per stepped frame, because its counter is the time base for both the recorded marks and
// ghostPose. After the goal is touched, takeNewBest decides once whether the run replaces the
// ghost. Splits are shown and judged in the same rounded hundredths.
long hundredths(float delta) { return std::lround(static_cast<double>(delta) * 100.0); }
}  // namespace

GhostRace::GhostRace(int stage, std::uint32_t course, std::optional<GhostTrack> ghost) : ghost_(std::move(ghost)) {
    run_.stage = stage;
    run_.course = course;
}

std::optional<GhostRace::Split> GhostRace::recordFrame(const GhostPose& pose, bool shortStick, int checkpointsPassed,
                                                       bool goalTouched, float playTime) {
    const std::uint32_t frame = frame_++;
    if (run_.poses.size() < GhostCodec::kMaxPoses) {
        run_.poses.push_back(pose);
    } else {
        // Frames keep counting past the limit, but the incomplete run can no longer be taken.
        tooLong_ = true;
    }
    run_.shortStick = run_.shortStick || shortStick;

    std::optional<Split> split;
    // Checkpoints are passed one at a time, in course order.
    while (checkpointsPassed_ < checkpointsPassed) {
        const int number = ++checkpointsPassed_;
        run_.checkpoints.push_back({number, frame, playTime});
        const GhostMark* theirs = ghost_ ? ghost_->findCheckpoint(number) : nullptr;
        // If several lines are crossed in one frame the last split wins, and the goal's replaces a
        // checkpoint's.
        if (theirs) split = Split{number, playTime - theirs->time};
    }
    if (goalTouched && !goalTouched_) {
        goalTouched_ = true;
        run_.goalFrame = frame;
        run_.clearTime = playTime;
        if (ghost_) split = Split{0, playTime - ghost_->clearTime};
    }
    return split;
}

const GhostPose* GhostRace::ghostPose() const {
    if (!ghost_ || frame_ == 0 || frame_ > ghost_->poses.size()) return nullptr;
    return &ghost_->poses[frame_ - 1];
}

std::optional<GhostTrack> GhostRace::takeNewBest() {
    if (taken_ || !goalTouched_ || tooLong_) return std::nullopt;
    // Set before the comparison, so a slower run also uses up the single chance. An equal time
    // keeps the old ghost.
    taken_ = true;
    if (ghost_ && !(run_.clearTime < ghost_->clearTime)) return std::nullopt;
    return run_;
}

std::string GhostRace::formatSplit(float delta) {
    const long h = hundredths(delta);
    char text[32];
    // The sign comes from the rounded value: -0.004 gives "+0.00", not "-0.00".
    std::snprintf(text, sizeof text, "%c%ld.%02ld", h < 0 ? '-' : '+', std::labs(h) / 100, std::labs(h) % 100);
    return text;
}

bool GhostRace::isAhead(float delta) { return hundredths(delta) < 0; }
bool GhostRace::isBehind(float delta) { return hundredths(delta) > 0; }

}  // namespace pelmora
