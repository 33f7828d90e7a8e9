// UserDataManager with its save component: buying and selling, the save thread's order and pacing
// under a hand-driven clock, loading damaged files, keeping them aside, and the flush at quit.
#include "game/save/user_data_manager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "game/save/cryptor.h"
#include "game/save/data_converter.h"
#include "game/save/json_utils.h"
#include "game/save/save_logic.h"
#include "manual_save_clock.h"
#include "tests/support/blocked_writes.h"
#include "scratch_dir.h"

namespace pelmora {
namespace {

using namespace std::chrono_literals;
using testing::ManualSaveClock;
using testing::readBytes;
using testing::ScratchDir;
using testing::writeBytes;

// Runs UserDataManager over a SaveLoadComponent that keeps an encrypted file in a scratch
// directory, with a ManualSaveClock instead of real waiting. A change to the data hands a snapshot
// to the save thread, which writes it and then sleeps on the clock. Tests call waitForSleeps() to
// know a pass is over, read the file with savedCoin(), and let the next pass start with advance().
// The component owns the clock, so clock_ is valid only while the manager made last is alive. Log
// lines of level Warning and above collect in warnings_.
class UserDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.file(SaveLoadComponent::kFileName);
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) warnings_.push_back(line);
        });
    }
    // The sink captures this fixture, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { engine::setLogSink({}); }

    // The raw pointer is taken before the clock is moved into the component. A second call points
    // clock_ at the new manager's clock, so an earlier manager can no longer be driven through it.
    std::unique_ptr<UserDataManager> makeManager(const std::string& keyText = SaveLoadComponent::kDefaultKeyText) {
        auto clock = std::make_unique<ManualSaveClock>();
        clock_ = clock.get();
        return std::make_unique<UserDataManager>(
            std::make_unique<SaveLoadComponent>(path_, keyText, std::move(clock)));
    }
    // The coin text stored in the save file, "" when it does not read.
    std::string savedCoin(const std::string& keyText = SaveLoadComponent::kDefaultKeyText) const {
        // A missing or undecryptable file is expected to end as a map without "coin", so failures
        // at any stage give "" and a test's comparison with a number text fails.
        const std::string json = Cryptor::decryptAES128FromFile(keyText.c_str(), path_.c_str());
        const engine::Value root = JSONUtils::getInstance()->valueFromString(json);
        const auto& map = root.asValueMap();
        const auto coin = map.find("coin");
        return coin == map.end() ? "" : coin->second.asString();
    }
    // A failed ASSERT_TRUE returns from this helper alone; the calling test is marked as failed
    // but runs on.
    void writeSave(const std::string& json, const char* keyText = SaveLoadComponent::kDefaultKeyText) const {
        ASSERT_TRUE(Cryptor::encryptAES128ToFile(keyText, json.c_str(), path_.c_str()));
    }

    // Managers are locals of the tests, so their last writes are over before this directory member
    // is destroyed.
    ScratchDir dir_;
    std::string path_;
    ManualSaveClock* clock_ = nullptr;
    std::vector<std::string> warnings_;
};

TEST_F(UserDataManagerTest, FirstLaunchHasDefaultsAndTheFirstSaveIsWrittenAtOnce) {
    auto manager = makeManager();
    EXPECT_EQ(manager->getUserData()->coin, 1000);
    for (ItemType item : {ItemType::Slow, ItemType::Defender, ItemType::Small}) EXPECT_EQ(manager->getItemCount(item), 0);
    EXPECT_FALSE(manager->loadDataFromDisk());
    // Neither construction nor a failed load starts the save thread; the first change does.
    EXPECT_FALSE(manager->getSaveLoadComponent()->isSaveThreadStarted());

    manager->addCoin(250);
    EXPECT_EQ(manager->getUserData()->coin, 1250);
    // The thread goes to sleep after its write, so once the first sleep has begun the file can be
    // read without a race.
    ASSERT_TRUE(clock_->waitForSleeps(1));
    EXPECT_EQ(clock_->sleepStarts().front(), 0ns);  // written before any waiting
    EXPECT_EQ(savedCoin(), "1250");

    struct stat info;
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // The mask keeps the permission bits: the owner may read and write, the group and others get
    // nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(UserDataManagerTest, TheNewestSnapshotIsWrittenNextAndWritesStayTwoSecondsApart) {
    auto manager = makeManager();
    manager->addCoin(1);  // 1001, written at once
    ASSERT_TRUE(clock_->waitForSleeps(1));
    EXPECT_EQ(savedCoin(), "1001");
    manager->addCoin(1);  // a burst inside the pause: 1002, 1003, 1004
    manager->addCoin(1);
    manager->addCoin(1);
    // Three changes leave one entry, because a newer snapshot replaces the one still waiting: 1002
    // and 1003 are never written.
    EXPECT_EQ(manager->getSaveLoadComponent()->getQueueSize(), 1u);

    // The first sleep began at 0 with a deadline of 2000 ms, so at 1900 ms its wait condition is
    // still false.
    clock_->advance(1900ms);  // still inside the pause: nothing new may be written
    EXPECT_EQ(savedCoin(), "1001");
    // 1900 + 100 reaches the deadline exactly, and the clock wakes a sleeper at the deadline, not
    // just past it.
    clock_->advance(100ms);
    ASSERT_TRUE(clock_->waitForSleeps(2));
    EXPECT_EQ(savedCoin(), "1004");
    EXPECT_EQ(manager->getSaveLoadComponent()->getQueueSize(), 0u);
    // A pass with an empty queue leaves the file alone but still ends in a sleep, which is what
    // the wait for the third one relies on.
    clock_->advance(2s);
    ASSERT_TRUE(clock_->waitForSleeps(3));
    EXPECT_EQ(savedCoin(), "1004");

    // Time moves only through advance(), so the starts are exact: one write at 0 s, one at 2 s and
    // an empty pass at 4 s.
    EXPECT_EQ(clock_->sleepStarts(), (std::vector<std::chrono::nanoseconds>{0s, 2s, 4s}));
    for (auto requested : clock_->requested()) EXPECT_EQ(requested, 2'000'000'000ns);
}

TEST_F(UserDataManagerTest, AnImmediateSaveOvertakesTheQueuedOne) {
    auto manager = makeManager();
    manager->addCoin(1);
    ASSERT_TRUE(clock_->waitForSleeps(1));
    manager->addCoin(1);  // queued behind the pause
    manager->addCoin(1);
    // The immediate save must also empty the queue. Were the older snapshot left there, the next
    // pass would put it over the newer file.
    manager->saveDataToDiskNow();
    EXPECT_EQ(savedCoin(), "1003");
    EXPECT_EQ(manager->getSaveLoadComponent()->getQueueSize(), 0u);
    clock_->advance(2s);  // the next pass has nothing older to write over it
    ASSERT_TRUE(clock_->waitForSleeps(2));
    EXPECT_EQ(savedCoin(), "1003");
}

TEST_F(UserDataManagerTest, QuitWritesTheNewestQueuedSnapshot) {
    auto manager = makeManager();
    manager->addCoin(1);
    ASSERT_TRUE(clock_->waitForSleeps(1));
    manager->addCoin(1);
    manager->addCoin(1);
    EXPECT_EQ(savedCoin(), "1001");

    // The clock is not advanced here, so the flush has to get 1003 to disk without waiting for the
    // pause to run out.
    manager->flushPendingSaves();
    EXPECT_EQ(savedCoin(), "1003");
    EXPECT_EQ(manager->getSaveLoadComponent()->getQueueSize(), 0u);
    // After the quit flush every change is written at once.
    manager->addCoin(10);
    // There is no wait before this read: after the flush, addCoin() must have finished the write
    // by the time it returns.
    EXPECT_EQ(savedCoin(), "1013");
    manager->flushPendingSaves();  // again: harmless
    EXPECT_EQ(savedCoin(), "1013");
}

TEST_F(UserDataManagerTest, DestroyingTheManagerWritesPendingSaves) {
    {
        auto manager = makeManager();
        manager->addCoin(5);
        ASSERT_TRUE(clock_->waitForSleeps(1));
        // The purchase falls inside the pause, so it is still unsaved when the scope ends and the
        // destructor has to write it.
        ASSERT_TRUE(manager->buyItem(ItemType::Small, {{ItemType::Small, 100}}));
    }
    auto reopened = makeManager();
    // 1000 + 5 - 100 = 905, read from the file by a second manager.
    EXPECT_EQ(reopened->getUserData()->coin, 905);
    EXPECT_EQ(reopened->getItemCount(ItemType::Small), 1);
}

TEST_F(UserDataManagerTest, NormalProcessExitWritesTheNewestState) {
    // The child re-runs this program from the start, so it learns this test's directory from
    // the environment it inherits.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("PELMORA_EXIT_FLUSH_DIR", dir_.path().c_str(), 0);  // the child keeps the parent's
    // std::exit() runs the cleanup of static objects but does not destroy locals or the fixture.
    // The shared manager therefore has to write its pending snapshot during that cleanup, and the
    // child has to remove its own scratch directory by hand. Code 3 makes a missing variable fail
    // the exit check instead of passing unnoticed.
    EXPECT_EXIT(
        {
            const char* directory = std::getenv("PELMORA_EXIT_FLUSH_DIR");
            if (!directory) std::_Exit(3);
            engine::FileUtils::getInstance()->setWritablePath(directory);
            if (dir_.path() != directory) std::filesystem::remove_all(dir_.path());  // the child's own
            UserDataManager* shared = UserDataManager::getInstance();
            shared->addCoin(5);
            shared->addCoin(7);  // waits behind the first for two seconds
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv("PELMORA_EXIT_FLUSH_DIR");
    // The parent reads the file the child left behind: 1000 + 5 + 7 = 1012, so the queued second
    // change was written too.
    EXPECT_EQ(savedCoin(), "1012");
}

TEST_F(UserDataManagerTest, BuyingAndSelling) {
    auto manager = makeManager();
    const ItemCostMap costs{{ItemType::Slow, 400}, {ItemType::Defender, 1000}};
    // An item without a price costs the largest int, which keeps it out of reach of an ordinary
    // wallet.
    EXPECT_EQ(UserDataManager::getCostForItem(ItemType::Small, costs), 2147483647);
    EXPECT_FALSE(manager->buyItem(ItemType::Small, costs));
    // Selling needs a count above zero, and nothing has been bought yet.
    EXPECT_FALSE(manager->sellItem(ItemType::Slow, costs));

    EXPECT_TRUE(manager->buyItem(ItemType::Defender, costs));  // exactly affordable
    EXPECT_EQ(manager->getUserData()->coin, 0);
    EXPECT_EQ(manager->getItemCount(ItemType::Defender), 1);
    EXPECT_FALSE(manager->buyItem(ItemType::Slow, costs));
    EXPECT_EQ(manager->getUserData()->coin, 0);
    EXPECT_TRUE(manager->sellItem(ItemType::Defender, costs));  // full refund
    EXPECT_EQ(manager->getUserData()->coin, 1000);
    EXPECT_EQ(manager->getItemCount(ItemType::Defender), 0);

    // Zero and negative amounts are ignored, so addCoin() cannot be used to take coins away.
    manager->addCoin(-5);
    manager->addCoin(0);
    EXPECT_EQ(manager->getUserData()->coin, 1000);
    manager->getUserData()->coin = 999;
    EXPECT_FALSE(manager->canBuyItem(ItemType::Defender, costs));

    manager->getUserData()->coin = 2147483000;
    // Just 647 coins fit below the int limit here; adding 100000 stops at the limit instead of
    // wrapping to a negative balance.
    manager->addCoin(100000);
    EXPECT_EQ(manager->getUserData()->coin, 2147483647);

    ASSERT_TRUE(manager->buyItem(ItemType::Slow, costs));
    ASSERT_TRUE(manager->buyItem(ItemType::Slow, costs));
    // Clearing the counts gives no refund, so the two purchases at 400 leave the balance 800 below
    // the limit.
    manager->clearItemCount();
    EXPECT_EQ(manager->getItemCount(ItemType::Slow), 0);
    // The flush comes before the second manager is made, since that one reads the file while the
    // first is still alive.
    manager->flushPendingSaves();
    auto reopened = makeManager();
    EXPECT_EQ(reopened->getItemCount(ItemType::Slow), 0);
    EXPECT_EQ(reopened->getUserData()->coin, 2147483647 - 800);
}

TEST_F(UserDataManagerTest, LoadsWhatIsInTheFile) {
    struct Case {
        const char* json;
        int coin;
        int slow;
        int defender;
    };
    // Coins take the leading digits, so "12abc" is 12 and "lots" is 0, while a missing coin keeps
    // the default 1000. Item counts need the whole text to be a number: "3x" gives 0, but " 4"
    // with its leading space gives 4. An item entry that is no map leaves the counts at zero and
    // the coin still loads. None of these rows counts as damage, so no warning is logged.
    const Case cases[] = {
        {R"({"coin":"77","item":{"0":"1","1":"0","2":"0"}})", 77, 1, 0},
        {R"({"item":{"1":"2"}})", 1000, 0, 2},
        {R"({"coin":"55"})", 55, 0, 0},
        {R"({"coin":"12abc","item":{"0":"3x","1":" 4"}})", 12, 0, 4},
        {R"({"coin":"lots"})", 0, 0, 0},
        {R"({"coin":"5","item":"not a map"})", 5, 0, 0},
    };
    for (const auto& c : cases) {
        writeSave(c.json);
        auto manager = makeManager();
        EXPECT_EQ(manager->getUserData()->coin, c.coin) << c.json;
        EXPECT_EQ(manager->getItemCount(ItemType::Slow), c.slow) << c.json;
        EXPECT_EQ(manager->getItemCount(ItemType::Defender), c.defender) << c.json;
    }
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(UserDataManagerTest, DamagedFilesLoadAsDefaults) {
    const std::string good = R"({"coin":"77","item":{"0":"1","1":"0","2":"0"}})";
    writeSave(good);
    const std::string full = readBytes(path_);
    // The JSON is 46 bytes long and is padded to three AES blocks of 16, which makes 48. The cuts
    // to 45 and 20 bytes therefore break a block, while the cut to 32 leaves whole blocks with the
    // end missing.
    ASSERT_EQ(full.size(), 48u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut by a few bytes", full.substr(0, full.size() - 3)},
        {"cut to whole blocks", full.substr(0, 32)},
        {"cut to 20 bytes", full.substr(0, 20)},
        {"empty", ""},
        {"random", std::string(48, '\x5a')},
    };
    for (const auto& c : cases) {
        writeBytes(path_, c.bytes);
        // Cleared in each round so that the count below belongs to this load alone.
        warnings_.clear();
        auto manager = makeManager();
        EXPECT_EQ(manager->getUserData()->coin, 1000) << c.what;
        EXPECT_EQ(manager->getItemCount(ItemType::Slow), 0) << c.what;
        EXPECT_EQ(warnings_.size(), 1u) << c.what;
    }
    writeSave(good, "another key text");
    auto wrongKey = makeManager();
    EXPECT_EQ(wrongKey->getUserData()->coin, 1000);
    // The failed load with the wrong key must leave the file as it was, or the right key could not
    // read 77 from it now.
    auto rightKey = makeManager("another key text");
    EXPECT_EQ(rightKey->getUserData()->coin, 77);
}

TEST_F(UserDataManagerTest, UnreadableFileIsKeptAsideBeforeTheFirstWrite) {
    const std::string damaged = "not a save file at all, just bytes";
    writeBytes(path_, damaged);
    auto manager = makeManager();
    EXPECT_EQ(manager->getUserData()->coin, 1000);
    EXPECT_EQ(warnings_.size(), 1u);
    // Nothing moves until there is something to write in its place.
    EXPECT_EQ(readBytes(path_), damaged);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".damaged"));

    // The first write moves the unreadable file to the ".damaged" name and then puts the new save
    // in its place.
    manager->addCoin(1);
    ASSERT_TRUE(clock_->waitForSleeps(1));
    EXPECT_EQ(readBytes(path_ + ".damaged"), damaged);
    EXPECT_EQ(savedCoin(), "1001");
    // A second write must not move the good file aside as well, which would replace the damaged
    // copy.
    manager->addCoin(1);
    manager->flushPendingSaves();
    EXPECT_EQ(readBytes(path_ + ".damaged"), damaged);
    EXPECT_EQ(savedCoin(), "1002");
    // The one warning came from the load; moving the file and the two writes add none.
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(UserDataManagerTest, FailedWriteIsRetriedAndTheOldFileSurvives) {
    writeSave(R"({"coin":"500"})");
    auto manager = makeManager();
    // Blocking starts after writeSave(), which has to succeed to give the test an old file to
    // protect.
    test_support::BlockedWrites full;  // every write fails, as on a full disk
    manager->addCoin(1);
    // A failed pass ends in the usual sleep as well, and its snapshot stays queued for the next
    // pass instead of being lost.
    ASSERT_TRUE(clock_->waitForSleeps(1));
    EXPECT_EQ(savedCoin(), "500");
    EXPECT_EQ(manager->getSaveLoadComponent()->getQueueSize(), 1u);
    full.lift();
    clock_->advance(2s);
    ASSERT_TRUE(clock_->waitForSleeps(2));
    EXPECT_EQ(savedCoin(), "501");
    // The failure is reported once; the retry that succeeds adds nothing.
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(UserDataManagerTest, ImmediateSaveWritesOnTheCallersThread) {
    auto manager = makeManager();
    manager->getUserData()->coin = 321;
    // With false as the second argument the write is done before the call returns, so the file can
    // be read at once and the save thread is never started.
    EXPECT_TRUE(logic::saveUserData(manager->getUserData(), false, manager->getSaveLoadComponent()));
    EXPECT_EQ(savedCoin(), "321");
    EXPECT_FALSE(manager->getSaveLoadComponent()->isSaveThreadStarted());
}

TEST_F(UserDataManagerTest, SaveFileLivesInTheWritableDirectory) {
    engine::FileUtils::getInstance()->setWritablePath(dir_.path().string());
    EXPECT_EQ(std::filesystem::path(SaveLoadComponent::defaultFilePath()), dir_.path() / "user_data.plist.bin");
    // The file utilities are a shared instance, so a path set here would outlast the test without
    // this call.
    engine::FileUtils::getInstance()->reset();
}

TEST(DataConverter, SnapshotHoldsDecimalTexts) {
    UserData data;
    data.coin = -5;
    data.item[ItemType::Defender] = 2;
    const engine::ValueMap map = data_converter::mapFrom(&data);
    // Numbers become decimal texts, and the item keys are the enum values as text. Items that were
    // not set are still listed, with "0".
    EXPECT_EQ(engine::Value(map), engine::Value(engine::ValueMap{
                                      {"coin", engine::Value("-5")},
                                      {"item", engine::Value(engine::ValueMap{{"0", engine::Value("0")},
                                                                              {"1", engine::Value("2")},
                                                                              {"2", engine::Value("0")}})},
                                  }));
    EXPECT_TRUE(data_converter::mapFrom(static_cast<const UserData*>(nullptr)).empty());

    UserData parsed;
    // An empty map is reported as a failure and leaves the defaults in place, so the same object
    // can be parsed into again below.
    EXPECT_FALSE(data_converter::parse(engine::ValueMap{}, &parsed));
    EXPECT_EQ(parsed.coin, 1000);
    EXPECT_TRUE(data_converter::parse(map, &parsed));
    // A negative balance survives the round trip; parsing does not clamp it.
    EXPECT_EQ(parsed.coin, -5);
    EXPECT_EQ(parsed.item, data.item);
}

TEST(DataConverter, WholeTextIntegers) {
    struct Case {
        const char* text;
        int value;
    };
    // A leading space or sign is accepted, but anything after the digits, even a space, makes the
    // result 0. Empty text and a number too large for an int also give 0, not a clamped value.
    const Case cases[] = {{"42", 42}, {"-7", -7}, {" 8", 8}, {"+3", 3},  {"", 0},
                          {"4x", 0},  {"8 ", 0},  {"x", 0},  {"99999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(data_converter::intFromWholeText(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace pelmora
