// Shared set-up for the stage builder's tests: the engine headless at content scale 2, the
// generated art of the resource root loaded the way the game loads it at launch, and helpers that
// build a world from a fixture map and look into what the builder made.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/physics_shape_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "engine/prefs/preference_store.h"
#include "game/app/game_application.h"
#include "game/app/sound_manager.h"
#include "game/play/game_world.h"
#include "game/stage/world_constructor.h"

namespace pelmora::testing {

inline std::string fixtureMap(const std::string& name) {
    return std::string(PELMORA_TEST_FIXTURES) + "/stages/" + name;
}
inline std::string ownFixtureMap(const std::string& name) {
    return std::string(PELMORA_TEST_FIXTURES) + "/stagebuild/" + name;
}

// The sheets the course draws from, as the game loads them at launch.
inline const std::vector<std::string>& courseSheets() {
    static const std::vector<std::string> sheets = {"main_gameimage_1.plist", "main_gameimage_2.plist",
                                                    "main_gameimage_effect.plist", "main_gameimage_bg_1.plist"};
    return sheets;
}

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setContentScaleFactor(2.0f);
        director->setFrameSize(engine::Size(640, 960));
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);

        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(PELMORA_RESOURCE_DIR);
        files->setSearchPaths(GameApplication::getSearchPaths());
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const std::string& sheet : courseSheets()) {
            ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet << " under " << PELMORA_RESOURCE_DIR;
        }

        prefsPath_ = std::filesystem::temp_directory_path() /
                     ("pelmora_stage_test_" + std::to_string(::getpid()) + ".txt");
        engine::PreferenceStore::setSharedFilePath(prefsPath_.string());
        engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());
        SoundManager::destroyInstance();
    }

    void TearDown() override {
        world = nullptr;
        engine::Director::getInstance()->reset();
        SoundManager::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        engine::PreferenceStore::destroyInstance();
        std::filesystem::remove(prefsPath_);
    }

    // Builds a stage from a map file into a fresh world, kept in `world`.
    GameWorld* build(const std::string& path, int stage = 1) {
        world = WorldConstructor::createWorldFromFile(path, stage);
        return world.get();
    }

    // Throws away everything autoreleased so far, as the end of a frame does.
    static void drainPool() { engine::AutoreleasePool::base().clear(); }

    engine::RefPtr<GameWorld> world;

private:
    std::filesystem::path prefsPath_;
};

// Children of `parent` added under `tag`.
inline std::vector<engine::Node*> childrenWithTag(const engine::Node* parent, int tag) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : parent->getChildren()) {
        if (child->getTag() == tag) found.push_back(child);
    }
    return found;
}

// The bodies of a physics world whose user data is empty (the border bodies).
inline std::vector<b2Body*> bodiesWithoutNode(b2World* physics) {
    std::vector<b2Body*> bodies;
    for (b2Body* body = physics->GetBodyList(); body; body = body->GetNext()) {
        if (body->GetUserData().pointer == 0) bodies.push_back(body);
    }
    return bodies;
}

inline int fixtureCount(const b2Body* body) {
    int count = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++count;
    return count;
}

}  // namespace pelmora::testing
