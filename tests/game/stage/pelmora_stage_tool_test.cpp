// The stage designers' tool run as a program: the JSON report of a built map, the course picture,
// the one-line refusal of a map that cannot be built, and the stage checks of one map.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace {

// Each test starts the tool through the shell and judges it from outside, by exit status, standard
// output and standard error. runTool() sends both streams to temporary files, waits for the
// command to end, reads the files back into a ToolRun and deletes them. The expected statuses are
// 0 for success, 1 for a map that is refused or fails its checks, 2 for a wrong command line and 3
// for checks that could not be run. Callers quote their own paths, because the argument string
// goes into the command as it is.
struct ToolRun {
    // An exit status lies between 0 and 255, so -1 cannot equal a status that a test expects.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string and no error, so a missing capture looks the
// same as a silent tool.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Inside single quotes the shell takes spaces and other special characters literally. The word
// itself must hold no single quote, since that would end the quoting early.
std::string quote(const std::string& word) { return "'" + word + "'"; }

// `arguments` may carry several shell words, which is why it is not quoted here. The resource
// folder is added after them on each run, so callers leave it out.
ToolRun runTool(const std::string& arguments) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    // The process id keeps test programs running side by side from writing to each other's files.
    // Calls within one process reuse the same two names, which works because each call finishes
    // with them before it returns.
    const std::string tag = std::to_string(::getpid());
    const std::filesystem::path out = dir / ("pelmora_stage_out_" + tag);
    const std::filesystem::path err = dir / ("pelmora_stage_err_" + tag);
    const std::string command = quote(PELMORA_STAGE_TOOL) + " " + arguments + " --resources " +
                                quote(PELMORA_RESOURCE_DIR) + " >" + quote(out.string()) + " 2>" + quote(err.string());
    ToolRun run;
    // std::system() returns a wait status, not the exit status itself. On Linux, for example, an
    // exit with 2 arrives as 512, and WEXITSTATUS turns it back into 2.
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Both files have to be read before they are removed below.
    run.out = readFile(out);
    run.err = readFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

std::string fixture(const std::string& name) { return std::string(PELMORA_TEST_FIXTURES) + "/stages/" + name; }

TEST(PelmoraStageTool, InfoReportsTheBuiltWorldAsJson) {
    const ToolRun run = runTool("info " + quote(fixture("enemies.tmx")));
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document json;
    json.Parse(run.out.c_str());
    ASSERT_FALSE(json.HasParseError()) << run.out;
    // RapidJSON asserts when a missing member is indexed, so the keys are looked up first. EXPECT
    // instead of ASSERT lets one run name all the missing ones.
    for (const char* key : {"size", "start", "goalPoint", "goal", "itemCost", "checkpoints", "borderFixtures",
                            "borderSprites", "enemies", "generators", "gates", "stamps", "gimmicks"}) {
        EXPECT_TRUE(json.HasMember(key)) << key;
    }
    EXPECT_EQ(json["start"][0].GetDouble(), 80.0);
    EXPECT_EQ(json["start"][1].GetDouble(), 80.0);
    EXPECT_EQ(json["goal"]["score"].GetInt(), 1200);
    // The bonuses are a list of pairs, and this reads the second value of the second pair.
    EXPECT_EQ(json["goal"]["bonus"][1][1].GetDouble(), 2.0);
    // JSON member names are strings, so the item is looked up as "1" and not as a number.
    EXPECT_EQ(json["itemCost"]["1"].GetInt(), 500);
    EXPECT_EQ(json["checkpoints"].Size(), 2u);
    EXPECT_EQ(json["checkpoints"][1]["idx"].GetInt(), 2);
    EXPECT_EQ(json["borderFixtures"].GetInt(), 4);
    EXPECT_EQ(json["borderSprites"].GetInt(), 12);
    // The size has to stop the test when it is wrong, because the lines below index into the list.
    ASSERT_EQ(json["enemies"].Size(), 10u);
    const auto& travelling = json["enemies"][2];
    EXPECT_EQ(travelling["type"].GetInt(), 3);
    EXPECT_STREQ(travelling["list"].GetString(), "rotate");
    EXPECT_FALSE(travelling["loop"].GetBool());
    EXPECT_EQ(travelling["speed"].GetDouble(), 20.0);
    EXPECT_EQ(travelling["pathPoints"].Size(), 2u);
    EXPECT_STREQ(json["enemies"][0]["list"].GetString(), "mine");
    ASSERT_EQ(json["generators"].Size(), 1u);
    EXPECT_EQ(json["generators"][0]["interval"].GetDouble(), 2.0);
    EXPECT_EQ(json["gimmicks"].Size(), 1u);
    // A successful run leaves standard error empty, so a stray warning fails the test as well.
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// The keys sort as text, not by number: "enemy_10" comes before "enemy_2" because '1' is less than
// '2'. Numeric order would give the x values 62, 212, 112 instead of 62, 112, 212.
TEST(PelmoraStageTool, InfoListsGatesAndStampsInKeyOrder) {
    const ToolRun run = runTool("info " + quote(fixture("gate_key_order.tmx")));
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document json;
    json.Parse(run.out.c_str());
    ASSERT_FALSE(json.HasParseError());
    ASSERT_EQ(json["gates"].Size(), 3u);
    // enemy_1, enemy_10, enemy_2 by their places in the map.
    EXPECT_EQ(json["gates"][0]["x"].GetDouble(), 62.0);
    EXPECT_EQ(json["gates"][1]["x"].GetDouble(), 112.0);
    EXPECT_EQ(json["gates"][2]["x"].GetDouble(), 212.0);
    ASSERT_EQ(json["stamps"].Size(), 2u);
    EXPECT_EQ(json["stamps"][0]["x"].GetDouble(), 220.0);
    EXPECT_EQ(json["stamps"][0]["moveDistance"].GetDouble(), 60.0);
}

TEST(PelmoraStageTool, RenderDrawsFloorLinesAndTheWorldAroundThem) {
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / ("pelmora_stage_" + std::to_string(::getpid()) + ".png");
    const ToolRun run = runTool("render " + quote(fixture("minimal.tmx")) + " " + quote(png.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    engine::Image picture;
    std::string error;
    ASSERT_TRUE(picture.loadFromFile(png.string(), &error)) << error;
    // The picture is already in memory, so the file can go before the pixels are examined.
    std::filesystem::remove(png);
    // The 320-point course at one pixel a point, row 0 at the top.
    ASSERT_EQ(picture.getWidth(), 320);
    ASSERT_EQ(picture.getHeight(), 320);
    // World y grows upwards while picture rows grow downwards, hence the subtraction: world height
    // 132 is row 320 - 132 = 188.
    const engine::Pixel checkpoint = picture.getPixel(160, 320 - 132);
    // The test asks for a clear lead of one channel over another, not an exact colour, so the
    // shade of the line may change without breaking it.
    EXPECT_GT(checkpoint.g, checkpoint.r + 60) << "checkpoint line";
    const engine::Pixel goal = picture.getPixel(200, 320 - 232);
    EXPECT_GT(goal.r, goal.g + 60) << "goal line";
    // The floor and the background both cover the clear colour, and differ from each other.
    const engine::Pixel floor = picture.getPixel(100, 320 - 160);
    const engine::Pixel outside = picture.getPixel(8, 8);
    // The three channels must add up to more than 120, an average above 40 each. The int
    // conversion makes the sum plain integer arithmetic.
    for (const engine::Pixel& p : {floor, outside}) EXPECT_GT(int(p.r) + p.g + p.b, 3 * 40);
    EXPECT_NE(floor, outside);
}

TEST(PelmoraStageTool, AMapThatCannotBeBuiltGetsOneLineAndStatusOne) {
    struct Case {
        std::string map;
        const char* problem;
    };
    // The malformed map lies in another fixture folder, so its path is written out instead of
    // going through fixture().
    const Case cases[] = {
        {fixture("gate_missing_base.tmx"), "gate \"enemy_6\" has no base"},
        {fixture("missing_start.tmx"), "no object named \"start_point\""},
        {std::string(PELMORA_TEST_FIXTURES) + "/stagebuild/broken_xml.tmx", "malformed XML"},
        {fixture("no_such_map.tmx"), "not there"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool("info " + quote(c.map));
        EXPECT_EQ(run.status, 1) << c.map;
        EXPECT_TRUE(run.out.empty()) << run.out;
        // This must hold before the next check, where size() - 1 would wrap round on an empty
        // string.
        ASSERT_FALSE(run.err.empty());
        // The first line break being the last character proves two things at once: there is a
        // single line, and it is ended properly.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "more than one line: " << run.err;
        EXPECT_NE(run.err.find(c.map), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
    }
}

// Unlike `info`, `check` reports a map that cannot be built on standard output, so the texts are
// looked for there. An empty `firstLine` or `closing` means that part is not examined, as with the
// closing line of the two maps that fail to build.
TEST(PelmoraStageTool, CheckNamesEveryProblemOfABadMapAndFailsIt) {
    struct Case {
        std::string arguments;
        std::string firstLine;      // the builder's refusal comes first
        std::vector<std::string> problems;
        std::string closing;
    };
    // This map builds, so its failures come from the design checks: 4 problems without a stage
    // number and 6 when it is judged as stage 3.
    const std::string minimal = fixture("minimal.tmx");
    const Case cases[] = {
        {quote(minimal), "",
         {"the goal marker is 32.0 points from a border", "holding the stick one way",
          "points above the map's bottom edge"},
         minimal + ": 4 problems as a map of no stage"},
        // As an early stage the fixture also breaks the rules of its place in the fifty.
        {quote(minimal) + " --stage 3", "",
         {"stages 1-5 keep corridors at least 150 wide", "holding the stick one way"},
         minimal + ": 6 problems as stage 3"},
        {quote(fixture("missing_start.tmx")), fixture("missing_start.tmx") + ": no object named \"start_point\"",
         {}, ""},
        {quote(fixture("no_such_map.tmx")), fixture("no_such_map.tmx") + ": the file is not there", {}, ""},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool("check " + c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.out << run.err;
        if (!c.firstLine.empty()) {
            // rfind() with position 0 can match only at the very start, which makes this a prefix
            // test.
            EXPECT_EQ(run.out.rfind(c.firstLine, 0), 0u) << run.out;
        }
        for (const std::string& problem : c.problems) {
            EXPECT_NE(run.out.find(problem), std::string::npos) << c.arguments << " lacks " << problem << "\n" << run.out;
        }
        if (!c.closing.empty()) {
            // The added line break makes the closing text end its line, so "as stage 3" would not
            // be satisfied by "as stage 30".
            EXPECT_NE(run.out.find(c.closing + "\n"), std::string::npos) << run.out;
        }
        EXPECT_EQ(run.out.find(" passed, "), std::string::npos) << "the checker's own count came through";
    }
}

// No --stage is given, yet the report says stage 1, so the number has to come from the name
// stage_01.tmx. The output is compared whole, which rules out any extra line.
TEST(PelmoraStageTool, CheckPassesACommittedStage) {
    const std::string map = std::string(PELMORA_SOURCE_DIR) + "/content/data/stage_01.tmx";
    const ToolRun run = runTool("check " + quote(map));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out, map + ": passes the stage checks as stage 1\n");
}

// A Python script that raises SystemExit with a text ends with status 1, the same status `check`
// gives a bad map. The tool has to tell the two apart and answer 3, both for that script and for a
// checker path that does not exist.
TEST(PelmoraStageTool, CheckWithoutItsCheckerIsNoPass) {
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("pelmora_stage_crashing_check_" + std::to_string(::getpid()) + ".py");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the tool runs it.
    std::ofstream(script) << "raise SystemExit('the checker broke')\n";
    const std::string map = std::string(PELMORA_SOURCE_DIR) + "/content/data/stage_01.tmx";
    for (const std::string& checker : {script.string(), std::string("/nonexistent/check.py")}) {
        const ToolRun run = runTool("check " + quote(map) + " --checker " + quote(checker));
        EXPECT_EQ(run.status, 3) << checker << "\n" << run.out;
        EXPECT_NE(run.out.find("the design checks could not be run"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("passes"), std::string::npos) << run.out;
    }
    std::filesystem::remove(script);
}

// runTool() still adds --resources and its folder, so the empty case reaches the tool with those
// two words, and "info --stage" has --resources standing where the stage number belongs.
TEST(PelmoraStageTool, AWrongCommandLineGetsTheUsage) {
    for (const char* arguments : {"", "show x.tmx", "render x.tmx", "info --stage", "check", "check a.tmx b.tmx"}) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("usage: pelmora-stage"), std::string::npos) << arguments;
    }
}

}  // namespace
