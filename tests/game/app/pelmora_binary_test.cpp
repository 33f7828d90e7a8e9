// The desktop binary run as a player or a script would: headless smoke run with a screenshot and a
// report, a scripted run, and the exit codes and messages for bad command lines and scripts.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <memory>
#include <sstream>

#include <sys/stat.h>

#include "engine/base/directory_lock.h"
#include "engine/render/image.h"
#include "tests/support/run_program.h"


namespace pelmora {
namespace {

namespace fs = std::filesystem;

// Runs the built program with real argument lists and judges each run by its exit code, its stderr
// text and the files it leaves. A test puts its script, if it has one, into a scratch folder,
// calls run(), then reads the JSON report back from that folder and compares fields. The fixture's
// SetUp must have filled in the binary's path and the folder before run() or path() is used. Runs
// that should fail go through a parameterised subclass, where one table row holds the arguments,
// the script, the exit code and a piece of the message.
struct RunResult {
    // Stays at -1 until a run fills it in, so a result that was not set cannot pass for success.
    int exitCode = -1;
    std::string errors;
};

class PelmoraBinary : public ::testing::Test {
protected:
    void SetUp() override {
        binary = std::string(PELMORA_BINARY_DIR) + "/pelmora";
        // The skip returns from SetUp before dir is set. TearDown still runs after it, and then
        // hands remove_all an empty path, which names no file.
        if (!fs::exists(binary)) GTEST_SKIP() << "the pelmora binary is not built";
        // Process id plus test name keeps test programs that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("pelmora_binary_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since several tests check
        // that files are absent or unchanged.
        fs::remove_all(dir);
        // In a parameterised test the name holds a slash, such as WithAClearMessage/0, so more
        // than one folder level may have to be made.
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the binary with the arguments, stderr into a file, no shell.
    RunResult run(std::vector<std::string> args) {
        const test_support::ProgramRun ran = test_support::runProgram(binary, std::move(args), (dir / "stderr.txt").string());
        RunResult result;
        result.exitCode = ran.exitCode;
        result.errors = ran.errors;
        return result;
    }
    // A file that cannot be opened reads as an empty string. Parsing that as JSON is an error, so
    // a report that was not written shows up in the tests' HasParseError checks.
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string path(const char* name) const { return (dir / name).string(); }

    std::string binary;
    fs::path dir;
};

TEST_F(PelmoraBinary, HeadlessRunWritesAScreenshotOfTheTitleAndAReport) {
    const RunResult r = run({"--headless", "--frames", "60", "--writable", path("w"), "--screenshot", path("shot.png"),
                             "--report", path("report.json")});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    engine::Image shot;
    std::string error;
    ASSERT_TRUE(shot.loadFromFile(path("shot.png"), &error)) << error;
    EXPECT_EQ(shot.getWidth(), 720);  // the default frame: a 9:16 portrait
    EXPECT_EQ(shot.getHeight(), 1280);
    std::set<uint32_t> colours;  // a drawn title, not an empty frame
    // One sample every 40 pixels each way gives 18 columns by 32 rows, 576 samples for a 720 x
    // 1280 picture.
    for (int y = 0; y < shot.getHeight(); y += 40) {
        for (int x = 0; x < shot.getWidth(); x += 40) {
            const engine::Pixel p = shot.getPixel(x, y);
            // Packs red, green and blue into one number, so (1, 2, 3) becomes 0x010203. Alpha is
            // left out, so pixels that differ only in transparency count as one colour.
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        }
    }
    EXPECT_GT(colours.size(), 20u);

    rapidjson::Document report;
    report.Parse(read(path("report.json")).c_str());
    ASSERT_FALSE(report.HasParseError());
    EXPECT_EQ(report["frame"].GetInt(), 60);
    EXPECT_STREQ(report["scene"].GetString(), "TitleLayer");
    // The writable folder is new for this test, so this is the amount reported with no earlier
    // saves.
    EXPECT_EQ(report["coins"].GetInt(), 1000);
    // Stops here if the type is wrong, because rapidjson's GetArray asserts on a value that is not
    // an array.
    ASSERT_TRUE(report["buttons"].IsArray());
    // Stays false when the button is not listed at all, so the one check below covers both a
    // missing and a disabled button.
    bool start = false;
    for (const auto& b : report["buttons"].GetArray()) {
        if (std::string(b["frame"].GetString()) == "title_btn_start.png") start = b["enabled"].GetBool();
    }
    EXPECT_TRUE(start);
    // The test did not make the folder "w", so this also shows that the run creates its writable
    // folder.
    EXPECT_TRUE(fs::exists(dir / "w" / "host.json"));
}

TEST_F(PelmoraBinary, ScriptedRunEndsAtItsQuitLine) {
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the program starts. Each event line begins with its frame number.
    std::ofstream(path("run.txt")) << "# open the help and come back from the background\n"
                                      "10 background\n20 foreground\n30 quit\n";
    // No --frames is given here; the quit line at frame 30 is what ends the run, and the report
    // must carry that number.
    const RunResult r = run({"--headless", "--input", path("run.txt"), "--writable", path("w"), "--report",
                             path("report.json"), "--frame", "1080x1920"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    rapidjson::Document report;
    report.Parse(read(path("report.json")).c_str());
    ASSERT_FALSE(report.HasParseError());
    EXPECT_EQ(report["frame"].GetInt(), 30);
}

TEST_F(PelmoraBinary, StageOptionStartsAPlayThatTheScriptSteers) {
    // Tap past the hint and press the item pop-up's play button; with or without the joystick held
    // up for a moment after that.
    const auto play = [&](const char* name, const char* joystick) {
        // The joystick lines go in between 110 and 160, which keeps the script in frame order.
        std::ofstream(path(name)) << "70 tap 160 240\n110 press main_popup_btn_play.png\n" << joystick << "160 quit\n";
        // Each run gets its own writable folder and report, named after its script, so the second
        // play does not start from saves of the first.
        const RunResult r = run({"--headless", "--stage", "1", "--input", path(name), "--writable",
                                 path(name) + ".w", "--report", path(name) + ".json"});
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        rapidjson::Document report;
        report.Parse(read(path(name) + ".json").c_str());
        EXPECT_FALSE(report.HasParseError());
        return report;
    };
    const rapidjson::Document still = play("still.txt", "");
    // Differs from the other run only by the joystick held from frame 130 to 140, so a difference
    // in the reports comes from that.
    const rapidjson::Document steered = play("steered.txt", "130 joy 0 1\n140 joy 0 0\n");
    // Goes through pointers because a rapidjson document cannot be copied into the list.
    for (const rapidjson::Document* report : {&still, &steered}) {
        // Looking up a missing member trips an assertion in rapidjson, so its presence is checked
        // before the lookups below.
        ASSERT_TRUE(report->IsObject() && report->HasMember("world"));
        EXPECT_STREQ((*report)["scene"].GetString(), "GameScene");
        EXPECT_EQ((*report)["stage"].GetInt(), 1);
        EXPECT_STREQ((*report)["world"]["status"].GetString(), "Playing");
    }
    EXPECT_GT(steered["world"]["stick"]["y"].GetDouble(), still["world"]["stick"]["y"].GetDouble() + 10.0);
    // The joystick was pushed straight up, so x must match exactly; this also relies on both runs
    // playing out the same way.
    EXPECT_EQ(steered["world"]["stick"]["x"].GetDouble(), still["world"]["stick"]["x"].GetDouble());
}

TEST_F(PelmoraBinary, ASecondGameOnTheSameSavesSaysSoAndWritesNothing) {
    fs::create_directories(dir / "w");
    // The lock the first game holds while it runs.
    const std::unique_ptr<engine::DirectoryLock> first = engine::DirectoryLock::acquire(path("w"));
    ASSERT_TRUE(first);
    const RunResult r = run({"--headless", "--frames", "30", "--writable", path("w")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("already running with the saves in " + path("w")), std::string::npos) << r.errors;
    // The first game's lock is still held at this point, so the folder being empty also means the
    // lock keeps no file in it.
    EXPECT_TRUE(fs::is_empty(dir / "w"));
}

TEST_F(PelmoraBinary, ReportAndScreenshotReplaceOnlyRegularFiles) {
    // A FIFO nobody reads (writing into it would block for ever) and a link to a file of the player's.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::ofstream(path("precious.txt")) << "keep me";
    fs::create_symlink(path("precious.txt"), path("link"));
    for (const char* option : {"--report", "--screenshot"}) {
        for (const char* target : {"fifo", "link"}) {
            SCOPED_TRACE(std::string(option) + " " + target);
            // Two frames are enough, as the check concerns only the output path. The four runs
            // pair each option with each kind of target.
            const RunResult r = run({"--headless", "--frames", "2", "--writable", path("w"), option, path(target)});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_NE(r.errors.find(path(target) + ": not a regular file"), std::string::npos) << r.errors;
        }
    }
    // Looked at after all four runs: the link's target keeps its text, and the pipe and the link
    // themselves were not swapped for ordinary files.
    EXPECT_EQ(read(path("precious.txt")), "keep me");
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_TRUE(fs::is_symlink(path("link")));
}

TEST_F(PelmoraBinary, MapOptionPlaysTheFileAsTheGivenOrNamedStage) {
    // The fixture course is 320 points square with its start at (80, 80); no committed stage is.
    const std::string course = std::string(PELMORA_TEST_FIXTURES) + "/stages/minimal.tmx";
    // The copy has a number in its name, which the third case expects to become stage 7.
    fs::copy_file(course, path("stage_07.tmx"));
    struct Case {
        std::vector<std::string> args;
        int stage;
    };
    // An explicit --stage wins over the number in the file name, as stage_07.tmx with --stage=3
    // gives 3. With neither to go by, the stage is 1. The last case also covers options written
    // with an equals sign.
    const Case cases[] = {{{"--map", course, "--stage", "12"}, 12},
                          {{"--map", course}, 1},
                          {{"--map", path("stage_07.tmx")}, 7},
                          {{"--map=" + path("stage_07.tmx"), "--stage=3"}, 3}};
    for (const Case& c : cases) {
        std::ofstream(path("play.txt")) << "70 tap 160 240\n110 tap 160 93\n160 quit\n";
        std::vector<std::string> args = c.args;
        for (const char* a : {"--headless", "--input"}) args.push_back(a);
        args.push_back(path("play.txt"));
        args.push_back("--writable");
        // The stage numbers differ between cases (12, 1, 7, 3), so each case has its own writable
        // folder. The script and the report are overwritten in turn.
        args.push_back(path("w") + std::to_string(c.stage));
        args.push_back("--report");
        args.push_back(path("report.json"));
        const RunResult r = run(args);
        // Indexing args[1] is fine for each case, as the shortest lists hold two entries.
        ASSERT_EQ(r.exitCode, 0) << c.args[0] << " " << c.args[1] << ": " << r.errors;
        rapidjson::Document report;
        report.Parse(read(path("report.json")).c_str());
        ASSERT_TRUE(!report.HasParseError() && report.HasMember("world")) << c.args[1];
        EXPECT_STREQ(report["scene"].GetString(), "GameScene");
        EXPECT_EQ(report["stage"].GetInt(), c.stage) << c.args[1];
        // The script does not move the joystick, so the stick is still at the course's start,
        // which identifies the map that was played.
        EXPECT_EQ(report["world"]["stick"]["x"].GetDouble(), 80.0) << c.args[1];
        EXPECT_EQ(report["world"]["stick"]["y"].GetDouble(), 80.0) << c.args[1];
    }
}

struct BadRun {
    std::vector<std::string> args;
    const char* script;  // written to bad.txt when not null
    int exitCode;
    const char* message;
};

// Deriving from the fixture gives every table row its own SetUp, scratch folder and run().
class PelmoraBinaryRefuses : public PelmoraBinary, public ::testing::WithParamInterface<BadRun> {};

TEST_P(PelmoraBinaryRefuses, WithAClearMessage) {
    const BadRun& c = GetParam();
    std::vector<std::string> args = c.args;
    if (c.script) {
        std::ofstream(path("bad.txt")) << c.script;
        args.push_back("--input");
        args.push_back(path("bad.txt"));
    }
    // Added to each row so that saves of a run that gets that far stay in the scratch folder.
    args.push_back("--writable");
    args.push_back(path("w"));
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    // Only a part of stderr has to match, so a row can name just the telling words.
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PelmoraBinaryRefuses,
    ::testing::Values(BadRun{{"--frames", "x"}, nullptr, 2, "--frames needs a frame count"},
                      BadRun{{"--headless"}, "1 tap 1 1\n2 jump\n", 2, "bad.txt:2: unknown event \"jump\""},
                      BadRun{{}, "1 quit\n", 2, "--input plays a script in --headless runs only"},
                      // The title has a start button but no play button: the run stops there, failed.
                      BadRun{{"--headless"}, "# title\n30 press title_btn_start.png\n40 press main_popup_btn_play.png\n",
                             1, "bad.txt:3: press main_popup_btn_play.png: no visible, enabled button shows"},
                      BadRun{{"--headless", "--resources", "/nonexistent/res"}, nullptr, 1, "no resource folder"},
                      BadRun{{"--headless", "--map", "/nonexistent/course.tmx"}, nullptr, 2,
                             "--map: no map file at /nonexistent/course.tmx"},
                      BadRun{{"--headless", "--map", PELMORA_TEST_FIXTURES "/stagebuild/broken_xml.tmx"}, nullptr, 1,
                             "broken_xml.tmx cannot be played"},
                      BadRun{{"--headless", "--map", PELMORA_TEST_FIXTURES "/stages/missing_start.tmx"}, nullptr, 1,
                             "start_point"}));

}  // namespace
}  // namespace pelmora
