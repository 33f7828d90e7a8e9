// A play raced against a ghost: the ghost's pose in each frame, the splits at the lines, and which
// clears become the new ghost.
#include "game/ghost/ghost_race.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/game/ghost/ghost_track_samples.h"

namespace pelmora {
namespace {

using ghost_test::wanderingTrack;
constexpr float kFrame = 1.0f / 60.0f;

// A run for the race: one pose a frame, a checkpoint crossed at each of `checkpointFrames`, the
// goal line at `goalFrame`; the play time grows by a frame until the goal line.
struct Run {
    // Listed in rising order: the place in the list plus one is the checkpoint's number, and the
    // split test indexes it that way. Two equal frames would raise the count by two at once.
    std::vector<int> checkpointFrames;
    // Must be below `frames`, or the play ends without a clear and `clearTime` stays 0.
    int goalFrame;
    // Runs past the goal frame, so the race also gets frames in which the goal has already been
    // reached.
    int frames;
};

struct Played {
    std::vector<std::optional<GhostRace::Split>> splits;  // one a frame
    float clearTime = 0.0f;
};

// Feeds the race one frame at a time, with a running count of checkpoints passed and a goal flag
// that stays true once set. Time grows before the frame is recorded, so a checkpoint at frame 30
// is timed at 31 frames. The goal frame itself adds nothing: a goal at 150 gives a clear of 150
// frames, or 2.5 s.
Played play(GhostRace& race, const Run& run) {
    Played out;
    float time = 0.0f;
    int passed = 0;
    for (int k = 0; k < run.frames; ++k) {
        const bool goal = k >= run.goalFrame;
        if (!goal) time += kFrame;
        // Each comparison adds 0 or 1, so the count rises in the crossing frame and keeps its
        // value afterwards.
        for (int f : run.checkpointFrames) passed += f == k;
        if (k == run.goalFrame) out.clearTime = time;
        // The pose is made from the frame number, so a pose stored under the wrong index shows up:
        // frame 77 must hold (77, 154, 77).
        out.splits.push_back(race.recordFrame({static_cast<float>(k), static_cast<float>(2 * k), static_cast<float>(k)},
                                              false, passed, goal, time));
    }
    return out;
}

// Makes a ghost by playing `run` through a race that has none, so the first clear is the new best.
// The goal must lie within the run.
GhostTrack recorded(const Run& run) {
    GhostRace race(1, 0, std::nullopt);
    play(race, run);
    std::optional<GhostTrack> track = race.takeNewBest();
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one. A failed recording therefore goes on with an empty track.
    EXPECT_TRUE(track);
    return track ? *track : GhostTrack{};
}

TEST(GhostRace, RecordsEveryFrameTheCheckpointsAndTheGoal) {
    GhostRace race(4, 0, std::nullopt);
    const Played played = play(race, {{30, 90}, 150, 180});
    for (const auto& split : played.splits) EXPECT_FALSE(split);  // nothing to race
    const std::optional<GhostTrack> track = race.takeNewBest();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->stage, 4);
    // Recording does not stop at the goal: it is at frame 150, yet all 180 frames have a pose.
    ASSERT_EQ(track->poses.size(), 180u);
    EXPECT_EQ(track->poses[77], (GhostPose{77.0f, 154.0f, 77.0f}));
    ASSERT_EQ(track->checkpoints.size(), 2u);
    EXPECT_EQ(track->checkpoints[0].checkpoint, 1);
    EXPECT_EQ(track->checkpoints[0].frame, 30u);
    // Frame 90 is counted to its end, which makes 91 frames. The tolerance covers the rounding of
    // 91 separate additions.
    EXPECT_NEAR(track->checkpoints[1].time, 91 * kFrame, 1e-5f);
    EXPECT_EQ(track->goalFrame, 150u);
    EXPECT_FLOAT_EQ(track->clearTime, played.clearTime);
}

TEST(GhostRace, TheGhostIsWhereItsRunWasInTheSameFrameThenGone) {
    const GhostTrack ghost = wanderingTrack(1, 50);
    GhostRace race(1, 0, ghost);
    EXPECT_EQ(race.ghostPose(), nullptr);  // before the first frame
    // The ghost's pose is read after the frame is recorded, so the first call shows pose 0, and
    // the call after pose 49 finds the track used up.
    for (std::uint32_t k = 0; k < 50; ++k) {
        (void)race.recordFrame({}, false, 0, false, 0.0f);
        ASSERT_NE(race.ghostPose(), nullptr) << k;
        EXPECT_EQ(*race.ghostPose(), ghost.poses[k]) << k;
    }
    (void)race.recordFrame({}, false, 0, false, 0.0f);
    EXPECT_EQ(race.ghostPose(), nullptr);  // its run is over
}

// Both runs need the same number of checkpoints, because the test looks up the ghost's frame with
// the index of the play's checkpoint.
struct SplitCase {
    const char* name;
    Run ghost;
    Run play;
};

class GhostRaceSplits : public ::testing::TestWithParam<SplitCase> {};

// Records the ghost's run first, then races the second run against it and checks each split in the
// frame where it appears. In AheadEverywhere the first checkpoint gives (41 - 61) / 60, about
// -0.33 s, and the goal gives (170 - 200) / 60 = -0.5 s.
TEST_P(GhostRaceSplits, EachLineGivesThisPlaysTimeMinusTheGhosts) {
    const SplitCase& c = GetParam();
    const GhostTrack ghost = recorded(c.ghost);
    GhostRace race(1, 0, ghost);
    const Played played = play(race, c.play);

    std::vector<int> seen;
    for (int k = 0; k < c.play.frames; ++k) {
        const auto& split = played.splits[static_cast<std::size_t>(k)];
        if (!split) continue;
        seen.push_back(k);
        // Checkpoint 0 stands for the goal line; real checkpoints count from 1. Its split compares
        // the two clear times.
        if (split->checkpoint == 0) {
            EXPECT_EQ(k, c.play.goalFrame);
            EXPECT_FLOAT_EQ(split->delta, played.clearTime - ghost.clearTime);
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(split->checkpoint - 1);
        // Stops here on an unknown checkpoint number, before it is used as an index below.
        ASSERT_LT(i, c.play.checkpointFrames.size());
        EXPECT_EQ(k, c.play.checkpointFrames[i]);
        // Times are counted to the end of the crossing frame in both runs.
        const float mine = static_cast<float>(c.play.checkpointFrames[i] + 1) * kFrame;
        const float theirs = static_cast<float>(c.ghost.checkpointFrames[i] + 1) * kFrame;
        EXPECT_NEAR(split->delta, mine - theirs, 1e-4f) << split->checkpoint;
    }
    // One split at each line and none in other frames. This also covers the frames after the goal,
    // where the flag is still set but no second split may appear.
    std::vector<int> expected = c.play.checkpointFrames;
    expected.push_back(c.play.goalFrame);
    EXPECT_EQ(seen, expected);
}

// BehindThenAhead changes sign on the way: 10 frames late at checkpoint 1 (+0.17 s), 10 early at
// checkpoint 2 (-0.17 s) and 50 early at the goal (-0.83 s).
INSTANTIATE_TEST_SUITE_P(
    Runs, GhostRaceSplits,
    ::testing::Values(SplitCase{"AheadEverywhere", {{60, 120}, 200, 230}, {{40, 100}, 170, 200}},
                      SplitCase{"BehindEverywhere", {{40, 100}, 170, 200}, {{60, 120}, 200, 230}},
                      SplitCase{"BehindThenAhead", {{40, 100}, 200, 230}, {{50, 90}, 150, 180}},
                      // The ghost's run ended long before this one reaches the goal.
                      SplitCase{"GhostFarShorter", {{10, 20}, 30, 40}, {{100, 200}, 300, 320}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(GhostRace, ACheckpointTheGhostDidNotRecordGivesNoSplit) {
    GhostTrack ghost = recorded({{40}, 100, 120});
    GhostRace race(1, 0, ghost);
    const Played played = play(race, {{30, 60}, 90, 100});
    EXPECT_TRUE(played.splits[30]);
    EXPECT_FALSE(played.splits[60]);  // checkpoint 2: the ghost's run has none
    // The goal's split does not depend on the ghost having every checkpoint.
    EXPECT_TRUE(played.splits[90]);
}

struct BestCase {
    const char* name;
    int ghostGoalFrame;  // -1: no ghost
    int playGoalFrame;
    bool newBest;
};

class GhostRaceBest : public ::testing::TestWithParam<BestCase> {};

TEST_P(GhostRaceBest, OnlyAFasterClearReplacesTheGhost) {
    const BestCase& c = GetParam();
    std::optional<GhostTrack> ghost;
    if (c.ghostGoalFrame >= 0) ghost = recorded({{}, c.ghostGoalFrame, c.ghostGoalFrame + 10});
    GhostRace race(1, 0, ghost);
    (void)play(race, {{}, c.playGoalFrame, c.playGoalFrame + 10});
    const std::optional<GhostTrack> best = race.takeNewBest();
    // An equal time keeps the old ghost. Both runs in AsFast add up the same 300 steps, so their
    // times match exactly and no rounding decides the case.
    EXPECT_EQ(best.has_value(), c.newBest);
    if (best) {
        EXPECT_EQ(best->goalFrame, static_cast<std::uint32_t>(c.playGoalFrame));
    }
    EXPECT_FALSE(race.takeNewBest());  // one answer a play
}

// Faster and Slower differ from the ghost by one frame, about 0.017 s, the smallest step these
// runs can make.
INSTANTIATE_TEST_SUITE_P(Clears, GhostRaceBest,
                         ::testing::Values(BestCase{"NoGhostYet", -1, 400, true}, BestCase{"Faster", 300, 299, true},
                                           BestCase{"Slower", 300, 301, false}, BestCase{"AsFast", 300, 300, false}),
                         [](const ::testing::TestParamInfo<BestCase>& info) { return std::string(info.param.name); });

TEST(GhostRace, APlayThatNeverReachedTheGoalIsNoGhost) {
    GhostRace race(1, 0, std::nullopt);
    for (int k = 0; k < 100; ++k) (void)race.recordFrame({}, false, 0, false, k * kFrame);
    EXPECT_FALSE(race.takeNewBest());
}

// The first frame is played without the short stick, so the mark cannot come from the start of the
// run alone.
TEST(GhostRace, TheShortStickAnywhereInTheRunMarksTheGhostShort) {
    GhostRace race(1, 0, std::nullopt);
    (void)race.recordFrame({}, false, 0, false, 0.0f);
    (void)race.recordFrame({}, true, 0, false, kFrame);
    (void)race.recordFrame({}, true, 0, true, kFrame);
    const std::optional<GhostTrack> best = race.takeNewBest();
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->shortStick);
}

struct FormatCase {
    float delta;
    const char* text;
    bool ahead;
    bool behind;
};

class GhostSplitFormat : public ::testing::TestWithParam<FormatCase> {};

// The sign and both flags must agree with the rounded text: -0.004 prints as +0.00 and is neither
// ahead nor behind, while one frame, 0.016667, prints as +0.02 and is behind.
TEST_P(GhostSplitFormat, HundredthsWithTheirSign) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(GhostRace::formatSplit(c.delta), c.text);
    EXPECT_EQ(GhostRace::isAhead(c.delta), c.ahead);
    EXPECT_EQ(GhostRace::isBehind(c.delta), c.behind);
}

INSTANTIATE_TEST_SUITE_P(Deltas, GhostSplitFormat,
                         ::testing::Values(FormatCase{-0.42f, "-0.42", true, false}, FormatCase{1.1f, "+1.10", false, true},
                                           FormatCase{0.0f, "+0.00", false, false},
                                           FormatCase{-0.004f, "+0.00", false, false},
                                           FormatCase{0.016667f, "+0.02", false, true},
                                           FormatCase{-12.345f, "-12.35", true, false},  // nearest hundredth
                                           FormatCase{75.0f, "+75.00", false, true}));

}  // namespace
}  // namespace pelmora
