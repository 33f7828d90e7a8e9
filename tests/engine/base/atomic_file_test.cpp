// Atomic file writes: the chosen mode, nothing followed through links or leftovers, the old file
// kept on failure, output files only over regular files, capped reads of regular files only, and
// one log line per run of failed writes.
#include "engine/base/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "tests/support/blocked_writes.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory with path_ as the usual target. The file does not exist
// until a test writes it, so entries() can prove that nothing else was left beside it.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        dir_ = scratch_.path();
        path_ = scratch_.file("state.bin");
    }

    // Returns the permission bits alone, or 0 if the path cannot be examined. That value matches
    // none of the modes expected here, so a missing file fails the comparison.
    static unsigned modeOf(const std::string& path) {
        struct stat info{};
        if (::stat(path.c_str(), &info) != 0) return 0;
        return info.st_mode & 0777;
    }
    // The names in the scratch directory, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string contents() const {
        std::string bytes;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(engine::readWholeFile(path_, bytes));
        return bytes;
    }

    test_support::ScratchDir scratch_;
    fs::path dir_;
    std::string path_;
};

TEST_F(AtomicFileTest, WrittenFileHasTheChosenModeAndLeavesNoTemporary) {
    // The first write creates the file, the second widens its mode and the third narrows it again.
    // The mode thus comes from each write, not from the file being replaced.
    for (const mode_t mode : {0600, 0644, 0600}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        // The explicit length of 3 keeps the zero byte and the "b" after it; built from the bare
        // literal, the string would end at "a".
        ASSERT_TRUE(engine::writeFileAtomically(path_, std::string("a\0b", 3), mode));
        EXPECT_EQ(contents(), std::string("a\0b", 3));
        EXPECT_EQ(modeOf(path_), static_cast<unsigned>(mode));
        EXPECT_EQ(entries(), (std::vector<std::string>{"state.bin"}));
    }
}

TEST_F(AtomicFileTest, LinksAndLeftoversBesideTheFileAreNeitherFollowedNorWritten) {
    // What an older build or a hostile neighbour may leave at the names a temporary could take.
    const std::string victim = scratch_.file("victim");
    test_support::writeBytes(victim, "untouched");
    // If the writer opened this name for its temporary, the bytes would go through the link and
    // overwrite victim.
    fs::create_symlink(victim, path_ + ".tmp");
    test_support::writeBytes(path_ + ".tmp-AAAAAA", "half a write from before a crash");
    ASSERT_TRUE(engine::writeFileAtomically(path_, "new"));
    EXPECT_EQ(contents(), "new");
    EXPECT_EQ(test_support::readBytes(victim), "untouched");
    EXPECT_TRUE(fs::is_symlink(path_ + ".tmp"));
    EXPECT_EQ(test_support::readBytes(path_ + ".tmp-AAAAAA"), "half a write from before a crash");
    // The full listing shows that the leftovers were not tidied away either, and that the write's
    // own temporary is gone.
    EXPECT_EQ(entries(), (std::vector<std::string>{"state.bin", "state.bin.tmp", "state.bin.tmp-AAAAAA", "victim"}));
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(engine::writeFileAtomically(path_, "old"));
    std::string error;
    {
        // The braces confine the blocking to this one write, so the checks below run with writing
        // possible again.
        test_support::BlockedWrites full;  // as a full disk
        EXPECT_FALSE(engine::writeFileAtomically(path_, "new", 0600, &error));
    }
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_EQ(contents(), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"state.bin"}));  // the temporary went again

    // Cleared before each attempt, so that text from the previous failure cannot satisfy the
    // check.
    error.clear();
    // The parent directory does not exist, and the writer reports that instead of creating it.
    EXPECT_FALSE(engine::writeFileAtomically((dir_ / "missing" / "file").string(), "x", 0600, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(engine::writeFileAtomically("", "x", 0600, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(AtomicFileTest, OutputFilesReplaceOnlyARegularFileOrMakeANewOne) {
    const std::string victim = scratch_.file("victim");
    test_support::writeBytes(victim, "untouched");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;  // null: nothing there
        bool written;
    };
    // The entry at the path itself decides, so a link is refused even though it points to a
    // regular file.
    const std::vector<Case> cases = {
        {"nothing", nullptr, true},
        {"a regular file", [](const std::string& p) { test_support::writeBytes(p, "old report"); }, true},
        {"a link to a file", [&](const std::string& p) { fs::create_symlink(victim, p); }, false},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        {"a directory", [](const std::string& p) { fs::create_directory(p); }, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own name, out0 to out4, so what one plants cannot influence the next.
        const std::string out = scratch_.file("out" + std::to_string(n++));
        if (c.plant) c.plant(out);
        std::string error;
        EXPECT_EQ(engine::writeOutputFile(out, "report", 0644, &error), c.written) << error;
        if (c.written) {
            EXPECT_EQ(test_support::readBytes(out), "report");
            EXPECT_EQ(modeOf(out), 0644u);
        } else {
            EXPECT_NE(error.find(out), std::string::npos) << error;
            // symlink_status() does not follow links. Plain status() would report the link to
            // victim as a regular file and fail this check even though the link was left in place.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(out)));
        }
    }
    EXPECT_EQ(test_support::readBytes(victim), "untouched");
}

TEST_F(AtomicFileTest, ReadsTakeOnlyRegularFilesUpToTheCap) {
    test_support::writeBytes(path_, "0123456789");
    ASSERT_EQ(::mkfifo(scratch_.file("fifo").c_str(), 0600), 0);  // no writer: a blocking read waits for ever
    struct Case {
        std::string path;
        std::size_t limit;
        bool ok;
    };
    // The limit is inclusive: the ten-byte file passes at 10 and fails at 9. A file over the limit
    // is refused as a whole, not cut short.
    const std::vector<Case> cases = {
        {path_, 10, true},
        {path_, 9, false},
        {scratch_.file("fifo"), engine::kDefaultReadLimit, false},
        {"/dev/zero", engine::kDefaultReadLimit, false},  // endless
        {dir_.string(), engine::kDefaultReadLimit, false},
        {scratch_.file("missing"), engine::kDefaultReadLimit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        // The junk shows that a failed read empties the buffer, so a caller never mistakes old
        // contents for the file's.
        std::string bytes = "junk", error;
        EXPECT_EQ(engine::readWholeFile(c.path, bytes, c.limit, &error), c.ok);
        EXPECT_EQ(bytes, c.ok ? "0123456789" : "");
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
}

TEST_F(AtomicFileTest, ObserverHearsEachSuccessfulWriteOnly) {
    std::vector<std::pair<std::string, std::string>> heard;
    engine::setFileWrittenObserver([&heard](const std::string& path, std::string_view bytes) {
        // The bytes are copied because a string_view owns nothing, and they are compared only
        // after the writes have returned.
        heard.emplace_back(path, std::string(bytes));
    });
    ASSERT_TRUE(engine::writeFileAtomically(path_, "first"));
    const std::string folder = scratch_.file("a folder");
    fs::create_directory(folder);
    EXPECT_FALSE(engine::writeFileAtomically(folder, "refused"));  // cannot be renamed onto a folder
    EXPECT_FALSE(engine::writeFileAtomically((dir_ / "missing" / "file").string(), "nowhere"));
    ASSERT_TRUE(engine::writeFileAtomically(path_, "second"));
    // The observer refers to heard, so it is removed before the test ends. The write after it
    // shows that having no observer is fine, and its bytes must not appear in the list.
    engine::setFileWrittenObserver({});
    ASSERT_TRUE(engine::writeFileAtomically(path_, "unheard"));

    const std::vector<std::pair<std::string, std::string>> expected = {{path_, "first"}, {path_, "second"}};
    EXPECT_EQ(heard, expected);
}

TEST_F(AtomicFileTest, ReadsTellAMissingFileFromAnEmptyOne) {
    std::string bytes = "junk";
    // The buffer ends up empty for a missing file and for an empty one, so only the return value
    // tells them apart.
    EXPECT_FALSE(engine::readWholeFile(path_, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(engine::fileExists(path_));
    // Writing no bytes still creates the file.
    ASSERT_TRUE(engine::writeFileAtomically(path_, ""));
    EXPECT_TRUE(engine::readWholeFile(path_, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(engine::fileExists(path_));
    EXPECT_FALSE(engine::fileExists(dir_.string()));  // a directory is not a file
}

TEST(WriteFailureLog, LogsOneLinePerRunOfTheSameFailure) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
        // Only error lines are kept, so messages at other levels cannot upset the exact comparison
        // at the end.
        if (level == engine::LogLevel::Error) lines.push_back(line);
    });
    engine::WriteFailureLog log("state not saved");
    // record() returns the outcome it was given, whether or not it logs, so a caller can pass a
    // write's result straight through it.
    EXPECT_FALSE(log.record(false, "disk full"));
    EXPECT_FALSE(log.record(false, "disk full"));
    EXPECT_FALSE(log.record(false, "read-only folder"));  // another reason: a new run
    EXPECT_TRUE(log.record(true, ""));
    EXPECT_TRUE(log.record(true, ""));
    // The reason equals the last one logged, but the success in between ended that run, so it is
    // logged again.
    EXPECT_FALSE(log.record(false, "read-only folder"));  // after a success: a new run
    engine::setLogSink({});
    // Four failures give three lines, because the repeated "disk full" is swallowed. The two
    // successes add no error line.
    EXPECT_EQ(lines, (std::vector<std::string>{"state not saved: disk full", "state not saved: read-only folder",
                                                "state not saved: read-only folder"}));
}

}  // namespace
