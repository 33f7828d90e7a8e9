// Every input that once made a fuzz program fail, kept in fuzz/regressions/<program>/, run again
// through the same body; the body aborts on a broken promise, so passing means it stays mended.
// Each program also replays a few inputs of its kind made here, so that no program runs empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace pelmora::fuzz {
namespace {

using Body = int (*)(const uint8_t*, size_t);

// One fuzz program. The name serves both as the folder under the regressions directory and as the
// test's name, so it may hold only letters, digits and underscores, and must match the folder
// exactly.
struct Program {
    const char* name;
    Body body;
    std::vector<std::string> madeHere;  // small inputs that reach the body's deeper checks
};

// The list is built on the first call and then shared. Inputs holding a zero byte need an explicit
// length, as in std::string("\0", 1), because a plain literal would stop at the zero and come out
// empty. The runs of 100000 opening brackets give the parsers extremely deep nesting, and
// 2147483647 is the largest 32-bit signed integer.
const std::vector<Program>& programs() {
    static const std::vector<Program> all = {
        {"stage_map", fuzzOneStageMap,
         {"", "<map", "<?xml version=\"1.0\"?><map width=\"10\" height=\"10\" tilewidth=\"32\" tileheight=\"32\"/>",
          "<map width=\"4\" height=\"4\" tilewidth=\"64\" tileheight=\"64\"><objectgroup name=\"start_point\">"
          "<object name=\"start_point\" x=\"10\" y=\"10\" width=\"20\" height=\"20\"/></objectgroup></map>"}},
        {"property_list", fuzzOnePropertyList,
         {"", "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
              "<string>{{0,0},{8,8}}</string></dict></dict></dict></plist>",
          "<plist><dict><key>maxParticles</key><integer>2147483647</integer></dict></plist>",
          "<plist><dict><key>bodies</key><dict/><key>metadata</key><dict><key>format</key><integer>1</integer>"
          "<key>ptm_ratio</key><real>0</real></dict></dict></plist>"}},
        {"bitmap_font", fuzzOneBitmapFont,
         {"", "info face=\"a\" size=8\ncommon lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"a.png\"\n"
              "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\nkerning first=65 second=65 amount=-1\n"}},
        {"save_file", fuzzOneSaveFile,
         {"", std::string("\0", 1), "\x01{\"coin\":\"12\",\"item\":{\"0\":\"1\"}}", "\x01[1,2]", std::string(33, '\x02')}},
        {"json", fuzzOneJson, {"", "{}", "[[],{}]", "{\"a\":1.5e300,\"b\":[-0,2147483648],\"c\":\"\\u0000\"}"}},
        {"input_script", fuzzOneInputScript,
         {"", "0 tap 1 2\n", "2147483647 tap 1 2\n", "3 joy nan 1\n-1 quit\n5 video 2\n"}},
        {"host_settings", fuzzOneHostSettings,
         {"", "[]", "{\"videoAdFrequency\": 5, \"networks\": [{\"name\": \"A\", \"weight\": -1, \"ready\": true}]}",
          "{\"storeLink\": \"\\u0000x\", \"networks\": [{\"weight\": 2}, 7]}", std::string(100000, '[')}},
        {"leaderboard", fuzzOneLeaderboard,
         {"", "{}", "{\"1\": 9, \"01\": 3, \" 2\": 4, \"99999999999\": 1, \"-3\": 2147483647, \"4\": 1.5}",
          "{\"1\":" + std::string(100000, '[') + "}"}},
    };
    return all;
}

// Gives the kept inputs of one program. A program without a folder gets an empty list and still
// runs its own small inputs.
std::vector<std::filesystem::path> regressionFiles(const std::string& name) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path dir = std::filesystem::path(PELMORA_FUZZ_REGRESSIONS) / name;
    // Iterating over a folder that does not exist would throw, so it is checked first.
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            // Names that begin with a dot are left out, so a placeholder such as .gitkeep is not
            // replayed as an input.
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, and sorting makes the runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplayTest : public ::testing::TestWithParam<Program> {};

// A result other than 0 is an ordinary test failure and the trace names the input. An abort inside
// the body ends the whole test process instead.
TEST_P(FuzzReplayTest, EveryKeptInputRunsThroughTheBody) {
    const Program& program = GetParam();
    for (const std::filesystem::path& file : regressionFiles(program.name)) {
        SCOPED_TRACE(file.string());
        // Binary mode keeps the bytes exactly as stored, with no newline translation on platforms
        // that do it.
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as a function
        // declaration. An empty file gives size 0 with a data pointer that may be null, so a body
        // must not read through the pointer before checking the size.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(program.body(bytes.data(), bytes.size()), 0);
    }
    for (const std::string& input : program.madeHere) {
        SCOPED_TRACE(input);
        // The size comes from the string, so embedded zero bytes are passed on too.
        EXPECT_EQ(program.body(reinterpret_cast<const uint8_t*>(input.data()), input.size()), 0);
    }
}

// Tests are named after their program, so one program can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Programs, FuzzReplayTest, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora::fuzz
