// PreferenceStore: values survive a restart, a damaged file gives up only its unreadable lines
// and is kept aside, the file is private and a failed flush leaves the old file whole.
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "tests/support/blocked_writes.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;

namespace {

// Drives a PreferenceStore against a file in a scratch directory and checks three results: the
// values read back, the warnings logged and the files left on disk. The fixture redirects the
// engine's log into warnings_ while a test runs, so a test can count complaints as well as values.
// Most of the checks on stored data write through one store and read through another opened on the
// same path, which makes the file give the answer and not the memory of the first store. The
// damage tests write the bytes by hand, open a store on them, flush it and then look at the
// ".damaged" copy beside the file.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // scratch directory.
        ASSERT_FALSE(scratch_.path().empty());
        dir_ = scratch_.path();
        path_ = scratch_.file("prefs.txt");
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            // The comparison relies on the order of the LogLevel values: Warning and whatever
            // ranks above it are kept, lower levels are dropped.
            if (level >= engine::LogLevel::Warning) warnings_.push_back(line);
        });
    }
    // The sink captured this fixture's address, so it has to be taken out before the fixture is
    // destroyed; a later log line would otherwise write into a dead vector.
    void TearDown() override { engine::setLogSink({}); }
    std::string readFile() const { return test_support::readBytes(path_); }
    void writeFile(const std::string& bytes) const { test_support::writeBytes(path_, bytes); }

    test_support::ScratchDir scratch_;
    fs::path dir_;
    std::string path_;
    std::vector<std::string> warnings_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    // A space, a line feed, a tab, a percent sign and a multi-byte UTF-8 character. The file is
    // made of lines with blank-separated fields, so such text must be encoded to come back
    // unchanged.
    const std::string awkwardText = "two words\nnext line\t100% \xE3\x81\x82";
    {
        PreferenceStore store(path_);
        store.setBoolForKey("flag", true);
        store.setBoolForKey("off", false);
        // The smallest 32-bit int, written as a subtraction because 2147483648 alone does not fit
        // an int.
        store.setIntegerForKey("count", -2147483647 - 1);
        store.setFloatForKey("best", 1234.5678f);
        store.setFloatForKey("tiny", 1e-30f);
        store.setStringForKey("key with spaces %", awkwardText);
        store.setStringForKey("empty", "");
        store.setStringForKey("", "empty key");
        ASSERT_TRUE(store.flush());
    }
    PreferenceStore reopened(path_);
    // The defaults passed in these reads differ from the stored values, so a lost key fails the
    // check and cannot pass by luck.
    EXPECT_TRUE(reopened.getBoolForKey("flag", false));
    EXPECT_FALSE(reopened.getBoolForKey("off", true));
    EXPECT_EQ(reopened.getIntegerForKey("count", 0), -2147483647 - 1);
    // Compared exactly, without a tolerance: the text in the file must carry enough digits to
    // rebuild the same float.
    EXPECT_EQ(reopened.getFloatForKey("best", 0.0f), 1234.5678f);
    EXPECT_EQ(reopened.getFloatForKey("tiny", 0.0f), 1e-30f);
    EXPECT_EQ(reopened.getStringForKey("key with spaces %", ""), awkwardText);
    // hasKey tells a stored empty string from a key that is absent, which the value alone could
    // not do.
    EXPECT_TRUE(reopened.hasKey("empty"));
    EXPECT_EQ(reopened.getStringForKey("empty", "default"), "");
    EXPECT_EQ(reopened.getStringForKey("", ""), "empty key");
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheCallersDefault) {
    PreferenceStore store(path_);
    EXPECT_TRUE(store.getBoolForKey("nothing", true));
    EXPECT_EQ(store.getIntegerForKey("nothing", 7), 7);
    EXPECT_EQ(store.getFloatForKey("nothing", 2.5f), 2.5f);
    EXPECT_EQ(store.getStringForKey("nothing", "x"), "x");
    store.setIntegerForKey("gone", 3);
    store.deleteValueForKey("gone");
    EXPECT_EQ(store.getIntegerForKey("gone", 9), 9);
}

// The temporary store dies at the end of its statement without a call to flush(), so the value can
// reach the second store only if closing the first one writes it.
TEST_F(PreferenceStoreTest, PendingWritesAreFlushedWhenTheStoreCloses) {
    { PreferenceStore(path_).setIntegerForKey("late", 42); }
    EXPECT_EQ(PreferenceStore(path_).getIntegerForKey("late", 0), 42);
}

TEST_F(PreferenceStoreTest, EveryTruncationKeepsTheWholeLinesAndIsLoggedOnce) {
    {
        PreferenceStore store(path_);
        store.setIntegerForKey("a", 1);
        store.setStringForKey("b", "text");
        ASSERT_TRUE(store.flush());
    }
    const std::string full = readFile();
    ASSERT_GT(full.size(), 10u);
    // Offsets just past each line, line end included: "i a 1\n" is 6 characters long and "s b
    // text\n" is 9. A cut at aEnd - 1 therefore loses only the line end, and "a" must then be
    // absent.
    const std::size_t aEnd = full.find("i a 1\n") + 6;
    const std::size_t bEnd = full.find("s b text\n") + 9;
    // Runs through each proper prefix of the file, from no bytes at all to everything but the last
    // one.
    for (std::size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(testing::Message() << "cut at " << length);
        writeFile(full.substr(0, length));
        // A copy from the previous round would spoil the checks below, as an existing copy is
        // kept. Removing a file that is not there is no error, so the first round passes too.
        fs::remove(path_ + ".damaged");
        warnings_.clear();
        PreferenceStore store(path_);
        // A line is trusted only whole: "i a 1" without its line end may have lost digits.
        EXPECT_EQ(store.hasKey("a"), length >= aEnd);
        EXPECT_EQ(store.hasKey("b"), length >= bEnd);
        EXPECT_EQ(store.getIntegerForKey("a", -1), length >= aEnd ? 1 : -1);
        EXPECT_EQ(store.getStringForKey("b", ""), length >= bEnd ? "text" : "");
        // Only the closing line's own line end missing: nothing is lost.
        const bool whole = length == full.size() - 1;
        EXPECT_EQ(warnings_.size(), whole ? 0u : 1u);
        store.setBoolForKey("later", true);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(fs::exists(path_ + ".damaged"), !whole);
        // When nothing was lost there is no copy, and readBytes is expected to give an empty
        // string for the absent file.
        EXPECT_EQ(test_support::readBytes(path_ + ".damaged"), whole ? "" : full.substr(0, length));
    }
}

TEST_F(PreferenceStoreTest, ADamagedLineCostsOnlyItselfAndTheOriginalIsKept) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> keys;  // read back, each an int equal to its position + 1
        // Decides three expectations together: one warning, a ".damaged" file, and that file
        // holding the original bytes.
        bool damaged;
    };
    const std::string header = "engine-preferences 1";
    // The number on the closing line counts the value lines before it. "end 3" after only two
    // lines is thus how a lost line shows, while "end 3" with an unreadable third line still
    // agrees with the count.
    const std::vector<Case> cases = {
        {"line ends of another editor", header + "\r\ni one 1\r\ni two 2\r\nend 2\r\n", {"one", "two"}, false},
        {"old-style CR line ends", header + "\ri one 1\ri two 2\rend 2\r", {"one", "two"}, false},
        {"trailing blanks", header + " \ni one 1\t\ni two 2  \ns empty  \nend 3 \n", {"one", "two"}, false},
        {"a stray byte", header + "\ni one 1\ni b\x01d 7\ni two 2\nend 3\n", {"one", "two"}, true},
        {"a bad value", header + "\ni one 1\ni two 2\ni three x\nend 3\n", {"one", "two"}, true},
        {"no header", "i one 1\ni two 2\nend 2\n", {"one", "two"}, true},
        {"a line after the end", header + "\ni one 1\nend 1\ni two 2\n", {"one", "two"}, true},
        {"a line lost", header + "\ni one 1\ni two 2\nend 3\n", {"one", "two"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.file);
        fs::remove(path_ + ".damaged");
        warnings_.clear();
        {
            PreferenceStore store(path_);
            for (std::size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(store.getIntegerForKey(c.keys[i], 0), int(i) + 1);
            EXPECT_FALSE(store.hasKey("three"));
            EXPECT_EQ(warnings_.size(), c.damaged ? 1u : 0u);
            // No value was set here, yet a damaged file must still be rewritten by this flush,
            // because the store reopened below is expected to log nothing.
            ASSERT_TRUE(store.flush());
            ASSERT_TRUE(store.flush());  // a second flush keeps the first copy
        }
        EXPECT_EQ(fs::exists(path_ + ".damaged"), c.damaged);
        EXPECT_EQ(test_support::readBytes(path_ + ".damaged"), c.damaged ? c.file : "");
        // The new file holds what was read and reads whole.
        warnings_.clear();
        PreferenceStore reopened(path_);
        for (std::size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(reopened.getIntegerForKey(c.keys[i], 0), int(i) + 1);
        EXPECT_TRUE(warnings_.empty());
    }
}

TEST_F(PreferenceStoreTest, GarbageReadsAsEmptyIsKeptAsideAndIsReplacedOnFlush) {
    // The length is passed because the text starts with a zero byte, where a plain C string would
    // end: 2 control bytes, 7 letters and the line feed make 10.
    const std::string garbage("\x00\x01garbage\n", 10);
    writeFile(garbage);
    PreferenceStore store(path_);
    EXPECT_FALSE(store.hasKey("garbage"));
    EXPECT_EQ(warnings_.size(), 1u);
    store.setBoolForKey("fresh", true);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(PreferenceStore(path_).getBoolForKey("fresh", false));
    EXPECT_EQ(test_support::readBytes(path_ + ".damaged"), garbage);
}

TEST_F(PreferenceStoreTest, FileIsPrivateToTheUser) {
    // The file exists beforehand with wider permissions, so the test shows that a flush does not
    // carry the old mode over.
    writeFile("");
    ::chmod(path_.c_str(), 0644);
    PreferenceStore store(path_);
    store.setBoolForKey("x", true);
    ASSERT_TRUE(store.flush());
    struct stat info;
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(PreferenceStoreTest, FailedFlushKeepsTheOldFileAndTheEntries) {
    {
        PreferenceStore store(path_);
        store.setIntegerForKey("coins", 5);
        ASSERT_TRUE(store.flush());
    }
    const std::string before = readFile();
    // A full disk makes the write fail before the rename.
    test_support::BlockedWrites full;
    PreferenceStore store(path_);
    store.setIntegerForKey("coins", 6);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    // Two failed flushes in a row, but one warning: a repeated failure must not fill the log.
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(readFile(), before);
    // The entry changed in memory outlives the failure, which is what lets the flush after lift()
    // write 6 without setting it again.
    EXPECT_EQ(store.getIntegerForKey("coins", 0), 6);
    full.lift();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PreferenceStore(path_).getIntegerForKey("coins", 0), 6);
}

TEST_F(PreferenceStoreTest, ValuesOfAnotherTypeAreConverted) {
    PreferenceStore store(path_);
    store.setIntegerForKey("n", 3);
    store.setStringForKey("t", "12abc");
    EXPECT_TRUE(store.getBoolForKey("n", false));
    EXPECT_EQ(store.getFloatForKey("n", 0.0f), 3.0f);
    // Text converts by its leading digits, so "12abc" gives 12.
    EXPECT_EQ(store.getIntegerForKey("t", 0), 12);
}

TEST_F(PreferenceStoreTest, SharedInstanceUsesTheChosenFile) {
    // The path is chosen before the first getInstance() call of this test, so the shared store
    // opens the scratch file.
    PreferenceStore::setSharedFilePath(path_);
    PreferenceStore* store = PreferenceStore::getInstance();
    ASSERT_EQ(store, PreferenceStore::getInstance());
    EXPECT_EQ(store->getFilePath(), path_);
    store->setIntegerForKey("shared", 11);
    ASSERT_TRUE(store->flush());
    // The pointer in store must not be used after this; the next line asks for the instance again
    // and expects 11 to come from the file.
    PreferenceStore::destroyInstance();
    EXPECT_EQ(PreferenceStore::getInstance()->getIntegerForKey("shared", 0), 11);
    PreferenceStore::destroyInstance();
}

TEST_F(PreferenceStoreTest, SharedInstanceDefaultsToTheWritableDirectory) {
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    PreferenceStore::setSharedFilePath("");
    // Compared as paths and not as strings, so a doubled separator would make no difference.
    EXPECT_EQ(fs::path(PreferenceStore::getInstance()->getFilePath()), dir_ / "preferences.txt");
    PreferenceStore::destroyInstance();
    // FileUtils is shared by the whole process, so the scratch path must not stay behind for later
    // tests.
    engine::FileUtils::getInstance()->reset();
}

}  // namespace
