// A stage measured through the real game: the committed track of the first stage clears with its
// perturbed versions played, and a measure survives its trip from the measuring process.
#include "tools/stage_difficulty/stage_measure.h"

#include <gtest/gtest.h>

#include <string>

namespace stage_difficulty {
namespace {

TEST(StageMeasure, LineAndBack) {
    StageMeasure measure;
    measure.stage = 17;
    measure.clearSeconds = 21.5f;
    measure.obstacles = "mine+gate";
    measure.stickLength = 96.0f;
    measure.versions = 40;
    measure.clears = 13;
    measure.route.length = 2100.5f;
    measure.route.runs = {{Heading::Up, 400.0f}, {Heading::Left, 330.0f}, {Heading::Up, 120.0f}};
    StageMeasure back;
    ASSERT_TRUE(StageMeasure::deserialize(measure.serialize(), back));
    EXPECT_EQ(back.stage, 17);
    EXPECT_TRUE(back.error.empty());
    EXPECT_FLOAT_EQ(back.clearSeconds, 21.5f);
    EXPECT_EQ(back.obstacles, "mine+gate");
    EXPECT_EQ(back.versions, 40);
    EXPECT_EQ(back.clears, 13);
    EXPECT_EQ(back.route.turns(), 2);
    EXPECT_FLOAT_EQ(back.route.longest[static_cast<size_t>(Heading::Up)], 400.0f);
    EXPECT_FLOAT_EQ(back.route.longest[static_cast<size_t>(Heading::Left)], 330.0f);

    StageMeasure failed;
    failed.stage = 4;
    failed.error = "the committed track does not clear the stage";
    ASSERT_TRUE(StageMeasure::deserialize(failed.serialize(), back));
    EXPECT_EQ(back.stage, 4);
    EXPECT_EQ(back.error, failed.error);

    for (const char* line : {"", "3", "3 ok 1.0", "3 maybe", "3 ok 1 2 - 96 40 3 1 7 100"}) {
        EXPECT_FALSE(StageMeasure::deserialize(line, back)) << line;
    }
}

// Each measure in a process of its own, as the tool makes them.
StageMeasure measureInOwnProcess(int stage, int versions, const std::string& tracks) {
    return measureStages({stage}, 1, versions, PELMORA_RESOURCE_DIR, tracks).at(stage);
}

const std::string kTracks = std::string(PELMORA_SOURCE_DIR) + "/content/tracks";

TEST(StageMeasure, TheFirstStageThroughTheRealGame) {
    const StageMeasure measure = measureInOwnProcess(1, 10, kTracks);
    ASSERT_TRUE(measure.error.empty()) << measure.error;
    EXPECT_GT(measure.clearSeconds, 1.0f);
    EXPECT_EQ(measure.versions, 10);
    EXPECT_GE(measure.clears, 0);
    EXPECT_LE(measure.clears, 10);
    EXPECT_EQ(measure.obstacles, "-");  // the first stage has borders only
    EXPECT_GT(measure.stickLength, 40.0f);
    EXPECT_GT(measure.route.length, 100.0f);

    // The same track, the same measure.
    const StageMeasure again = measureInOwnProcess(1, 10, kTracks);
    EXPECT_EQ(again.clears, measure.clears);
    EXPECT_EQ(again.clearSeconds, measure.clearSeconds);
    EXPECT_EQ(again.route.turns(), measure.route.turns());
}

TEST(StageMeasure, ATrackThatIsNotThereIsNoMeasure) {
    const StageMeasure measure = measureInOwnProcess(1, 10, "/nonexistent");
    EXPECT_NE(measure.error.find("stage_01.input"), std::string::npos) << measure.error;
    EXPECT_EQ(measure.versions, 0);
}

}  // namespace
}  // namespace stage_difficulty
