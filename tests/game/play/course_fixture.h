// A headless play for tests: a 320 x 480 window, silent audio, pictures of known sizes under the
// names the course loads, and a running scene whose world is stepped each frame as the game layer
// does. Small courses are built in code through the interfaces the stage builder uses.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/scale9_sprite.h"
#include "engine/nodes/sprite_frame.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/image.h"
#include "engine/render/texture2d.h"
#include "game/app/sound_manager.h"
#include "game/obstacles/obstacle_body.h"
#include "game/play/game_world.h"
#include "game/play/item_use_delegate.h"
#include "game/play/physics_conventions.h"
#include "game/play/player_sprite.h"
#include "game/play/world_bound_component.h"
#include "game/stage/world_constructor.h"

namespace pelmora::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Sizes of the test pictures, in points.
inline constexpr float kStickLength = 100.0f;
inline constexpr float kStickThickness = 10.0f;
inline constexpr float kShortStickLength = 60.0f;
inline constexpr float kEnemyFrame = 32.0f;
inline constexpr float kGateBaseFrame = 20.0f;
inline constexpr float kGateStickWidth = 10.0f;
inline constexpr float kGateStickFrameHeight = 40.0f;
inline constexpr float kStampHalfWidth = 40.0f;
inline constexpr float kStampHalfHeight = 64.0f;
inline constexpr float kGimmickFrame = 40.0f;

// Registers a frame of the given size on a shared blank texture; every frame gets a rectangle of
// its own, so that a sprite can tell which one it shows.
inline void addTestFrame(engine::Texture2D* texture, const std::string& name, float width, float height) {
    static int nextOrigin = 0;
    const float origin = static_cast<float>(nextOrigin++ % 64);
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(origin, origin, width, height));
    ASSERT_NE(frame, nullptr) << name;
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
}

inline void addCourseFrames() {
    engine::Image image(128, 128);
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithImage(image, "test_course");
    ASSERT_NE(texture.get(), nullptr);
    addTestFrame(texture, "main_player_barrier.png", kStickLength, kStickThickness);
    addTestFrame(texture, "main_player_border.png", kStickLength + 4, kStickThickness + 4);
    addTestFrame(texture, "main_player_barrier_short.png", kShortStickLength, kStickThickness);
    addTestFrame(texture, "main_player_border_short.png", kShortStickLength + 4, kStickThickness + 4);
    char name[64];
    for (int type = 1; type <= 11; ++type) {
        std::snprintf(name, sizeof name, "main_enemy_%d.png", type);
        addTestFrame(texture, name, kEnemyFrame, kEnemyFrame);
    }
    addTestFrame(texture, "main_enemy_3_1.png", kEnemyFrame, kEnemyFrame);
    addTestFrame(texture, "main_enemy_8_1.png", kEnemyFrame, kEnemyFrame);
    addTestFrame(texture, "main_enemy_4_1.png", kGateBaseFrame, kGateBaseFrame);
    addTestFrame(texture, "main_enemy_4_2.png", kGateStickWidth, kGateStickFrameHeight);
    addTestFrame(texture, "main_enemy_9_1.png", kStampHalfWidth, kStampHalfHeight);
    addTestFrame(texture, "main_gimmick_1.png", kGimmickFrame, kGimmickFrame);
    for (int i = 1; i <= 8; ++i) {
        std::snprintf(name, sizeof name, "main_effect_%d.png", i);
        addTestFrame(texture, name, 32, 32);
    }
    for (int i = 1; i <= 6; ++i) {
        std::snprintf(name, sizeof name, "main_effect_spark_%d.png", i);
        addTestFrame(texture, name, 16, 16);
    }
}

// The play scene as far as the stick sees it: it records which item indicators were switched.
class RecordingScene : public engine::Scene, public ItemUseDelegate {
public:
    static RecordingScene* create() {
        auto* scene = new RecordingScene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    void updateCanUseItem(ItemType item, bool canUse) override { calls.emplace_back(item, canUse); }

    std::vector<std::pair<ItemType, bool>> calls;
};

// Test base: sets the engine up headless and tears it down again.
class CourseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(engine::Size(320, 480));
        director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);

        prefsPath_ = std::filesystem::temp_directory_path() /
                     ("pelmora_course_" + std::to_string(::getpid()) + ".txt");
        std::filesystem::remove(prefsPath_);
        engine::PreferenceStore::setSharedFilePath(prefsPath_.string());
        auto null = std::make_unique<engine::NullAudioEngine>();
        audio = null.get();
        engine::AudioEngine::setInstance(std::move(null));
        SoundManager::destroyInstance();

        addCourseFrames();

        scene = RecordingScene::create();
        director->runWithScene(scene);
        director->mainLoop(0.0f);
    }

    void TearDown() override {
        world = nullptr;
        scene = nullptr;
        engine::Director::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        SoundManager::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        engine::PreferenceStore::destroyInstance();
        std::filesystem::remove(prefsPath_);
    }

    // A world of the given size in the running scene, stepped once per frame (as the game layer
    // does) while its status is Playing, GoalRun or Cleared.
    GameWorld* makeWorld(float width = 1000.0f, float height = 2000.0f) {
        world = GameWorld::create(engine::Size(width, height));
        EXPECT_NE(world.get(), nullptr);
        if (!world) return nullptr;
        scene->addChild(world, 3, 3);
        GameWorld* raw = world.get();
        raw->schedule(
            [raw](float dt) {
                const WorldStatus status = raw->getStatus();
                if (status == WorldStatus::Playing || status == WorldStatus::GoalRun || status == WorldStatus::Cleared) {
                    raw->update(dt);
                }
            },
            "test_world_step");
        return raw;
    }

    // Runs whole engine frames (actions, then the world's step) of 1/60 s.
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(dt);
    }

    // Runs frames until `done()` holds, at most `limit` of them; the frames it took, or -1.
    template <typename Done>
    int framesUntil(Done done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) return i;
        }
        return -1;
    }

    // Puts the stick at `p`, unrotated, spinning at `speed` degrees per second, and scrolls there.
    void placeStick(const engine::Vec2& p, float rotation = 0.0f) {
        PlayerSprite* stick = world->getPlayer();
        stick->setRotation(rotation);
        stick->setPosition(p);
        world->getBoundComponent()->updateWorldPosToPosition(p);
    }

    // One border edge from `a` to `b`, on a body of its own, as the stage builder makes it.
    b2Body* addBorder(const engine::Vec2& a, const engine::Vec2& b) {
        return WorldConstructor::createBorderBody(world->getB2World(), {a, b});
    }

    // A goal line from `a` to `b` worth `score`, with the two time bonuses the stage builder writes.
    void setGoal(const engine::Vec2& a, const engine::Vec2& b, int score, float bonus15 = 35.0f,
                 float bonus20 = 25.0f) {
        auto goal = std::make_unique<GoalPoint>();
        goal->setPointA(a);
        goal->setPointB(b);
        goal->setScore(score);
        goal->setBonus({{bonus15, 1.5f}, {bonus20, 2.0f}});
        world->setGoal(std::move(goal));
    }

    void addCheckPoint(const engine::Vec2& a, const engine::Vec2& b, float percent) {
        auto record = std::make_unique<CheckPoint>();
        record->setIdx(static_cast<int>(world->getCheckPoint().size()) + 1);
        record->setScorePercent(percent);
        record->setPointA(a);
        record->setPointB(b);
        world->getCheckPoint().push_back(std::move(record));
        world->getCheckPointComp()->setMaxPoint(static_cast<int>(world->getCheckPoint().size()));
    }

    // True when the sprite shows the named frame.
    static bool shows(const engine::Sprite* sprite, const std::string& frameName) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        return frame && sprite->isFrameDisplayed(frame);
    }

    int playedCount(const std::string& file) const {
        int count = 0;
        for (const engine::AudioCall& call : audio->getCalls()) {
            if (call.operation == "playEffect" && call.file == file) ++count;
        }
        return count;
    }

    engine::RefPtr<RecordingScene> scene;
    engine::RefPtr<GameWorld> world;
    engine::NullAudioEngine* audio = nullptr;

private:
    std::filesystem::path prefsPath_;
};

}  // namespace pelmora::testing
