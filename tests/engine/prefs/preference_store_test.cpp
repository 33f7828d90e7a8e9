// PreferenceStore: values survive a restart, a damaged file reads as empty, the file is private
// and a failed flush leaves the old file whole.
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

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        dir_ = scratch_.path();
        path_ = scratch_.file("prefs.txt");
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) warnings_.push_back(line);
        });
    }
    void TearDown() override { engine::setLogSink({}); }
    std::string readFile() const { return test_support::readBytes(path_); }
    void writeFile(const std::string& bytes) const { test_support::writeBytes(path_, bytes); }

    test_support::ScratchDir scratch_;
    fs::path dir_;
    std::string path_;
    std::vector<std::string> warnings_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    const std::string awkwardText = "two words\nnext line\t100% \xE3\x81\x82";
    {
        PreferenceStore store(path_);
        store.setBoolForKey("flag", true);
        store.setBoolForKey("off", false);
        store.setIntegerForKey("count", -2147483647 - 1);
        store.setFloatForKey("best", 1234.5678f);
        store.setFloatForKey("tiny", 1e-30f);
        store.setStringForKey("key with spaces %", awkwardText);
        store.setStringForKey("empty", "");
        store.setStringForKey("", "empty key");
        ASSERT_TRUE(store.flush());
    }
    PreferenceStore reopened(path_);
    EXPECT_TRUE(reopened.getBoolForKey("flag", false));
    EXPECT_FALSE(reopened.getBoolForKey("off", true));
    EXPECT_EQ(reopened.getIntegerForKey("count", 0), -2147483647 - 1);
    EXPECT_EQ(reopened.getFloatForKey("best", 0.0f), 1234.5678f);
    EXPECT_EQ(reopened.getFloatForKey("tiny", 0.0f), 1e-30f);
    EXPECT_EQ(reopened.getStringForKey("key with spaces %", ""), awkwardText);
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

TEST_F(PreferenceStoreTest, PendingWritesAreFlushedWhenTheStoreCloses) {
    { PreferenceStore(path_).setIntegerForKey("late", 42); }
    EXPECT_EQ(PreferenceStore(path_).getIntegerForKey("late", 0), 42);
}

TEST_F(PreferenceStoreTest, EveryTruncationReadsAsEmptyAndIsLoggedOnce) {
    {
        PreferenceStore store(path_);
        store.setIntegerForKey("a", 1);
        store.setStringForKey("b", "text");
        ASSERT_TRUE(store.flush());
    }
    const std::string full = readFile();
    ASSERT_GT(full.size(), 10u);
    for (std::size_t length = 0; length < full.size(); ++length) {
        writeFile(full.substr(0, length));
        warnings_.clear();
        PreferenceStore store(path_);
        EXPECT_FALSE(store.hasKey("a")) << "cut at " << length;
        EXPECT_FALSE(store.hasKey("b")) << "cut at " << length;
        EXPECT_EQ(store.getIntegerForKey("a", -1), -1);
        EXPECT_EQ(warnings_.size(), 1u) << "cut at " << length;
    }
}

TEST_F(PreferenceStoreTest, GarbageReadsAsEmptyAndIsReplacedOnFlush) {
    writeFile(std::string("\x00\x01garbage\n", 10));
    PreferenceStore store(path_);
    EXPECT_FALSE(store.hasKey("garbage"));
    EXPECT_EQ(warnings_.size(), 1u);
    store.setBoolForKey("fresh", true);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(PreferenceStore(path_).getBoolForKey("fresh", false));
}

TEST_F(PreferenceStoreTest, FileIsPrivateToTheUser) {
    writeFile("");
    ::chmod(path_.c_str(), 0644);
    PreferenceStore store(path_);
    store.setBoolForKey("x", true);
    ASSERT_TRUE(store.flush());
    struct stat info;
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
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
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(readFile(), before);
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
    EXPECT_EQ(store.getIntegerForKey("t", 0), 12);
}

TEST_F(PreferenceStoreTest, SharedInstanceUsesTheChosenFile) {
    PreferenceStore::setSharedFilePath(path_);
    PreferenceStore* store = PreferenceStore::getInstance();
    ASSERT_EQ(store, PreferenceStore::getInstance());
    EXPECT_EQ(store->getFilePath(), path_);
    store->setIntegerForKey("shared", 11);
    ASSERT_TRUE(store->flush());
    PreferenceStore::destroyInstance();
    EXPECT_EQ(PreferenceStore::getInstance()->getIntegerForKey("shared", 0), 11);
    PreferenceStore::destroyInstance();
}

TEST_F(PreferenceStoreTest, SharedInstanceDefaultsToTheWritableDirectory) {
    engine::FileUtils::getInstance()->setWritablePath(dir_.string());
    PreferenceStore::setSharedFilePath("");
    EXPECT_EQ(fs::path(PreferenceStore::getInstance()->getFilePath()), dir_ / "preferences.txt");
    PreferenceStore::destroyInstance();
    engine::FileUtils::getInstance()->reset();
}

}  // namespace
