// The designer's loop: a map file standing in for a stage is played as that stage, and the reload
// key builds the play again from the file as saved, keeping the running play when the saved map
// cannot be built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/input/event_keyboard.h"
#include "game/app/map_reload_key.h"
#include "game/screens/scene_flow.h"
#include "game/stage/stage_map_file.h"
#include "tests/game/play/game_scene_fixture.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using scene_test::processFolder;

class MapReload : public scene_test::PlayFixture {
protected:
    void TearDown() override {
        MapReloadKey::uninstall();
        StageMapFile::clearStandIns();
        fs::remove(mapPath);
        PlayFixture::TearDown();
    }

    // The small fixture course, with its start rectangle's left edge at `startX` map pixels.
    void saveMap(int startX) {
        std::ifstream in(std::string(PELMORA_TEST_FIXTURES) + "/stages/minimal.tmx");
        std::stringstream text;
        text << in.rdbuf();
        std::string map = text.str();
        const std::string start = "name=\"start_point\" x=\"128\"";
        const size_t at = map.find(start);
        ASSERT_NE(at, std::string::npos);
        map.replace(at, start.size(), "name=\"start_point\" x=\"" + std::to_string(startX) + "\"");
        std::ofstream(mapPath, std::ios::trunc) << map;
    }
    void pressReload() {
        loop->injectKey(loop->getFrame() + 1, MapReloadKey::kKey, true);
        loop->injectKey(loop->getFrame() + 2, MapReloadKey::kKey, false);
    }
    bool playShown(GameScene* other, int maxFrames = 200) {
        return runUntil([&] { return scene() != nullptr && scene() != other && world() != nullptr; }, maxFrames);
    }

    // The game running, the fixture course standing in for the stage, the key listening and the
    // stage's play on the screen.
    void startDesignerPlay() {
        launch();
        saveMap(128);
        StageMapFile::standIn(kStage, mapPath.string());
        MapReloadKey::install(kStage);
        ASSERT_TRUE(SceneFlow::startPlay(kStage));
        ASSERT_TRUE(playShown(nullptr));
    }

    const fs::path mapPath = processFolder() / "designer_course.tmx";
    static constexpr int kStage = 9;
};

TEST_F(MapReload, TheKeyRebuildsThePlayFromTheSavedFile) {
    ASSERT_NO_FATAL_FAILURE(startDesignerPlay());
    GameScene* first = scene();
    EXPECT_EQ(layer()->getStage(), kStage);
    // The fixture's start: 64 pixels square at (128, 448) on a 640-pixel map, two pixels a point.
    EXPECT_EQ(stick()->getPosition(), engine::Vec2(80, 80));

    saveMap(320);
    pressReload();
    ASSERT_TRUE(playShown(first)) << "no new play after the reload key";
    EXPECT_EQ(layer()->getStage(), kStage);
    EXPECT_EQ(stick()->getPosition(), engine::Vec2(176, 80));
}

TEST_F(MapReload, ABrokenSaveKeepsTheRunningPlay) {
    ASSERT_NO_FATAL_FAILURE(startDesignerPlay());
    GameScene* first = scene();

    std::ofstream(mapPath, std::ios::trunc) << "<map version=\"1.8\"><objectgroup name=\"main_shape\">";
    log.clear();
    pressReload();
    frames(120);
    EXPECT_EQ(scene(), first);
    bool said = false;
    for (const std::string& line : log) said = said || line.find("cannot be built") != std::string::npos;
    EXPECT_TRUE(said) << "the log does not say the saved map cannot be built";
}

TEST_F(MapReload, NoReloadWithoutTheKeyInstalled) {
    ASSERT_NO_FATAL_FAILURE(startDesignerPlay());
    MapReloadKey::uninstall();
    EXPECT_FALSE(MapReloadKey::isInstalled());
    GameScene* first = scene();
    saveMap(320);
    pressReload();
    frames(120);
    EXPECT_EQ(scene(), first);
    EXPECT_EQ(stick()->getPosition(), engine::Vec2(80, 80));
}

}  // namespace
}  // namespace pelmora
