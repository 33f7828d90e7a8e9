// The desktop host as the game sees it through the bridge: settings from host.json, analytics lines,
// the local ranking, the browser, and the rewarded video with or without a dialog.
#include "game/bridge/desktop_host.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/atomic_file.h"
#include "engine/base/json_document.h"
#include "engine/base/log.h"
#include "engine/host/host_call_service.h"
#include "game/bridge/native_interface.h"
#include "game/bridge/system_browser.h"

namespace pelmora::bridge {
namespace {

namespace fs = std::filesystem;

// Installs a desktop host in the host call service, calls the bridge functions as game code would,
// and looks at the files, opened addresses, messages and video results that come out. Each fixture
// test has a directory of its own, and lambdas that record into the fixture's fields take the
// place of browser, video dialog and message box. Video results come back the other way, through a
// native method registered in SetUp. Tests that need certain files write them before make(), and a
// second make() stands for a later run. The last tests check address encoding and filtering
// without a host.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep the directories apart, both between processes
        // that run at once and between the tests of one process.
        dir = fs::temp_directory_path() /
              ("pelmora_host_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run can leave its directory behind, and an old host.json in it would keep the
        // host from taking the first-run path.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Receives the video result in place of the game. The handler captures the fixture, so
        // TearDown has to unregister it before the fixture is destroyed.
        engine::HostCallService::getInstance().registerNativeMethod(
            "Incentive/IncentiveActivity", "videoAdCompleted", "(I)V", [this](std::span<const engine::HostValue> a) {
                // The signature (I)V promises one 32-bit integer; std::get throws if the value
                // holds another kind.
                videoResults.push_back(std::get<int32_t>(a[0]));
                return engine::HostValue{};
            });
    }
    void TearDown() override {
        // The host goes first, since its callbacks write into the fixture's fields and its files
        // lie in the directory removed below.
        host.reset();
        engine::HostCallService::getInstance().unregisterNativeMethods("Incentive/IncentiveActivity");
        fs::remove_all(dir);
    }

    // Builds a host from the recording lambdas and installs it. When a host already exists, the
    // new one is constructed before the assignment destroys the old one, so tests that restart
    // reset the field first to keep the two runs apart.
    DesktopHost& make(bool headless = false) {
        DesktopHost::Options o;
        o.writableDir = dir.string();
        o.headless = headless;
        o.openAddress = [this](const std::string& a) {
            opened.push_back(a);
            return true;
        };
        // The answer is read at the moment of asking, so a test can change it after make(). True
        // means watched, false not watched, and an empty optional that no dialog could be shown.
        o.askVideo = [this](const std::string&, const std::string&) -> std::optional<bool> {
            ++dialogs;
            return dialogAnswer;
        };
        o.showMessage = [this](const std::string& title, const std::string& text) {
            messages.push_back(title + ": " + text);
        };
        host = std::make_unique<DesktopHost>(std::move(o));
        host->install();
        return *host;
    }

    // A missing file gives an empty string, because a stream that failed to open has nothing to
    // put into the buffer.
    std::string read(const char* name) {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir;
    std::unique_ptr<DesktopHost> host;
    std::vector<std::string> opened, messages;
    std::vector<int32_t> videoResults;
    int dialogs = 0;
    std::optional<bool> dialogAnswer = true;
};

TEST_F(DesktopHostTest, FirstRunWritesDefaultSettingsThatTheBridgeReads) {
    make();
    ASSERT_TRUE(fs::exists(dir / "host.json"));
    const HostSettings onDisk = HostSettings::fromJson(read("host.json"));
    EXPECT_EQ(onDisk.videoAdFrequency, 3);
    ASSERT_EQ(onDisk.networks.size(), 2u);
    EXPECT_EQ(onDisk.networks[0].weight, 1);
    EXPECT_EQ(onDisk.networks[1].weight, 0);
    EXPECT_FALSE(onDisk.networks[1].ready);

    EXPECT_EQ(getVideoAdFrequency(), 3);
    // The two rates come from the network list by position: getIncentiveRate_AC gives the weight
    // of the first entry and getIncentiveRate_UA that of the second.
    EXPECT_EQ(getIncentiveRate_AC(), 1);
    EXPECT_EQ(getIncentiveRate_UA(), 0);
    EXPECT_FALSE(isEnableShowUnityAd());
    EXPECT_FALSE(showVideoUnityAd());
    // The second network is not ready, so its request was refused with false and the player was
    // never asked.
    EXPECT_EQ(dialogs, 0);
}

TEST_F(DesktopHostTest, EditedSettingsAreUsed) {
    ASSERT_TRUE(engine::writeFileAtomically((dir / "host.json").string(), R"({
        "videoAdFrequency": 5,
        "networks": [{"name": "A", "weight": 3, "ready": true}, {"name": "B", "weight": 1, "ready": true}],
        "appListAddress": "https://apps.example.org/list",
        "shareAddress": "https://share.example.org/?t="
    })"));
    make();
    EXPECT_EQ(getVideoAdFrequency(), 5);
    EXPECT_EQ(getIncentiveRate_AC(), 3);
    EXPECT_EQ(getIncentiveRate_UA(), 1);
    EXPECT_TRUE(isEnableShowUnityAd());
    launchWebView("tamelo_appinfo");
    launchTwitterWithMessage("Stage 5 & more!");
    // The message is appended to shareAddress in percent-encoded form: a space becomes %20, &
    // becomes %26 and ! becomes %21. Left as it is, the & would end the t parameter after "Stage 5
    // ".
    EXPECT_EQ(opened, (std::vector<std::string>{"https://apps.example.org/list",
                                                "https://share.example.org/?t=Stage%205%20%26%20more%21"}));
    EXPECT_EQ(host->getSettings().storeLink, HostSettings::defaults().storeLink);  // missing entry: default
}

TEST_F(DesktopHostTest, DamagedSettingsFallBackAndStayForThePlayerToMend) {
    // Breaks off after the comma, so the text is not JSON at all and no entry of it can be used,
    // not even the 5.
    const std::string damaged = "{\"videoAdFrequency\": 5,";
    ASSERT_TRUE(engine::writeFileAtomically((dir / "host.json").string(), damaged));
    make();
    EXPECT_EQ(getVideoAdFrequency(), 3);
    // Writing defaults over the file would throw away what the player had typed, so the text has
    // to be unchanged to the byte.
    EXPECT_EQ(read("host.json"), damaged);

    std::string problems;
    // Valid JSON with unusable values is judged entry by entry. The word "often" leaves the
    // default frequency of 3, while the nameless network is dropped and the list ends up empty,
    // without the default networks coming back.
    const HostSettings wrongKinds =
        HostSettings::fromJson(R"({"videoAdFrequency": "often", "networks": [{"weight": 2}]})", &problems);
    EXPECT_EQ(wrongKinds.videoAdFrequency, 3);
    EXPECT_TRUE(wrongKinds.networks.empty());
    EXPECT_NE(problems.find("\"videoAdFrequency\" is not a whole number"), std::string::npos) << problems;
    // Networks are counted from 1 in the messages, so this is the first entry of the list.
    EXPECT_NE(problems.find("network 1 has no name"), std::string::npos) << problems;
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsJsonLines) {
    make();
    reportFlurryWithEvent("T_GAME_START");
    reportFlurryWithGameCount(7);
    // Quotes and the line break have to be escaped in the file. A raw line break would spread this
    // event over two lines, and neither half would parse below.
    reportFlurryWithEvent("odd \"name\"\n");
    std::istringstream lines(read("analytics.jsonl"));
    std::vector<rapidjson::Document> docs;
    for (std::string line; std::getline(lines, line);) {
        // Built in place, because a rapidjson document can be moved but not copied.
        docs.emplace_back();
        docs.back().Parse(line.c_str());
        ASSERT_FALSE(docs.back().HasParseError()) << line;
        EXPECT_TRUE(docs.back().HasMember("time"));
    }
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_STREQ(docs[0]["event"].GetString(), "T_GAME_START");
    EXPECT_EQ(docs[1]["playCount"].GetInt(), 7);
    EXPECT_STREQ(docs[2]["event"].GetString(), "odd \"name\"\n");

    host.reset();
    make();  // a later run appends
    reportFlurryWithEvent("E_RETRY_BUTTON");
    std::istringstream again(read("analytics.jsonl"));
    int count = 0;
    for (std::string line; std::getline(again, line);) ++count;
    // Three lines from the first run and one from the second; a host that emptied the file at its
    // start would leave only 1.
    EXPECT_EQ(count, 4);
}

TEST_F(DesktopHostTest, AnalyticsGoToTheGivenSinkInsteadOfTheFile) {
    std::vector<std::string> lines;
    DesktopHost::Options o;
    o.writableDir = dir.string();
    // The sink holds a reference to a local list, while the host lives on until TearDown. Nothing
    // may therefore be reported after the test body has ended.
    o.recordAnalytics = [&lines](const std::string& line) { lines.push_back(line); };
    host = std::make_unique<DesktopHost>(std::move(o));
    host->install();
    reportFlurryWithEvent("T_GAME_START");
    reportFlurryWithGameCount(3);
    ASSERT_EQ(lines.size(), 2u);
    rapidjson::Document first, second;
    first.Parse(lines[0].c_str());
    second.Parse(lines[1].c_str());
    ASSERT_FALSE(first.HasParseError()) << lines[0];
    ASSERT_FALSE(second.HasParseError()) << lines[1];
    EXPECT_STREQ(first["event"].GetString(), "T_GAME_START");
    EXPECT_EQ(second["playCount"].GetInt(), 3);
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(DesktopHostTest, RankingKeepsTheHighestStageAcrossRuns) {
    make();
    rankingShowLeaderBoard(1);
    rankingReportScore(4, 1);
    rankingReportScore(9, 1);
    // A lower stage after a higher one must not replace it: of 4, 9 and 6 the 9 stays, where
    // keeping the latest report would give 6.
    rankingReportScore(6, 1);
    EXPECT_EQ(host->getHighestStageCleared(1), 9);
    // The directory is all that links the two hosts, so finding 9 again shows that the stage was
    // written to disk.
    host.reset();
    make();
    EXPECT_EQ(host->getHighestStageCleared(1), 9);
    rankingShowLeaderBoard(1);
    // The first message comes from before any report and the second from after the restart, so
    // both wordings are covered.
    EXPECT_EQ(messages, (std::vector<std::string>{"World ranking: No stage cleared yet.",
                                                  "World ranking: Highest stage cleared: 9"}));
}

// A file of `depth` nested arrays (or objects), far deeper than a recursive reader's stack allows.
std::string nested(std::size_t depth, bool objects) {
    std::string text;
    // Each level costs one opening and one closing character for arrays, but five and one for
    // objects.
    for (std::size_t i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
    return text;
}

TEST_F(DesktopHostTest, DeeplyNestedSettingsAndRankingFallBackWithOneLineEach) {
    std::vector<std::string> warnings;
    // Keeps warnings and anything more severe, so that ordinary log lines do not count towards the
    // two expected below.
    engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Warning) warnings.push_back(line);
    });
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects" : "arrays");
        // Drops the host of the previous round before the list is cleared, so that nothing it logs
        // on its way out is counted in this round.
        host.reset();
        warnings.clear();
        // As deep as fits the read cap: hundreds of thousands of levels.
        const std::string deep = nested(objects ? 150'000 : 400'000, objects);
        // With the 1 in the middle, 400,000 arrays make 800,001 bytes and 150,000 objects make
        // 900,001. The extra 8 leaves room for the wrapper of the ranking file, which adds 6 bytes
        // around the same text.
        ASSERT_LT(deep.size() + 8, HostSettings::kReadLimit);
        ASSERT_TRUE(engine::writeFileAtomically((dir / "host.json").string(), deep));
        ASSERT_TRUE(engine::writeFileAtomically((dir / "leaderboard.json").string(), "{\"1\":" + deep + "}"));
        make();
        EXPECT_EQ(getVideoAdFrequency(), HostSettings::defaults().videoAdFrequency);
        EXPECT_EQ(host->getHighestStageCleared(1), 0);
        // One line for each file and no more, the settings first and the ranking second.
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[0].find("nested deeper than"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[1].find("nested deeper than"), std::string::npos) << warnings[1];
        std::string problems;
        // A text exactly at the permitted depth must not be refused for its nesting. It is still
        // no settings object, so other problems may be listed, and only the word "nested" is
        // looked for.
        HostSettings::fromJson(nested(engine::kMaxJsonDepth, false), &problems);
        EXPECT_EQ(problems.find("nested"), std::string::npos) << "as deep as allowed: " << problems;
    }
    engine::setLogSink({});
}

TEST_F(DesktopHostTest, FifosInPlaceOfItsFilesAreNeitherWaitedOnNorRead) {
    // Nobody writes into or reads from these, so any blocking open would wait for ever.
    for (const char* name : {"host.json", "leaderboard.json", "analytics.jsonl"}) {
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0) << name;
    }
    make();
    EXPECT_EQ(getVideoAdFrequency(), HostSettings::defaults().videoAdFrequency);
    EXPECT_EQ(host->getHighestStageCleared(1), 0);
    reportFlurryWithEvent("T_GAME_START");  // not appended into the FIFO, and no wait
    // Still being a FIFO shows that the host did not put a regular file in its place either.
    EXPECT_TRUE(fs::is_fifo(dir / "analytics.jsonl"));
    rankingReportScore(3, 1);
    // The report counts in the running host at once, whatever became of the file behind it.
    EXPECT_EQ(host->getHighestStageCleared(1), 3);
}

TEST_F(DesktopHostTest, HeadlessOpensNothingAndShowsNoDialog) {
    make(/*headless=*/true);
    launchWebView("tamelo_appinfo");
    launchTwitterWithMessage("hi");
    rankingShowLeaderBoard(1);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(messages.empty());

    showVideoAdColony();
    EXPECT_EQ(dialogs, 0);
    // In headless mode nobody is asked, so the video stays pending with no result sent.
    // reportVideo then settles it from outside, and its false reaches the game as 0.
    EXPECT_TRUE(host->isVideoPending());
    EXPECT_TRUE(videoResults.empty());
    host->reportVideo(false);
    EXPECT_FALSE(host->isVideoPending());
    EXPECT_EQ(videoResults, (std::vector<int32_t>{0}));
}

TEST_F(DesktopHostTest, TheVideoDialogReportsWhatThePlayerChose) {
    make();
    showVideoAdColony();
    dialogAnswer = false;
    showVideoAdColony();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(videoResults, (std::vector<int32_t>{1, 0}));
    EXPECT_FALSE(host->isVideoPending());

    dialogAnswer = std::nullopt;  // no dialog could be shown: the video waits for a report
    showVideoAdColony();
    EXPECT_TRUE(host->isVideoPending());
    // Still the two results from before: a missing answer must not be passed on as "not watched".
    EXPECT_EQ(videoResults.size(), 2u);
}

TEST_F(DesktopHostTest, AnUnreadyFirstNetworkEndsItsVideoUnwatched) {
    ASSERT_TRUE(engine::writeFileAtomically((dir / "host.json").string(),
                                            R"({"networks": [{"name": "A", "weight": 1, "ready": false}]})"));
    make();
    showVideoAdColony();
    EXPECT_EQ(dialogs, 0);
    // The video ends at once with 0 and does not stay pending, so a game waiting for the outcome
    // gets one.
    EXPECT_EQ(videoResults, (std::vector<int32_t>{0}));
    EXPECT_EQ(getIncentiveRate_UA(), 0);  // no second network listed
}

TEST_F(DesktopHostTest, RemembersTheReportedWindowAndLetsGoOfTheEngine) {
    make();
    setWindowSize(320.0f, 569.0f);
    EXPECT_EQ(host->getReportedWindowWidth(), 320.0f);
    EXPECT_EQ(host->getReportedWindowHeight(), 569.0f);
    EXPECT_TRUE(getIsConnected());
    // Destroying the host must also take it out of the service. Bridge calls then find no host and
    // give their fallback, which is false for the connection.
    host.reset();
    EXPECT_EQ(engine::HostCallService::getInstance().getHost(), nullptr);
    EXPECT_FALSE(getIsConnected());
}

// One case: the raw text and the form it must have after encoding.
struct Encoding {
    const char* text;
    const char* encoded;
};

class PercentEncoding : public ::testing::TestWithParam<Encoding> {};

TEST_P(PercentEncoding, EncodesAllButUnreservedBytes) {
    EXPECT_EQ(SystemBrowser::percentEncode(GetParam().text), GetParam().encoded);
}

// Encoding works on bytes, not characters: ステ is two characters of three UTF-8 bytes each and
// becomes six escapes. The percent sign is escaped too, as %25, so text that is already encoded
// would be encoded a second time.
INSTANTIATE_TEST_SUITE_P(Texts, PercentEncoding,
                         ::testing::Values(Encoding{"", ""}, Encoding{"AZaz09-._~", "AZaz09-._~"},
                                           Encoding{"a b", "a%20b"}, Encoding{"1+1=2&x", "1%2B1%3D2%26x"},
                                           Encoding{"#tag/?", "%23tag%2F%3F"}, Encoding{"\"'<>", "%22%27%3C%3E"},
                                           Encoding{"ステ", "%E3%82%B9%E3%83%86"}, Encoding{"\n%", "%0A%25"}));

TEST(SystemBrowserAddress, OpensOnlyWebAddresses) {
    EXPECT_TRUE(SystemBrowser::isOpenableAddress("https://example.com/a?b=c%20d"));
    EXPECT_TRUE(SystemBrowser::isOpenableAddress("http://example.com"));
    // Besides other schemes and plain paths, the list holds addresses without a host, with a space
    // or line break inside, without the colon, and one that a command line would take for an
    // option.
    for (const char* bad : {"", "file:///etc/passwd", "/etc/passwd", "--help", "https://", "https:///x",
                            "https://a.example/ b", "https://a.example/\n", "javascript:alert(1)", "HTTPS//x"}) {
        EXPECT_FALSE(SystemBrowser::isOpenableAddress(bad)) << bad;
    }
    EXPECT_FALSE(SystemBrowser::open("--version"));  // refused before anything is started
}

}  // namespace
}  // namespace pelmora::bridge
