// The scripted-input parser: every event form, comments, ordering, and errors that name the line.
#include "game/app/input_script.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

using Type = ScriptEvent::Type;

TEST(InputScriptParse, ReadsEveryEventForm) {
    const auto r = InputScript::parse(
        "# a short run\n"
        "\n"
        "10 tap 160 240   # start button\n"
        "20 down 10.5 -3\n"
        "21 move 12 4\n"
        "22 up 12 4\n"
        "30 joy 0.5 -1\n"
        "90 joy 0 0\n"
        "100 background\n"
        "130 foreground\n"
        "140 video 1\n"
        "150 video 0\n"
        "160 press main_popup_btn_play.png\n"
        "\t200\tquit\r\n",
        "run.txt");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const auto& e = r.script.getEvents();
    struct Expected {
        int frame;
        Type type;
        float x, y;
        bool watched;
        int line;
        // Has a default so that the rows for events without a button can leave it out.
        const char* button = "";
    };
    const std::vector<Expected> expected = {
        {10, Type::Down, 160, 240, false, 3},       {11, Type::Up, 160, 240, false, 3},
        {20, Type::Down, 10.5f, -3, false, 4},      {21, Type::Move, 12, 4, false, 5},
        {22, Type::Up, 12, 4, false, 6},            {30, Type::Joy, 0.5f, -1, false, 7},
        {90, Type::Joy, 0, 0, false, 8},            {100, Type::Background, 0, 0, false, 9},
        {130, Type::Foreground, 0, 0, false, 10},   {140, Type::Video, 0, 0, true, 11},
        {150, Type::Video, 0, 0, false, 12},        {160, Type::Press, 0, 0, false, 13, "main_popup_btn_play.png"},
        {161, Type::Up, 0, 0, false, 13, "main_popup_btn_play.png"},
        {200, Type::Quit, 0, 0, false, 14},
    };
    // Fatal on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(e.size(), expected.size());
    for (size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].frame, expected[i].frame);
        EXPECT_EQ(e[i].type, expected[i].type);
        EXPECT_FLOAT_EQ(e[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(e[i].y, expected[i].y);
        EXPECT_EQ(e[i].watched, expected[i].watched);
        EXPECT_EQ(e[i].line, expected[i].line);
        EXPECT_EQ(e[i].button, expected[i].button);
    }
    EXPECT_EQ(r.script.getLastFrame(), 200);
}

TEST(InputScriptParse, OrdersByFrameKeepingFileOrderWithinAFrame) {
    const auto r = InputScript::parse("5 up 1 1\n3 tap 2 2\n5 down 9 9\n4 joy 1 0\n", "s");
    ASSERT_TRUE(r.ok());
    std::vector<std::pair<int, Type>> got;
    for (const auto& e : r.script.getEvents()) got.emplace_back(e.frame, e.type);
    const std::vector<std::pair<int, Type>> want = {
        {3, Type::Down}, {4, Type::Up}, {4, Type::Joy}, {5, Type::Up}, {5, Type::Down}};
    EXPECT_EQ(got, want);
}

struct BadLine {
    const char* text;
    const char* message;
};

class InputScriptError : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptError, NamesTheLineAndWhatIsWrong) {
    const BadLine& c = GetParam();
    const std::string text = std::string("# header\n1 tap 5 5\n") + c.text + "\n9 quit\n";
    const auto r = InputScript::parse(text, "bad.txt");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].rfind("bad.txt:3: ", 0), 0u) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
}

// Event words are matched with their case, and nan is refused although number parsers commonly
// accept it. 2147483647 is the largest 32-bit signed int: it passes as a frame, but the lift of a
// tap or press belongs one frame later, which would overflow. 99999999999 does not fit at all and
// fails as a frame number.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptError,
    ::testing::Values(BadLine{"tap 5 5", "frame must be a whole number of 0 or more, not \"tap\""},
                      BadLine{"-1 quit", "frame must be a whole number"},
                      BadLine{"1.5 quit", "frame must be a whole number"},
                      BadLine{"12", "event missing after frame 12"},
                      BadLine{"3 tapp 1 2", "unknown event \"tapp\""},
                      BadLine{"3 TAP 1 2", "unknown event \"TAP\""},
                      BadLine{"3 tap 1", "\"tap\" takes X Y, got 1 argument"},
                      BadLine{"3 move 1 2 3", "\"move\" takes X Y, got 3 arguments"},
                      BadLine{"3 down one 2", "\"down\" needs two numbers"},
                      BadLine{"3 up 1 nan", "\"up\" needs two numbers"},
                      BadLine{"3 joy 0.5", "\"joy\" takes VX VY"},
                      BadLine{"3 background now", "\"background\" takes no arguments"},
                      BadLine{"3 quit 1", "\"quit\" takes no arguments"},
                      BadLine{"3 press", "\"press\" takes the frame name of a button, got 0"},
                      BadLine{"3 press a.png b.png", "\"press\" takes the frame name of a button, got 2"},
                      BadLine{"2147483647 press a.png", "would lift after the last frame there can be"},
                      BadLine{"3 video", "\"video\" takes 1 (watched) or 0 (skipped), got 0"},
                      BadLine{"3 video yes", "\"video\" takes 1 (watched) or 0 (skipped), not \"yes\""},
                      BadLine{"99999999999 quit", "frame must be a whole number"},
                      BadLine{"2147483647 tap 1 1", "would lift after the last frame there can be"}));

TEST(InputScriptParse, ReportsEveryBadLine) {
    const auto r = InputScript::parse("x\n1 tap 1 1\n2 nope\n\n4 video 2\n", "f");
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0].rfind("f:1: ", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("f:3: ", 0), 0u);
    EXPECT_EQ(r.errors[2].rfind("f:5: ", 0), 0u);
}

TEST(InputScriptParse, AFloodOfBadLinesGivesAFewOfEachKindAndOneCount) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += i % 2 ? "1 jump\n" : "x quit\n";
    text += "5 tap 1\n";
    const auto r = InputScript::parse(text, "f");
    // The two flooding kinds have 100000 lines each and show five. The limit is per kind, so the
    // tap error still gets its place after the flood, and the last entry is the count: 200001 bad
    // lines less the 11 shown leave 199990.
    ASSERT_EQ(r.errors.size(), 5u + 5u + 1u + 1u);
    int unknown = 0, frames = 0;
    // The bound leaves out the closing count; adding to i rather than subtracting from the
    // unsigned size cannot wrap around on an empty list.
    for (std::size_t i = 0; i + 1 < r.errors.size(); ++i) {
        unknown += r.errors[i].find("unknown event \"jump\"") != std::string::npos;
        frames += r.errors[i].find("frame must be a whole number") != std::string::npos;
    }
    EXPECT_EQ(unknown, 5);
    EXPECT_EQ(frames, 5);
    EXPECT_NE(r.errors[10].find("f:200001: \"tap\" takes X Y"), std::string::npos) << r.errors[10];
    EXPECT_EQ(r.errors.back(), "f: 199990 more bad lines not shown (200001 in all)");
    EXPECT_FALSE(r.ok());
}

TEST(InputScriptParse, MissingFileIsAnError) {
    const auto r = InputScript::load("/nonexistent/dir/input.txt");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("/nonexistent/dir/input.txt"), std::string::npos);
}

// Each call hands over what has not been taken yet, up to and including the given frame. At frame
// 2 the tap gives only its down; its up belongs to frame 3 and waits for the jump to 10, which
// also brings the quit of frame 7.
TEST(InputScriptPlay, HandsOutEachFramesEventsOnce) {
    auto r = InputScript::parse("0 joy 1 0\n2 tap 3 4\n2 video 1\n7 quit\n", "s");
    ASSERT_TRUE(r.ok());
    InputScript& s = r.script;
    EXPECT_EQ(s.takeEventsUpTo(0).size(), 1u);
    EXPECT_TRUE(s.takeEventsUpTo(1).empty());
    const auto f2 = s.takeEventsUpTo(2);
    ASSERT_EQ(f2.size(), 2u);
    EXPECT_EQ(f2[0].type, Type::Down);
    EXPECT_EQ(f2[1].type, Type::Video);
    EXPECT_EQ(s.takeEventsUpTo(2).size(), 0u);
    const auto late = s.takeEventsUpTo(10);  // frames 3..10 skipped at once
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].type, Type::Up);
    EXPECT_EQ(late[1].type, Type::Quit);
    EXPECT_TRUE(s.isFinished());
}

}  // namespace
}  // namespace pelmora
