// The sloppy player's versions of a track: how many, which lines move and by how much, and that
// no change overtakes its neighbour.
#include "tools/stage_difficulty/perturbed_tracks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace stage_difficulty {
namespace {

using track_search::TrackLine;

// The joystick lines at 155 and 157 leave one free frame between them, the tightest spot for a
// shift of up to three frames.
std::vector<TrackLine> sampleTrack() {
    std::vector<TrackLine> lines{{80, TrackLine::Kind::Tap, {160, 240}}, {142, TrackLine::Kind::Tap, {160, 93}}};
    for (int i = 0; i < 12; ++i) {
        lines.push_back({155 + 10 * i, TrackLine::Kind::Joy, {i % 2 ? 1.0f : 0.0f, i % 2 ? 0.0f : 1.0f}});
    }
    lines.push_back({157, TrackLine::Kind::Joy, {0, -1}});  // two frames after its neighbour
    lines.push_back({400, TrackLine::Kind::Quit, {}});
    // The line for 157 is pushed after the one for 265, so the list must be sorted before
    // neighbours can be compared by index.
    std::stable_sort(lines.begin(), lines.end(), [](const TrackLine& a, const TrackLine& b) { return a.frame < b.frame; });
    return lines;
}

TEST(PerturbedTracks, AFifthRunLateTheRestMoveOneChange) {
    const std::vector<TrackLine> track = sampleTrack();
    const std::vector<PerturbedTrack> versions = perturbTrack(track, 40);
    ASSERT_EQ(versions.size(), 40u);
    // A fifth of 40 is 8, so versions 0 to 7 are late by 1 to 8 frames.
    for (int k = 1; k <= 8; ++k) {
        const PerturbedTrack& late = versions[static_cast<size_t>(k - 1)];
        ASSERT_EQ(late.lines.size(), track.size());
        for (size_t i = 0; i < track.size(); ++i) {
            // The quit line moves too: with k = 3, 155 becomes 158 and 400 becomes 403, while the
            // taps stay at 80 and 142.
            const int moved = track[i].kind == TrackLine::Kind::Tap ? 0 : k;
            EXPECT_EQ(late.lines[i].frame, track[i].frame + moved) << "late by " << k << ", line " << i;
        }
        // The change starts where the old line is missing, at 155, not at 155 + k.
        EXPECT_EQ(late.firstChangedFrame, 155);
    }
    int earlier = 0, later = 0;
    for (size_t v = 8; v < versions.size(); ++v) {
        const PerturbedTrack& version = versions[v];
        int changed = 0;
        for (size_t i = 0; i < track.size(); ++i) {
            const int shift = version.lines[i].frame - track[i].frame;
            if (shift == 0) continue;
            ++changed;
            EXPECT_EQ(track[i].kind, TrackLine::Kind::Joy);
            EXPECT_LE(std::abs(shift), 3);
            earlier += shift < 0;
            later += shift > 0;
            // A line moved from 165 to 163 changes the run from 163; moved to 167, it changes the
            // run from 165.
            EXPECT_EQ(version.firstChangedFrame, std::min(track[i].frame, version.lines[i].frame));
            if (i > 0) {
                // Landing on the same frame fails too, so 157 can go no earlier than 156.
                EXPECT_GT(version.lines[i].frame, track[i - 1].frame) << "overtook the line before";
            }
            if (i + 1 < track.size()) {
                EXPECT_LT(version.lines[i].frame, track[i + 1].frame) << "overtook the next";
            }
        }
        // A version may come out unchanged, hence at most one.
        EXPECT_LE(changed, 1) << "version " << v;
    }
    // Of the 32 single-change versions, at least 11 must go each way.
    EXPECT_GT(earlier, 10);
    EXPECT_GT(later, 10);
}

TEST(PerturbedTracks, SameTrackSameVersions) {
    const std::vector<PerturbedTrack> a = perturbTrack(sampleTrack(), 25);
    const std::vector<PerturbedTrack> b = perturbTrack(sampleTrack(), 25);
    ASSERT_EQ(a.size(), b.size());
    for (size_t v = 0; v < a.size(); ++v) {
        EXPECT_EQ(a[v].firstChangedFrame, b[v].firstChangedFrame);
        for (size_t i = 0; i < a[v].lines.size(); ++i) EXPECT_EQ(a[v].lines[i].frame, b[v].lines[i].frame);
    }
}

// Both ways to an empty result: nothing to shift, and no versions asked for.
TEST(PerturbedTracks, ATrackWithoutJoystickHasNone) {
    const std::vector<TrackLine> taps{{80, TrackLine::Kind::Tap, {1, 1}}, {90, TrackLine::Kind::Quit, {}}};
    EXPECT_TRUE(perturbTrack(taps, 40).empty());
    EXPECT_TRUE(perturbTrack(sampleTrack(), 0).empty());
}

}  // namespace
}  // namespace stage_difficulty
