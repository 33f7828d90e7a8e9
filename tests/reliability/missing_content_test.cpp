// The game against a resource root with pieces missing: the real pelmora binary runs a scripted
// play headless (the hint tapped away, the item pop-up's play pressed, the joystick swung about)
// over a copy of the build's resources with some files taken out. It must end normally, and its
// log must name what is missing. Sounds are tried on the SDL mixer over SDL's silent driver, since
// headless runs play through the null audio engine, which never opens a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/sdl_audio_engine.h"
#include "engine/base/log.h"
#include "tests/support/run_program.h"


namespace pelmora {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What is taken out of the resource root: whole files, or single frames out of a sheet.
struct MissingCase {
    const char* name;
    std::vector<std::string> files;            // relative to the resource root
    std::vector<std::string> framesOfSheet;    // "images/sheet.plist:frame.png"
    const char* named;                         // the text the log must show
    // Lines the same text may appear on (a file missing is told where it is looked up, and by
    // whoever then goes without it); more is a fault repeated frame after frame.
    int maxLinesNamingIt;
    bool reachesResult = false;  // the scripted play must still end on the result screen
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

class MissingContentTest : public ::testing::TestWithParam<MissingCase> {
protected:
    void SetUp() override {
        binary_ = std::string(PELMORA_BINARY_DIR) + "/pelmora";
        if (!fs::exists(binary_)) GTEST_SKIP() << "the pelmora binary is not built";
        dir_ = fs::temp_directory_path() / ("pelmora_missing_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(PELMORA_RESOURCE_DIR, dir_ / "res", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Removes one frame's entry from a sheet's "frames" dictionary (a frame's dict holds no dict).
    void removeFrame(const std::string& sheet, const std::string& frame) {
        const fs::path path = dir_ / "res" / sheet;
        std::string text = readFile(path);
        const std::string key = "<key>" + frame + "</key>";
        const size_t start = text.find(key);
        ASSERT_NE(start, std::string::npos) << frame << " is not in " << sheet;
        const size_t end = text.find("</dict>", start);
        ASSERT_NE(end, std::string::npos);
        text.erase(start, end + 7 - start);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // Runs the scripted play; the exit status (128 + signal when killed by one) and the log.
    int runPlay(std::string& log) {
        const fs::path script = dir_ / "run.txt";
        std::ofstream(script) << "70 tap 160 240\n110 tap 160 93\n130 joy 0 1\n200 joy 1 0\n260 joy -1 -1\n"
                                 "320 joy 0 0\n700 quit\n";
        // Some cases leave no play to start; a tap at the play button's place on a 2:3 frame
        // passes over the title harmlessly there, where a press would stop the run.
        std::vector<std::string> args = {"--headless", "--frame", "640x960", "--stage",  "1",
                                         "--resources", (dir_ / "res").string(), "--writable", (dir_ / "w").string(),
                                         "--input", script.string()};
        test_support::ProgramRun ran = test_support::runProgram(binary_, std::move(args), (dir_ / "stderr.txt").string());
        log = std::move(ran.errors);
        return ran.exitCode;
    }

    std::string binary_;
    fs::path dir_;
};

TEST_P(MissingContentTest, ThePlayGoesOnAndTheLogNamesWhatIsMissing) {
    const MissingCase& c = GetParam();
    for (const std::string& file : c.files) ASSERT_TRUE(fs::remove(dir_ / "res" / file)) << file;
    for (const std::string& entry : c.framesOfSheet) {
        const size_t colon = entry.find(':');
        removeFrame(entry.substr(0, colon), entry.substr(colon + 1));
    }
    std::string log;
    ASSERT_EQ(runPlay(log), 0) << log;
    int naming = 0;
    std::map<std::string, int> repeats;
    for (const std::string& line : linesOf(log)) {
        naming += line.find(c.named) != std::string::npos;
        ++repeats[line];
    }
    EXPECT_GE(naming, 1) << "nothing in the log names " << c.named << ":\n" << log;
    EXPECT_LE(naming, c.maxLinesNamingIt) << log;
    for (const auto& [line, count] : repeats) EXPECT_LE(count, 3) << "logged " << count << " times: " << line;
    if (c.reachesResult) {
        EXPECT_NE(log.find("host: scene 6"), std::string::npos) << "the play never reached the result screen:\n" << log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, MissingContentTest,
    ::testing::Values(
        MissingCase{"intact", {}, {}, "[info]", 1000},
        MissingCase{"truetype_face", {"fonts/Tamelo_Basic.ttf"}, {}, "Tamelo_Basic.ttf", 3},
        MissingCase{"time_font", {"fonts/main_font_time-export.fnt"}, {}, "main_font_time-export.fnt", 3},
        MissingCase{"joystick_picture", {"sneaky/sneaky_joystick_back.png"}, {}, "sneaky_joystick_back.png", 3},
        MissingCase{"course_sheet", {"images/main_gameimage_1.plist"}, {}, "main_gameimage_1.plist", 3},
        MissingCase{"body_definitions", {"data/enemy.plist"}, {}, "enemy.plist", 3},
        MissingCase{"background_frame", {}, {"images/main_gameimage_bg_1.plist:main_back_1b.png"}, "main_back_1b.png", 3},
        MissingCase{"time_frame", {}, {"images/main_gameimage_1.plist:main_frame_time.png"}, "main_frame_time.png", 3},
        MissingCase{"overlay_panel", {}, {"images/main_gameimage_2.plist:main_frame_score.png"}, "main_frame_score.png", 3, true}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// Effects and music whose files are gone: one line each however often they are asked for.
TEST(MissingSoundTest, EachMissingSoundIsNamedOnceAndNothingPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path root = fs::temp_directory_path() / ("pelmora_missing_sound_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "sounds");
    std::vector<std::string> log;
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { log.push_back(line); });
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    files->setResourceRoot(root.string());
    files->setSearchPaths({"sounds"});
    std::string error;
    std::unique_ptr<engine::SdlAudioEngine> audio = engine::SdlAudioEngine::open(error);
    if (!audio) {
        engine::setLogSink(nullptr);
        GTEST_SKIP() << "no SDL audio driver: " << error;
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(audio->playEffect("SE_Button.mp3"), 0u);
        audio->playBackgroundMusic("BGM_Title.mp3", true);
    }
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio.reset();
    engine::setLogSink(nullptr);
    files->reset();
    fs::remove_all(root);
    int effect = 0;
    int music = 0;
    for (const std::string& line : log) {
        effect += line.find("SE_Button.mp3") != std::string::npos;
        music += line.find("BGM_Title.mp3") != std::string::npos;
    }
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(music, 1);
}

}  // namespace
}  // namespace pelmora
