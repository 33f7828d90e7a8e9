// The map file each stage is read from: the committed names, a designer's stand-in and the stage
// number a file name carries.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/stage/stage_map_file.h"

namespace pelmora {
namespace {

TEST(StageMapFile, CommittedNamesHaveTwoDigits) {
    StageMapFile::clearStandIns();
    EXPECT_EQ(StageMapFile::nameFor(7), "data/stage_07.tmx");
    EXPECT_EQ(StageMapFile::nameFor(50), "data/stage_50.tmx");
    EXPECT_EQ(StageMapFile::committedNameFor(3), "data/stage_03.tmx");
}

TEST(StageMapFile, StandInReplacesOnlyItsStageUntilEnded) {
    StageMapFile::clearStandIns();
    StageMapFile::standIn(12, "/home/me/course.tmx");
    EXPECT_EQ(StageMapFile::nameFor(12), "/home/me/course.tmx");
    EXPECT_EQ(StageMapFile::committedNameFor(12), "data/stage_12.tmx");
    EXPECT_EQ(StageMapFile::nameFor(11), "data/stage_11.tmx");
    StageMapFile::standIn(12, "");
    EXPECT_EQ(StageMapFile::nameFor(12), "data/stage_12.tmx");
    StageMapFile::standIn(4, "a.tmx");
    StageMapFile::clearStandIns();
    EXPECT_EQ(StageMapFile::nameFor(4), "data/stage_04.tmx");
}

// Only the last part of the path counts, and it must match completely; one digit is enough.
// Anything else gives 0, including a number too large for an int.
TEST(StageMapFile, StageNumberFromTheFileName) {
    const std::pair<const char*, int> cases[] = {
        {"stage_07.tmx", 7},          {"content/data/stage_50.tmx", 50}, {"/tmp/stage_3.tmx", 3},
        {"stage_12.tmx.bak", 0},      {"my_stage_12.tmx", 0},            {"stage_.tmx", 0},
        {"stage_1a.tmx", 0},          {"course.tmx", 0},                 {"stage_07/course.tmx", 0},
        {"stage_99999999999.tmx", 0}, {"", 0},
    };
    for (const auto& [name, stage] : cases) EXPECT_EQ(StageMapFile::stageInFileName(name), stage) << name;
}

}  // namespace
}  // namespace pelmora
