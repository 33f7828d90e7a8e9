// A player's first session from launch, played through the pelmora binary: title, stage select, a
// clear of stage 1 with its count-up and result, the next stage failed, the stage select and the
// title showing the progress; then the game started again on the same save folder.
//
// Each look at the screen is a run of the same script cut short at that frame with a report, from a
// fresh save folder (plays are deterministic, so the cut-short run saw what the whole run sees).
// Every tap lands on the centre of a button that the previous look found in its report.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"


namespace pelmora {
namespace {

namespace fs = std::filesystem;

struct Point {
    double x = 0;
    double y = 0;
};

// What one run reported at its last frame.
struct Look {
    rapidjson::Document report;
    std::string errors;

    std::string scene() const { return report["scene"].GetString(); }
    int integer(const char* key) const { return report[key].GetInt(); }

    // The centre of the first shown, enabled button with this frame, if any.
    std::optional<Point> button(const std::string& frame) const {
        for (const auto& b : report["buttons"].GetArray()) {
            if (b["frame"].GetString() == frame && b["enabled"].GetBool()) {
                return Point{b["x"].GetDouble() + b["w"].GetDouble() / 2, b["y"].GetDouble() + b["h"].GetDouble() / 2};
            }
        }
        return std::nullopt;
    }
    bool hasButton(const std::string& frame) const { return button(frame).has_value(); }
    std::vector<std::string> labels() const {
        std::vector<std::string> texts;
        for (const auto& l : report["labels"].GetArray()) texts.emplace_back(l["text"].GetString());
        return texts;
    }
    int labelCount(const std::string& text) const {
        const std::vector<std::string> texts = labels();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    bool shows(const std::string& picture) const {
        for (const auto& p : report["pictures"].GetArray()) {
            if (p.GetString() == picture) return true;
        }
        return false;
    }
    const rapidjson::Value& world() const { return report["world"]; }
    std::string status() const { return world()["status"].GetString(); }
};

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        binary = std::string(PELMORA_BINARY_DIR) + "/pelmora";
        if (!fs::exists(binary)) GTEST_SKIP() << "the pelmora binary is not built";
        dir = fs::temp_directory_path() / ("pelmora_journey_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the script so far up to `frame` on a save folder that starts as a copy of `seed` (empty
    // when there is none) and left in `folder`; the report of that frame.
    Look lookAt(int frame, const fs::path& folder, const std::optional<fs::path>& seed = std::nullopt) {
        fs::remove_all(folder);
        if (seed) {
            fs::copy(*seed, folder, fs::copy_options::recursive);
        } else {
            fs::create_directories(folder);
        }
        const fs::path scriptFile = dir / "script.txt";
        std::ofstream(scriptFile) << script << frame << " quit\n";
        const fs::path reportFile = dir / "report.json";
        fs::remove(reportFile);
        Look look;
        const int code = run({"--headless", "--writable", folder.string(), "--input", scriptFile.string(), "--report",
                              reportFile.string()},
                             look.errors);
        EXPECT_EQ(code, 0) << look.errors;
        std::ifstream in(reportFile);
        std::stringstream text;
        text << in.rdbuf();
        look.report.Parse(text.str().c_str());
        EXPECT_FALSE(look.report.HasParseError()) << "no report at frame " << frame << "\n" << look.errors;
        if (look.report.HasParseError()) look.report.Parse("{\"scene\":\"\",\"buttons\":[],\"labels\":[],\"pictures\":[]}");
        EXPECT_EQ(look.report["frame"].GetInt(), frame);
        return look;
    }

    void say(int frame, const std::string& event) { script += std::to_string(frame) + " " + event + "\n"; }
    // A tap on the centre of a button the look shows; a failure names the missing button.
    void tap(int frame, const Look& look, const std::string& button) {
        const std::optional<Point> at = look.button(button);
        ASSERT_TRUE(at) << "no " << button << " on " << look.scene() << " at this frame";
        say(frame, "tap " + std::to_string(at->x) + " " + std::to_string(at->y));
    }

    // Plays stage 1's committed clearing track: its joystick events, moved so that its play button
    // tap lands on `playTap`, each `delay` frames later still (the stick spins in place meanwhile).
    void playStageOneTrack(int playTap, int delay = 0) {
        std::ifstream in(std::string(PELMORA_SOURCE_DIR) + "/content/tracks/stage_01.input");
        ASSERT_TRUE(in) << "no track for stage 1";
        std::vector<int> taps;
        std::vector<std::pair<int, std::string>> joys;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            int frame = 0;
            std::string verb;
            if (!(words >> frame >> verb)) continue;
            if (verb == "tap" || verb == "press") taps.push_back(frame);
            if (verb == "joy") joys.emplace_back(frame, line.substr(line.find("joy")));
        }
        ASSERT_EQ(taps.size(), 2u) << "the track taps to start and presses the play button";
        for (const auto& [frame, event] : joys) say(frame - taps[1] + playTap + delay, event);
    }

    int run(std::vector<std::string> args, std::string& errors) {
        test_support::ProgramRun ran = test_support::runProgram(binary, std::move(args), (dir / "stderr.txt").string());
        errors = std::move(ran.errors);
        return ran.exitCode;
    }

    std::string binary;
    fs::path dir;
    std::string script;
};

// Stage 1's track clears it within the x2.0 limit; begun after standing still for a whole number
// of the stick's half turns (3 s each), it follows the same way and clears beyond the x1.5 limit.
constexpr int kStandStillFrames = 8 * 180;
constexpr const char* kIntoTheRightWall = "joy 1 0";

TEST_F(Journey, FromLaunchThroughAClearAndAFailThenTheSaveKeepsTheProgress) {
    const fs::path save = dir / "save";

    // The title of a first launch: no stage cleared, the starting coins.
    Look title = lookAt(60, save);
    ASSERT_EQ(title.scene(), "TitleLayer");
    EXPECT_EQ(title.labelCount("stage 0"), 1);
    EXPECT_EQ(title.integer("coins"), 1000);
    tap(70, title, "title_btn_start.png");

    // The stage select after its fade: stage 1 open, stage 2 locked.
    Look select = lookAt(140, save);
    ASSERT_EQ(select.scene(), "SelectStageLayer");
    EXPECT_FALSE(select.hasButton("main_select_stage_2.png"));
    tap(150, select, "main_select_stage_1.png");

    // The play waits behind the help hint for a tap; nothing is offered yet.
    Look hint = lookAt(220, save);
    ASSERT_EQ(hint.scene(), "GameScene");
    EXPECT_EQ(hint.integer("stage"), 1);
    EXPECT_EQ(hint.status(), "Waiting");
    EXPECT_TRUE(hint.shows("main_taptostart.png"));
    EXPECT_FALSE(hint.hasButton("main_popup_btn_play.png"));
    say(230, "tap 160 240");

    // The item pop-up; its play button starts the world and the stick follows the track.
    Look popup = lookAt(290, save);
    EXPECT_EQ(popup.status(), "Waiting");
    EXPECT_EQ(popup.labelCount("1000"), 1) << "the pop-up shows the coins";
    tap(300, popup, "main_popup_btn_play.png");
    playStageOneTrack(300);

    Look running = lookAt(600, save);
    ASSERT_EQ(running.status(), "Playing");
    EXPECT_GE(running.world()["checkPoint"].GetInt(), 1);
    EXPECT_GT(running.world()["stick"]["y"].GetDouble(), 400.0);
    EXPECT_FALSE(running.hasButton("main_popup_btn_play.png"));
    say(1150, "joy 0 0");  // let go before the next play, which would take it up at once

    // Past the goal the overlay counts up the score and then its x2.0 bonus.
    Look counting = lookAt(1360, save);
    ASSERT_EQ(counting.status(), "Cleared");
    EXPECT_LT(counting.world()["gameTime"].GetDouble(), 14.0);
    const rapidjson::Value& ending = counting.report["ending"];
    EXPECT_TRUE(ending["cleared"].GetBool());
    EXPECT_EQ(ending["score"].GetInt(), 2000);
    EXPECT_GT(ending["shownScore"].GetInt(), 1000);
    EXPECT_LT(ending["shownScore"].GetInt(), 2000);

    // The result: the score and the best alike, the new-record badge, the coins earned, stage 2 open.
    Look result = lookAt(1750, save);
    ASSERT_EQ(result.scene(), "ClearLayer");
    EXPECT_EQ(result.labelCount("2000pts"), 2) << "score and best";
    EXPECT_TRUE(result.shows("new/ending_newrecord.png"));
    EXPECT_EQ(result.labelCount("3000pts"), 1) << "the coins";
    EXPECT_EQ(result.integer("coins"), 3000);
    EXPECT_EQ(result.integer("unlockedStage"), 2);
    tap(1760, result, "new/ending_btn_nextstage.png");

    // The next stage goes straight to its pop-up; the stick is sent into the wall.
    Look next = lookAt(1850, save);
    ASSERT_EQ(next.scene(), "GameScene");
    EXPECT_EQ(next.integer("stage"), 2);
    EXPECT_FALSE(next.shows("main_taptostart.png"));
    tap(1860, next, "main_popup_btn_play.png");
    say(1870, kIntoTheRightWall);

    Look crashed = lookAt(2000, save);
    ASSERT_EQ(crashed.status(), "Failed");
    EXPECT_EQ(crashed.world()["checkPoint"].GetInt(), 0);
    say(2010, "joy 0 0");

    // A failed result: nothing scored, no badge, no next stage, the coins unchanged.
    Look failed = lookAt(2300, save);
    ASSERT_EQ(failed.scene(), "ClearLayer");
    EXPECT_EQ(failed.labelCount("0pts"), 2) << "score and best of stage 2";
    EXPECT_FALSE(failed.shows("new/ending_newrecord.png"));
    EXPECT_FALSE(failed.hasButton("new/ending_btn_nextstage.png"));
    EXPECT_TRUE(failed.hasButton("new/ending_btn_retry.png"));
    EXPECT_EQ(failed.integer("coins"), 3000);
    tap(2310, failed, "new/ending_btn_stageselect.png");

    Look unlocked = lookAt(2400, save);
    ASSERT_EQ(unlocked.scene(), "SelectStageLayer");
    EXPECT_TRUE(unlocked.hasButton("main_select_stage_1.png"));
    EXPECT_TRUE(unlocked.hasButton("main_select_stage_2.png"));
    EXPECT_FALSE(unlocked.hasButton("main_select_stage_3.png"));
    tap(2410, unlocked, "main_select_titleback.png");

    Look progress = lookAt(2500, save);
    ASSERT_EQ(progress.scene(), "TitleLayer");
    EXPECT_EQ(progress.labelCount("stage 1"), 1);
    EXPECT_EQ(progress.integer("playCount"), 2);
    ASSERT_TRUE(fs::exists(save / "user_data.plist.bin"));

    // The game started again on that folder.
    script.clear();
    const fs::path again = dir / "again";
    Look relaunched = lookAt(60, again, save);
    ASSERT_EQ(relaunched.scene(), "TitleLayer");
    EXPECT_EQ(relaunched.labelCount("stage 1"), 1);
    EXPECT_EQ(relaunched.integer("coins"), 3000);
    EXPECT_EQ(relaunched.integer("unlockedStage"), 2);
    EXPECT_EQ(relaunched.integer("playCount"), 2);
    tap(70, relaunched, "title_btn_start.png");

    Look kept = lookAt(140, again, save);
    ASSERT_EQ(kept.scene(), "SelectStageLayer");
    EXPECT_TRUE(kept.hasButton("main_select_stage_2.png"));
    EXPECT_FALSE(kept.hasButton("main_select_stage_3.png"));
    tap(150, kept, "main_select_stage_1.png");

    Look replay = lookAt(220, again, save);
    ASSERT_EQ(replay.scene(), "GameScene");
    EXPECT_EQ(replay.report["best"].GetDouble(), 2000.0);
    if (!replay.hasButton("main_popup_btn_play.png")) say(230, "tap 160 240");
    Look replayPopup = lookAt(290, again, save);
    tap(300, replayPopup, "main_popup_btn_play.png");
    playStageOneTrack(300, kStandStillFrames);

    // A slow clear scores the goal alone; the kept best stands beside it, with no badge.
    Look slow = lookAt(3400, again, save);
    ASSERT_EQ(slow.scene(), "ClearLayer");
    EXPECT_EQ(slow.labelCount("1000pts"), 1) << "the score";
    EXPECT_EQ(slow.labelCount("2000pts"), 1) << "the kept best";
    EXPECT_FALSE(slow.shows("new/ending_newrecord.png"));
    EXPECT_EQ(slow.integer("coins"), 4000);
    EXPECT_EQ(slow.integer("unlockedStage"), 2);
}

}  // namespace
}  // namespace pelmora
