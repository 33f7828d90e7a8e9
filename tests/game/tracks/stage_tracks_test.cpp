// Every stage's committed input track, played by the real binary from a fresh writable folder,
// must clear its stage: the run ends on the result screen with a best score and the next stage
// unlocked, and the clear is kept as the stage's ghost, small enough for any stage. Each stage is
// its own test case, so a track that stops clearing names its stage and the stages replay side by
// side. Every track plays at the default frame; a few also at a 2:3 and at a tall phone's frame,
// where the buttons sit elsewhere and more or less of the course shows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "game/app/input_script.h"
#include "game/ghost/ghost_codec.h"
#include "game/ghost/ghost_store.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStageCount = 50;
constexpr const char* kClearedRetryButton = "new/ending_btn_retry_small.png";
constexpr std::uintmax_t kMaxGhostBytes = 64u * 1024u;

std::string trackPath(int stage) {
    char name[64];
    std::snprintf(name, sizeof name, "/content/tracks/stage_%02d.input", stage);
    return std::string(PELMORA_SOURCE_DIR) + name;
}

// Runs the game binary headless on the track at `frame` ("" for the default); its exit status (-1
// when it did not run).
int playTrack(int stage, const std::string& frame, const fs::path& track, const fs::path& writable,
              const fs::path& report, const fs::path& log) {
    const std::string frameOption = frame.empty() ? "" : " --frame " + frame;
    const std::string command = std::string("'") + PELMORA_EXECUTABLE + "' --headless" + frameOption + " --resources '" +
                                PELMORA_RESOURCE_DIR + "' --writable '" + writable.string() + "' --stage " +
                                std::to_string(stage) + " --input '" + track.string() + "' --report '" +
                                report.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void expectTrackClears(int stage, const std::string& frame) {
    SCOPED_TRACE(frame.empty() ? "default frame" : "frame " + frame);
    const fs::path track = trackPath(stage);
    ASSERT_TRUE(fs::exists(track)) << "stage " << stage << ": no track at " << track;

    // The track is a well-formed script that starts the play and ends itself.
    pelmora::InputScript::Result parsed = pelmora::InputScript::load(track.string());
    ASSERT_TRUE(parsed.ok()) << "stage " << stage << ": " << parsed.errors.front();
    const auto& events = parsed.script.getEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, pelmora::ScriptEvent::Type::Quit) << "stage " << stage << ": the track must end with quit";

    test_support::ScratchDir scratch;
    ASSERT_FALSE(scratch.path().empty());
    const fs::path writable = scratch.path() / "save";
    fs::create_directories(writable);
    const fs::path report = scratch.path() / "report.json";
    const fs::path log = scratch.path() / "run.log";
    ASSERT_EQ(playTrack(stage, frame, track, writable, report, log), 0)
        << "stage " << stage << ": the game failed\n" << test_support::readBytes(log.string());

    const std::string text = test_support::readBytes(report.string());
    rapidjson::Document fields;
    fields.Parse(text.c_str());
    ASSERT_TRUE(fields.IsObject()) << "stage " << stage << ": the report is not a JSON object";
    ASSERT_TRUE(fields.HasMember("scene") && fields["scene"].IsString());
    ASSERT_STREQ(fields["scene"].GetString(), "ClearLayer")
        << "stage " << stage << ": the track does not reach the result screen\n" << test_support::readBytes(log.string());
    ASSERT_TRUE(fields.HasMember("stage") && fields["stage"].IsNumber());
    EXPECT_EQ(fields["stage"].GetDouble(), stage);
    ASSERT_TRUE(fields.HasMember("best") && fields["best"].IsNumber());
    EXPECT_GT(fields["best"].GetDouble(), 0.0) << "stage " << stage << ": no best score kept, so it was not cleared";
    // The result screen of a cleared play puts the small retry button beside the next stage's; a
    // failed one shows the wide retry alone.
    ASSERT_TRUE(fields.HasMember("pictures") && fields["pictures"].IsArray());
    bool clearedScreen = false;
    for (const auto& picture : fields["pictures"].GetArray()) {
        if (picture.IsString() && std::string(picture.GetString()) == kClearedRetryButton) clearedScreen = true;
    }
    EXPECT_TRUE(clearedScreen) << "stage " << stage << ": the result screen is the one of a failed play";
    if (stage < kStageCount) {
        ASSERT_TRUE(fields.HasMember("unlockedStage") && fields["unlockedStage"].IsNumber());
        EXPECT_GE(fields["unlockedStage"].GetDouble(), stage + 1)
            << "stage " << stage << ": the next stage was not unlocked, so it was not cleared";
    }

    const pelmora::GhostStore ghosts(writable.string());
    ASSERT_TRUE(fs::exists(ghosts.pathFor(stage))) << "stage " << stage << ": the clear left no ghost";
    EXPECT_LE(fs::file_size(ghosts.pathFor(stage)), kMaxGhostBytes) << "stage " << stage;
    char map[64];
    std::snprintf(map, sizeof map, "/data/stage_%02d.tmx", stage);
    const std::uint32_t course =
        pelmora::GhostCodec::fingerprint(test_support::readBytes(std::string(PELMORA_RESOURCE_DIR) + map));
    const std::optional<pelmora::GhostTrack> ghost = ghosts.load(stage, course);
    ASSERT_TRUE(ghost) << "stage " << stage << ": the ghost does not read back";
    EXPECT_GT(ghost->poses.size(), ghost->goalFrame);
    EXPECT_GT(ghost->clearTime, 0.0f);
}

class StageTrackTest : public ::testing::TestWithParam<int> {};

TEST_P(StageTrackTest, TrackClearsItsStage) { expectTrackClears(GetParam(), ""); }

INSTANTIATE_TEST_SUITE_P(Stages, StageTrackTest, ::testing::Range(1, kStageCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Stage%02d", info.param);
                             return std::string(name);
                         });

struct FramedStage {
    int stage;
    const char* frame;
};

class StageTrackAtFrameTest : public ::testing::TestWithParam<FramedStage> {};

TEST_P(StageTrackAtFrameTest, TrackClearsItsStage) { expectTrackClears(GetParam().stage, GetParam().frame); }

// One track serves every frame shape: a handful of stages with gates, stamps, generators and
// travelling enemies at the old 2:3 frame and at a tall phone's (1170 x 2532, about 9:19.5).
INSTANTIATE_TEST_SUITE_P(Frames, StageTrackAtFrameTest,
                         ::testing::Values(FramedStage{1, "640x960"}, FramedStage{1, "1170x2532"},
                                           FramedStage{20, "640x960"}, FramedStage{20, "1170x2532"},
                                           FramedStage{31, "640x960"}, FramedStage{31, "1170x2532"},
                                           FramedStage{45, "640x960"}, FramedStage{45, "1170x2532"}),
                         [](const ::testing::TestParamInfo<FramedStage>& info) {
                             char name[40];
                             std::snprintf(name, sizeof name, "Stage%02d_%s", info.param.stage, info.param.frame);
                             return std::string(name);
                         });

}  // namespace
