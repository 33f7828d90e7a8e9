// The desktop binary's options: values, defaults and the messages for bad lines.
#include "game/app/command_line.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// The list holds options only, without the program's name: a first entry that is no option is
// reported as unknown.
CommandLine::Result parse(std::vector<std::string> args) { return CommandLine::parse(args); }

TEST(CommandLineParse, DefaultsWithNoArguments) {
    const auto r = parse({});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.frameWidth, 720);  // 9:16 portrait
    EXPECT_EQ(r.options.frameHeight, 1280);
    EXPECT_FALSE(r.options.headless);
    // The frame count and the stage are optionals, so "not given" stays distinct from every
    // number.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.stage.has_value());
    EXPECT_TRUE(r.options.resourceDir.empty());
    EXPECT_FALSE(r.options.noGhost);
}

// A value may follow as the next argument or after an equals sign, and the line mixes both. The
// flags --headless and --no-ghost stand alone.
TEST(CommandLineParse, ReadsEveryOptionInBothForms) {
    const auto r = parse({"--frame", "1080x1920", "--resources=/r", "--writable", "/w", "--headless", "--frames",
                          "60", "--stage=12", "--input", "in.txt", "--screenshot", "shot.png", "--report=rep.json", "--no-ghost"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 1920);
    EXPECT_EQ(o.resourceDir, "/r");
    EXPECT_EQ(o.writableDir, "/w");
    EXPECT_TRUE(o.headless);
    // An optional compared with a number is equal only when it holds a value, so this also checks
    // that the option was set.
    EXPECT_EQ(o.frames, 60);
    EXPECT_EQ(o.stage, 12);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.screenshotFile, "shot.png");
    EXPECT_EQ(o.reportFile, "rep.json");
    EXPECT_TRUE(o.noGhost);
}

// message is a part of the expected error, not the whole text, so wording around it can change
// without touching the case.
struct BadArguments {
    std::vector<std::string> args;
    const char* message;
};

class CommandLineError : public ::testing::TestWithParam<BadArguments> {};

TEST_P(CommandLineError, SaysWhatIsWrong) {
    const auto r = parse(GetParam().args);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// The cases go along the edges of the checks. A frame side must be above 0 and has an upper limit,
// and a stage lies in 1 to 50, so 0 and 51 both fail. An option at the end of the line lacks a
// value, while one ending in an equals sign has an empty path, and the two get different messages.
// A good --map does not excuse a bad --stage.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineError,
    ::testing::Values(BadArguments{{"--frame", "640"}, "--frame needs WIDTHxHEIGHT"},
                      BadArguments{{"--frame", "0x960"}, "--frame needs WIDTHxHEIGHT"},
                      BadArguments{{"--frame", "640x-1"}, "\"640x-1\""},
                      BadArguments{{"--frame", "99999x960"}, "--frame needs WIDTHxHEIGHT"},
                      BadArguments{{"--frames"}, "--frames needs a value"},
                      BadArguments{{"--frames", "0"}, "--frames needs a frame count of 1 or more, not \"0\""},
                      BadArguments{{"--frames", "ten"}, "not \"ten\""},
                      BadArguments{{"--stage", "51"}, "--stage needs a stage number from 1 to 50, not \"51\""},
                      BadArguments{{"--stage", "0"}, "--stage needs a stage number from 1 to 50"},
                      BadArguments{{"--headless=yes"}, "--headless takes no value"},
                      BadArguments{{"--no-ghost=1"}, "--no-ghost takes no value"},
                      BadArguments{{"--input="}, "--input needs a path"},
                      BadArguments{{"--fullscreen"}, "unknown option \"--fullscreen\""},
                      BadArguments{{"stray"}, "unknown option \"stray\""},
                      BadArguments{{"--map"}, "--map needs a value"},
                      BadArguments{{"--map="}, "--map needs a path"},
                      BadArguments{{"--map", "a.tmx", "--stage", "51"}, "--stage needs a stage number from 1 to 50"}));

// A --stage on the line wins over the number in the map's name in either order, so the name can be
// judged only once the whole line is read. Without --stage, "stage_07.tmx" gives 7, and a name
// with no number, or one outside 1 to 50, gives 1. With neither option the stage stays unset.
TEST(CommandLineParse, MapPlaysAsTheGivenStageElseTheNumberInItsName) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> stage;
    };
    const Case cases[] = {
        {{"--map", "course.tmx"}, 1},
        {{"--map", "work/stage_07.tmx"}, 7},
        {{"--map", "stage_07.tmx", "--stage", "20"}, 20},
        {{"--stage", "20", "--map", "stage_07.tmx"}, 20},
        {{"--map", "stage_77.tmx"}, 1},  // no such stage: plays as the first
        {{"--map", "stage_00.tmx"}, 1},
        {{"--stage", "5"}, 5},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = parse(c.args);
        // A case that fails to parse ends the test here, because its options would mean nothing.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.stage, c.stage) << (c.args.empty() ? "" : c.args.back());
    }
    // The path is kept as written, folder included, and stays empty without --map.
    EXPECT_EQ(parse({"--map=dir/c.tmx"}).options.mapFile, "dir/c.tmx");
    EXPECT_TRUE(parse({"--stage", "5"}).options.mapFile.empty());
}

// The help text is searched for each literal, placeholder included. The lists are written by hand,
// so a new option or event is covered only once it is added here.
TEST(CommandLineHelp, DocumentsEveryOption) {
    const std::string help = CommandLine::helpText("pelmora");
    for (const char* option : {"--frame WxH", "--resources DIR", "--writable DIR", "--headless", "--frames N",
                               "--stage N", "--map FILE.tmx", "F5", "--input FILE", "--screenshot FILE", "--report FILE",
                               "--no-ghost", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The events that a script given with --input can hold, one to a line.
    for (const char* event : {"tap X Y", "down X Y", "move X Y", "up X Y", "joy VX VY", "background", "foreground",
                              "video 1|0", "quit"}) {
        EXPECT_NE(help.find(event), std::string::npos) << event;
    }
}

}  // namespace
}  // namespace pelmora
