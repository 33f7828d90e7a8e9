// Atomic file writes: the chosen mode even over a leftover temporary file, the old file kept on
// failure, and one log line per run of failed writes.
#include "engine/base/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        dir_ = scratch_.path();
        path_ = scratch_.file("state.bin");
    }

    static unsigned modeOf(const std::string& path) {
        struct stat info{};
        if (::stat(path.c_str(), &info) != 0) return 0;
        return info.st_mode & 0777;
    }
    std::string contents() const {
        std::string bytes;
        EXPECT_TRUE(engine::readWholeFile(path_, bytes));
        return bytes;
    }

    test_support::ScratchDir scratch_;
    fs::path dir_;
    std::string path_;
};

TEST_F(AtomicFileTest, WrittenFileHasTheChosenModeEvenOverALeftoverTemporary) {
    struct Case {
        mode_t leftoverMode;  // 0: no temporary left over
        mode_t mode;
    };
    for (const Case c : {Case{0, 0600}, Case{0, 0644}, Case{0666, 0600}, Case{0600, 0644}}) {
        SCOPED_TRACE(testing::Message() << std::oct << c.leftoverMode << " -> " << c.mode);
        fs::remove(path_);
        if (c.leftoverMode != 0) {
            std::ofstream(path_ + ".tmp") << "half a write from before a crash";
            ASSERT_EQ(::chmod((path_ + ".tmp").c_str(), c.leftoverMode), 0);
        }
        ASSERT_TRUE(engine::writeFileAtomically(path_, std::string("a\0b", 3), c.mode));
        EXPECT_EQ(contents(), std::string("a\0b", 3));
        EXPECT_EQ(modeOf(path_), static_cast<unsigned>(c.mode));
        EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    }
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(engine::writeFileAtomically(path_, "old"));
    fs::create_directory(path_ + ".tmp");  // the temporary cannot be created
    std::string error;
    EXPECT_FALSE(engine::writeFileAtomically(path_, "new", 0600, &error));
    EXPECT_NE(error.find(path_ + ".tmp"), std::string::npos) << error;
    EXPECT_EQ(contents(), "old");

    error.clear();
    EXPECT_FALSE(engine::writeFileAtomically((dir_ / "missing" / "file").string(), "x", 0600, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(engine::writeFileAtomically("", "x", 0600, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(AtomicFileTest, ReadsTellAMissingFileFromAnEmptyOne) {
    std::string bytes = "junk";
    EXPECT_FALSE(engine::readWholeFile(path_, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(engine::fileExists(path_));
    ASSERT_TRUE(engine::writeFileAtomically(path_, ""));
    EXPECT_TRUE(engine::readWholeFile(path_, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(engine::fileExists(path_));
    EXPECT_FALSE(engine::fileExists(dir_.string()));  // a directory is not a file
}

TEST(WriteFailureLog, LogsOneLinePerRunOfTheSameFailure) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) lines.push_back(line);
    });
    engine::WriteFailureLog log("state not saved");
    EXPECT_FALSE(log.record(false, "disk full"));
    EXPECT_FALSE(log.record(false, "disk full"));
    EXPECT_FALSE(log.record(false, "read-only folder"));  // another reason: a new run
    EXPECT_TRUE(log.record(true, ""));
    EXPECT_TRUE(log.record(true, ""));
    EXPECT_FALSE(log.record(false, "read-only folder"));  // after a success: a new run
    engine::setLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"state not saved: disk full", "state not saved: read-only folder",
                                                "state not saved: read-only folder"}));
}

}  // namespace
