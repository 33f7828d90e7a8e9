// Where each stage starts on the screen: when the play begins, the stick's whole spin sits clear
// of the on-screen pad on the 2:3, 9:16 and 9:19.5 frames, so the thumb never covers it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "game/play/game_scene.h"
#include "game/play/game_world.h"
#include "game/play/joy_stick_layer.h"
#include "game/play/player_sprite.h"
#include "game/stage/stage_map_file.h"
#include "tools/track_search/forked_copy.h"
#include "tools/track_search/play_driver.h"

namespace {

struct Frame {
    const char* name;
    float width, height;
};

constexpr Frame kFrames[] = {{"2:3", 640, 960}, {"9:16", 720, 1280}, {"9:19.5", 720, 1560}};

// On the screen, in points: the stick's hub and the reach of its spin, the pad's centre and radius.
struct StartPicture {
    std::string error;
    float stickX = 0, stickY = 0, reach = 0;
    float padX = 0, padY = 0, padRadius = 0;
    float gap() const { return std::hypot(stickX - padX, stickY - padY) - reach - padRadius; }
};

engine::Vec2 onScreen(const engine::Node* node, const engine::Vec2& local) { return node->convertToWorldSpace(local); }

// Starts the play of `stage` (built from `mapFile` when one is given) on the frame in a process of
// its own, which reads the picture the moment the world starts.
std::optional<track_search::ForkedCopy> startPicture(int stage, const Frame& frame, const std::string& mapFile = {}) {
    return track_search::startCopy([&] {
        if (!mapFile.empty()) pelmora::StageMapFile::standIn(stage, mapFile);
        char folder[] = "/tmp/pelmora_start_clear_XXXXXX";
        std::ostringstream out;
        if (!::mkdtemp(folder)) return std::string("error no scratch folder");
        track_search::PlayDriver driver;
        std::string error;
        std::vector<track_search::TrackLine> lines;
        if (!driver.open(PELMORA_RESOURCE_DIR, folder, stage, error, engine::Size(frame.width, frame.height)) ||
            !driver.playPrefix(lines, error)) {
            std::filesystem::remove_all(folder);
            return "error " + error;
        }
        pelmora::GameWorld* world = driver.getWorld();
        const pelmora::PlayerSprite* stick = world->getPlayer();
        const engine::Vec2 hub = onScreen(world, stick->getPosition());
        const engine::Vec2 endA = onScreen(world, world->getStickEndA());
        const engine::Vec2 endB = onScreen(world, world->getStickEndB());
        const engine::Node* pad = driver.getGameScene()->getJoyStickLayer()->getBackgroundSprite();
        const engine::Size size = pad->getContentSize();
        const engine::Vec2 low = onScreen(pad, engine::Vec2(0, 0));
        const engine::Vec2 high = onScreen(pad, engine::Vec2(size.width, size.height));
        const float reach = std::max(std::hypot(endA.x - hub.x, endA.y - hub.y), std::hypot(endB.x - hub.x, endB.y - hub.y));
        out << "ok " << hub.x << ' ' << hub.y << ' ' << reach << ' ' << (low.x + high.x) / 2 << ' '
            << (low.y + high.y) / 2 << ' ' << std::fabs(high.x - low.x) / 2;
        std::filesystem::remove_all(folder);
        return out.str();
    });
}

StartPicture finishPicture(const std::optional<track_search::ForkedCopy>& copy) {
    StartPicture picture;
    if (!copy) {
        picture.error = "no process to play in";
        return picture;
    }
    std::istringstream in(track_search::finishCopy(*copy));
    std::string word;
    in >> word;
    if (word != "ok") {
        std::getline(in, picture.error);
        if (picture.error.empty()) picture.error = "the play ended without a picture";
        return picture;
    }
    in >> picture.stickX >> picture.stickY >> picture.reach >> picture.padX >> picture.padY >> picture.padRadius;
    return picture;
}

class StartClear : public ::testing::TestWithParam<Frame> {};

TEST_P(StartClear, TheSpinStartsClearOfThePad) {
    const Frame& frame = GetParam();
    // A few stages at a time, each in its own process.
    constexpr int kAtOnce = 4;
    std::map<int, std::optional<track_search::ForkedCopy>> running;
    std::map<int, StartPicture> pictures;
    for (int stage = 1; stage <= 50; ++stage) {
        running[stage] = startPicture(stage, frame);
        if (running.size() >= kAtOnce || stage == 50) {
            for (const auto& [started, copy] : running) pictures[started] = finishPicture(copy);
            running.clear();
        }
    }
    for (const auto& [stage, p] : pictures) {
        ASSERT_TRUE(p.error.empty()) << "stage " << stage << " on " << frame.name << ": " << p.error;
        ASSERT_GT(p.reach, 20.0f) << "stage " << stage << ": no stick to measure";
        ASSERT_GT(p.padRadius, 20.0f) << "stage " << stage << ": no pad to measure";
        EXPECT_GT(p.gap(), 0.0f) << "stage " << stage << " on " << frame.name << ": the stick at (" << p.stickX << ", "
                                 << p.stickY << ") spins " << p.reach << " points round, the pad at (" << p.padX << ", "
                                 << p.padY << ") is " << p.padRadius << " round";
    }
}

TEST(StartClearRule, AStartLowOnTheMapIsCaught) {
    // The small fixture course starts 80 points above the map's bottom edge: the view cannot lift
    // it above the pad.
    const StartPicture p =
        finishPicture(startPicture(3, kFrames[0], std::string(PELMORA_TEST_FIXTURES) + "/stages/minimal.tmx"));
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_LT(p.gap(), 0.0f) << "the stick at (" << p.stickX << ", " << p.stickY << ") and the pad at (" << p.padX
                             << ", " << p.padY << ")";
}

INSTANTIATE_TEST_SUITE_P(Frames, StartClear, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<Frame>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = (c == ':' || c == '.') ? '_' : c;
                             return "frame_" + name;
                         });

}  // namespace
