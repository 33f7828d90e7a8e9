// Where ghosts are kept: one file a stage in a private folder made when first needed, replaced
// whole, and a bad file ignored with one log line that names it.
#include "game/ghost/ghost_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/ghost/ghost_codec.h"
#include "tests/game/ghost/ghost_track_samples.h"
#include "tests/support/scratch_dir.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using ghost_test::wanderingTrack;

// Gives each test an empty scratch folder and collects every log line, so a test can check both
// what is on disk and how much was said about it.
class GhostStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    // The sink holds a pointer to this fixture, so it has to go before the fixture does; a later
    // log line would otherwise write into a destroyed vector.
    void TearDown() override { engine::setLogSink(nullptr); }

    test_support::ScratchDir scratch;
    std::vector<std::string> log;
};

// The stage number is padded to two digits, and a slash at the end of the root makes no difference
// to the path.
TEST_F(GhostStoreTest, NamesOneFileAStageInTheGhostsFolder) {
    EXPECT_EQ(GhostStore(scratch.path().string()).pathFor(7), (scratch.path() / "ghosts/stage_07.ghost").string());
    EXPECT_EQ(GhostStore(scratch.path().string() + "/").pathFor(42), (scratch.path() / "ghosts/stage_42.ghost").string());
}

TEST_F(GhostStoreTest, KeepsATrackInAPrivateFolderItMakes) {
    const GhostStore store(scratch.path().string());
    const GhostTrack track = wanderingTrack(5, 240);
    ASSERT_TRUE(store.save(track));

    struct stat folder {};
    ASSERT_EQ(::stat((scratch.path() / "ghosts").c_str(), &folder), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 lets only the owner in,
    // and 0600 below does the same for the file.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    struct stat file {};
    ASSERT_EQ(::stat(store.pathFor(5).c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    // Nothing but the ghost is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path() / "ghosts"), fs::directory_iterator()), 1);

    const std::optional<GhostTrack> back = store.load(5, ghost_test::kCourse);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, track);
    EXPECT_TRUE(log.empty());
}

// A missing file is the normal state before the first clear, so unlike a bad file it is not
// logged.
TEST_F(GhostStoreTest, AStageWithoutAGhostHasNoneAndSaysNothing) {
    EXPECT_FALSE(GhostStore(scratch.path().string()).load(3, ghost_test::kCourse));
    EXPECT_TRUE(log.empty());
}

struct StoredFile {
    const char* name;
    // A plain function pointer, which the captureless lambdas below convert to. The bytes are
    // built when the test runs, not when the cases are registered.
    std::string (*bytes)();
    // A piece of text the log line must contain.
    const char* reason;
};

// Joins the fixture's folder and log with a parameter, which a class derived from `TestWithParam`
// alone would not have.
class GhostStoreIgnores : public GhostStoreTest, public ::testing::WithParamInterface<StoredFile> {};

TEST_P(GhostStoreIgnores, ABadFileWithOneLogLineAndLeavesItForTheNextBest) {
    const GhostStore store(scratch.path().string());
    // No save has run yet, so the test makes the folder itself.
    fs::create_directories(scratch.path() / "ghosts");
    const std::string bytes = GetParam().bytes();
    test_support::writeBytes(store.pathFor(3), bytes);

    EXPECT_FALSE(store.load(3, ghost_test::kCourse));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(store.pathFor(3)), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(GetParam().reason), std::string::npos) << log[0];
    EXPECT_EQ(test_support::readBytes(store.pathFor(3)), bytes);  // left as it was

    // The next best replaces it.
    ASSERT_TRUE(store.save(wanderingTrack(3, 60)));
    EXPECT_TRUE(store.load(3, ghost_test::kCourse));
}

// OtherStage is an intact file for stage 4 put in stage 3's place, so only the stage written
// inside it gives it away. The short text and the empty file are both reported as truncated.
INSTANTIATE_TEST_SUITE_P(
    Files, GhostStoreIgnores,
    ::testing::Values(
        StoredFile{"Damaged",
                   [] {
                       std::string b = GhostCodec::encode(wanderingTrack(3, 120));
                       // Flips a single bit in the middle and keeps the length, which leaves the
                       // checksum to notice it.
                       b[b.size() / 2] ^= 0x40;
                       return b;
                   },
                   "checksum"},
        StoredFile{"Truncated",
                   [] {
                       std::string b = GhostCodec::encode(wanderingTrack(3, 120));
                       b.resize(b.size() / 2);
                       return b;
                   },
                   "truncated"},
        StoredFile{"OtherStage", [] { return GhostCodec::encode(wanderingTrack(4, 120)); }, "stage 4"},
        StoredFile{"Text", [] { return std::string("a ghost, honestly\n"); }, "truncated"},
        StoredFile{"Empty", [] { return std::string(); }, "truncated"}),
    [](const ::testing::TestParamInfo<StoredFile>& info) { return std::string(info.param.name); });

TEST_F(GhostStoreTest, WithoutAWritableFolderNothingIsKeptAnywhere) {
    const fs::path before = fs::current_path();
    // With an empty root, a careless join would give a path relative to the working directory.
    // Moving that into the scratch folder makes such a stray folder visible to the check below.
    fs::current_path(scratch.path());
    const GhostStore store("");
    EXPECT_FALSE(store.save(wanderingTrack(2, 60)));
    EXPECT_FALSE(store.load(2, ghost_test::kCourse));
    EXPECT_FALSE(fs::exists(scratch.path() / "ghosts"));
    // The working directory belongs to the whole process, so later tests need it back. The checks
    // above are EXPECTs so that a failure still reaches this line.
    fs::current_path(before);
    // One line for the failed save and the failed load together.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(GhostStoreTest, AFolderThatCannotBeMadeFailsTheSaveWithOneLine) {
    // A plain file where the ghosts' folder should be.
    test_support::writeBytes((scratch.path() / "ghosts").string(), "in the way");
    EXPECT_FALSE(GhostStore(scratch.path().string()).save(wanderingTrack(2, 60)));
    EXPECT_EQ(log.size(), 1u);
    // The failed save must not remove or overwrite what stands in its way.
    EXPECT_EQ(test_support::readBytes((scratch.path() / "ghosts").string()), "in the way");
}

}  // namespace
}  // namespace pelmora
