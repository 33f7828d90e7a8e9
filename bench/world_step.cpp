// One step of a busy course: a world of 2,000 x 6,000 points with a 150-edge outline (450 border
// pictures), 300 obstacles of every kind (a third of them on screen), 10 generators releasing
// travelling enemies, and the stick spinning in the middle of it all. Target: under 150 us a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/physics_shape_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite_frame.h"
#include "engine/render/image.h"
#include "engine/render/texture2d.h"
#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/enemy_sprite11.h"
#include "game/obstacles/gate_sprite.h"
#include "game/obstacles/gimmick_sprite.h"
#include "game/obstacles/obstacle_body.h"
#include "game/obstacles/stamp_sprite.h"
#include "game/play/game_world.h"
#include "game/play/hp_component.h"
#include "game/play/physics_conventions.h"
#include "game/play/player_sprite.h"
#include "game/play/world_bound_component.h"
#include "game/stage/world_constructor.h"

namespace {

using engine::Size;
using engine::Vec2;
using namespace pelmora;

// The fixed time step, in seconds, for the warm-up and the measured frames alike.
constexpr float kFrame = 1.0f / 60.0f;
// The middle of the 2,000 x 6,000 world. The on-screen and off-screen tests in placeFor are
// measured from this point, so the stick has to stand here.
const Vec2 kStick{1000, 3000};

// Deterministic positions: a small linear congruential generator.
struct Lcg {
    // The fixed seed gives each course the same layout, so that runs can be compared.
    unsigned state = 12345u;
    float next(float lo, float hi) {
        // Unsigned arithmetic wraps at 32 bits by definition. The shift keeps the upper 24 bits,
        // which a float holds exactly, and the division brings them to between 0 and 1. From the
        // seed, the first state is 87628868, the fraction about 0.0204, and next(-150, 150) gives
        // about -143.9.
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

void addFrames() {
    engine::Image image(128, 128);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image, "bench_course");
    auto add = [texture](const char* name, float w, float h) {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, w, h)), name);
    };
    add("main_player_barrier.png", 100, 10);
    add("main_player_border.png", 104, 14);
    char name[64];
    for (int type = 1; type <= 11; ++type) {
        std::snprintf(name, sizeof name, "main_enemy_%d.png", type);
        add(name, 32, 32);
    }
    add("main_enemy_3_1.png", 32, 32);
    add("main_enemy_8_1.png", 32, 32);
    add("main_enemy_4_1.png", 20, 20);
    add("main_enemy_4_2.png", 10, 40);
    add("main_enemy_9_1.png", 40, 64);
    add("main_gimmick_1.png", 40, 40);
    for (const std::string& border : WorldConstructor::borderFrameNames(1)) add(border.c_str(), 18, 18);
    for (int i = 1; i <= 8; ++i) {
        std::snprintf(name, sizeof name, "main_effect_%d.png", i);
        add(name, 32, 32);
    }
    for (int i = 1; i <= 6; ++i) {
        std::snprintf(name, sizeof name, "main_effect_spark_%d.png", i);
        add(name, 16, 16);
    }
}

// A corridor through the course: a zigzag left wall up, a zigzag right wall down, 150 edges in all.
void addOutline(GameWorld* world) {
    std::vector<Vec2> outline;
    // Even points lean outwards and odd ones inwards: the left wall alternates between x = 730 and
    // 790, the right between 1270 and 1210. The corridor is therefore 420 to 540 points wide at
    // the corners. The 150 points run up one side and down the other, and repeating the first
    // point closes the loop with the 150th edge.
    for (int i = 0; i < 75; ++i) outline.push_back({760.0f + (i % 2 ? 30.0f : -30.0f), 100.0f + 5800.0f * i / 74.0f});
    for (int i = 74; i >= 0; --i) outline.push_back({1240.0f + (i % 2 ? -30.0f : 30.0f), 100.0f + 5800.0f * i / 74.0f});
    outline.push_back(outline.front());

    WorldConstructor builder;
    builder.setWorld(world);
    builder.setStage(1);
    builder.constructBorderWithPointList(outline);
}

// Somewhere in the corridor: on screen (a ring around the stick inside the window) or off it.
Vec2 placeFor(Lcg& random, bool onScreen, float clearance) {
    // Draws points until one fits. On screen, the clearance must stay well below about 274, the
    // distance to the corner of the sampled area, or the loop would not end. Off screen the
    // clearance is ignored.
    for (;;) {
        // Braces fix the order of evaluation, x before y, so the random sequence gives the same
        // points with any compiler; parentheses would not promise that.
        Vec2 p = onScreen ? Vec2{kStick.x + random.next(-150, 150), kStick.y + random.next(-230, 230)}
                          : Vec2{random.next(830, 1170), random.next(200, 5800)};
        // Half of the 320 x 480 screen plus a margin of 16 points, the radius of an ordinary
        // obstacle here, so one placed off screen does not reach into view.
        const bool inView = std::fabs(p.x - kStick.x) < 176 && std::fabs(p.y - kStick.y) < 256;
        if (onScreen ? p.distance(kStick) >= clearance : !inView) return p;
    }
}

// The game's body definitions, when the build has generated them; circles otherwise.
bool loadBodyDefinitions() {
    return engine::PhysicsShapeCache::getInstance()->addShapesWithFile(
        std::string(PELMORA_RESOURCE_DIR) + "/data/enemy.plist", 2.0f);
}

// Makes the body, ties it to the sprite, and adds the sprite to the world at the same point. The
// caller still has to put the returned enemy into the world list that fits its kind.
EnemySprite* addEnemy(GameWorld* world, EnemySprite* enemy, int type, const Vec2& p, float radius) {
    if (type != EnemySprite::Type11) enemy->setupType(type);
    b2Body* body = ObstacleBody::createStatic(world->getB2World(), p, enemy);
    enemy->setB2Body(body);
    world->addChild(enemy, 10, 10);
    enemy->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    enemy->setPosition(p);
    char shape[32];
    std::snprintf(shape, sizeof shape, "main_enemy_%d", type);
    engine::PhysicsShapeCache* shapes = engine::PhysicsShapeCache::getInstance();
    // Checked for each shape, so a type without a definition falls back to a circle even when the
    // file was loaded.
    if (shapes->hasShape(shape)) {
        shapes->addFixturesToBody(body, shape, 0.5f);
        ObstacleBody::applyObstacleFilter(body, true);
    } else {
        // Physics lengths are points divided by 32: a radius of 16 points becomes 0.5.
        ObstacleBody::addCircle(body, radius / 32.0f);
    }
    return enemy;
}

void buildCourse(GameWorld* world) {
    Lcg random;
    addOutline(world);
    for (int i = 0; i < 300; ++i) {
        // Because 3 and 10 share no factor, the two remainders combine evenly: each value of kind
        // comes up 30 times, 10 of them on screen.
        const bool onScreen = i % 3 == 0;
        const int kind = i % 10;
        if (kind <= 1) {  // standing mines (not stepped by the world)
            const Vec2 p = placeFor(random, onScreen, 130);
            world->getMineEnemies().push_back(addEnemy(world, EnemySprite::create(), EnemySprite::Mine, p, 16));
        } else if (kind <= 4) {  // turning gears and rooms
            const Vec2 p = placeFor(random, onScreen, 130);
            EnemySprite* enemy = addEnemy(world, EnemySprite::create(), kind == 2 ? 2 : 5, p, 16);
            enemy->setupRotation(kind == 2 ? 90.0f : -45.0f);
            world->getJustRotateEnemies().push_back(enemy);
        } else if (kind == 5) {  // growing and shrinking discs
            const Vec2 p = placeFor(random, onScreen, 150);
            // The cast is sound because addEnemy returns the very pointer it was given.
            auto* disc = static_cast<EnemySprite11*>(addEnemy(world, EnemySprite11::create(), 11, p, 16));
            disc->setScaleMin(8);
            disc->setScaleMax(24);
            disc->setScaleMinSpeed(20);
            disc->setScaleMaxSpeed(20);
            disc->setScaleMinDelay(0.5f);
            disc->setScaleMaxDelay(0.5f);
            world->getJustRotateEnemies().push_back(disc);
        } else if (kind == 6) {  // travellers on small loops
            // The loop reaches up to 42 points from its start, at (30, 30), so a clearance of 170
            // keeps the traveller's centre at least 128 points from the stick.
            const Vec2 p = placeFor(random, onScreen, 170);
            EnemySprite* enemy = addEnemy(world, EnemySprite::create(), EnemySprite::Bound, p, 16);
            enemy->setupFollowPath({p + Vec2{30, 0}, p + Vec2{30, 30}, p}, true, 40);
            world->getJustRotateEnemies().push_back(enemy);
        } else if (kind == 7) {  // gates
            const Vec2 p = placeFor(random, onScreen, 160);
            GateSprite* gate = GateSprite::create();
            b2Body* body = ObstacleBody::createStatic(world->getB2World(), p, gate);
            gate->setB2Body(body);
            ObstacleBody::addBox(body, 10 / 32.0f, 10 / 32.0f);
            // The second of two equal boxes is the one handed to the gate as its stick fixture;
            // the first stays as the body's other fixture.
            gate->setB2FixtureStick(ObstacleBody::addBox(body, 10 / 32.0f, 10 / 32.0f));
            gate->setMaxStickHeight(60);
            gate->setMinStickHeight(10);
            gate->setGrowSpeed(60);
            gate->setShrinkSpeed(60);
            gate->setStopIntervalAtMax(0.5f);
            gate->setStopIntervalAtMin(0.5f);
            gate->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            gate->setRotation(random.next(0, 180));
            gate->setPosition(p);
            world->addChild(gate, 12, 12);
            world->getGates().push_back(gate);
        } else if (kind == 8) {  // stamps
            const Vec2 p = onScreen ? Vec2{kStick.x + random.next(-120, 120), kStick.y + (i % 2 ? 200.0f : -200.0f)}
                                    : placeFor(random, false, 0);
            StampSprite* stamp = StampSprite::create();
            stamp->setB2Body(ObstacleBody::createStatic(world->getB2World(), p, stamp));
            stamp->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            stamp->setRotation(90.0f);
            stamp->setPosition(p);
            world->addChild(stamp, 13, 13);
            world->getStamps().push_back(stamp);
            stamp->setStopIntervalA(0.5f);
            stamp->setStopIntervalB(0.3f);
            stamp->setStampSpeed(200);
            stamp->setReleaseSpeed(100);
            stamp->setMoveDistance(50);
            stamp->setupBody(world);
        } else {  // spin pads, kept out of the stick's reach
            const Vec2 p = placeFor(random, onScreen, 140);
            GimmickSprite* pad = GimmickSprite::create();
            pad->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            pad->setPosition(p);
            world->addChild(pad, 8, 8);
            world->getGimmicks().push_back(pad);
            // The box is taken from the sprite's bounds, so the anchor and position must already
            // be set.
            pad->setBox(pad->getBoundingBox());
        }
    }
    // Ten generators off screen, each releasing an enemy a second on a five-second run.
    for (int i = 0; i < 10; ++i) {
        // The machines climb the corridor in a slanting line, from (900, 600) for the first to
        // (1080, 5100) for the last. Each path ends 300 points above its machine.
        const Vec2 machine{900.0f + 20.0f * i, 600.0f + 500.0f * i};
        EnemyGenerator* generator = EnemyGenerator::create();
        generator->setB2Body(ObstacleBody::createStatic(world->getB2World(), machine, generator));
        generator->setPath({machine + Vec2{0, 300}});
        generator->setupInterval(1.0f);
        generator->setPathLoop(false);
        generator->setPathSpeed(60);
        generator->setWorld(world);
        generator->setStartPos(machine);
        generator->setEnemySize(Size(32, 32));
        generator->setPosition(machine);
        world->addChild(generator, 11, 11);
        world->getEnemyGenerators().push_back(generator);
        ObstacleBody::addCircle(generator->getB2Body(), 0.5f);
    }
}

// Owning references, which keep the scene and the world alive for the benchmark whatever the
// director does with them.
struct Course {
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<GameWorld> world;
};

// Builds a fresh, running course for one benchmark. The director is a shared singleton, so it is
// reset first to drop whatever an earlier benchmark left in it. Frames and body definitions are
// loaded before any obstacle asks for them.
Course makeCourse() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(Size(320, 480));
    director->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FixedWidth);
    engine::AudioEngine::setInstance(std::make_unique<engine::NullAudioEngine>());
    addFrames();
    // The result is ignored on purpose: addEnemy falls back to circles, and the "shaped" counter
    // tells which case was measured.
    loadBodyDefinitions();
    Course course;
    course.scene = engine::Scene::create();
    director->runWithScene(course.scene);
    director->mainLoop(0.0f);
    course.world = GameWorld::create(Size(2000, 6000));
    course.scene->addChild(course.world, 3, 3);
    PlayerSprite* stick = course.world->getPlayer();
    stick->setPosition(kStick);
    // The bound component is given the stick's own position, so that both agree before obstacles
    // are placed around that point.
    course.world->getBoundComponent()->updateWorldPosToPosition(kStick);
    buildCourse(course.world);
    course.world->start();
    // Let the generators fill the course with travelling enemies before measuring.
    for (int i = 0; i < 360; ++i) {
        // 360 frames are 6 seconds, one more than the 300 / 60 = 5 seconds a released enemy
        // travels, so the first releases have had time to finish their run. The order, actions and
        // then world, is the same as in the measured loops.
        director->mainLoop(kFrame);
        course.world->update(kFrame);
    }
    return course;
}

// Reports the state at the end of the run, so it must be called while the course is still held. A
// "playing" of 0 means the play had ended by then, and the time does not stand for a busy course
// alone. Runs that differ in "shaped" used different collision shapes and should not be compared.
void reportCourse(benchmark::State& state, GameWorld* world) {
    int enabled = 0;
    for (b2Body* b = world->getB2World()->GetBodyList(); b; b = b->GetNext()) enabled += b->IsEnabled();
    state.counters["bodies"] = world->getB2World()->GetBodyCount();
    state.counters["enabled_bodies"] = enabled;
    state.counters["released"] = static_cast<double>(world->getEnemy8().size());
    state.counters["stick_hp"] = world->getPlayer()->getHpComp()->getCurrentHP();
    state.counters["playing"] = world->getStatus() == WorldStatus::Playing;
    state.counters["shaped"] = engine::PhysicsShapeCache::getInstance()->hasShape("main_enemy_2");
}

// The world's own step, as the game layer calls it once a frame.
void BM_WorldUpdate(benchmark::State& state) {
    Course course = makeCourse();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        // The actions still have to advance, or the obstacles they turn would stand still, but
        // their cost is kept off the clock.
        director->mainLoop(kFrame);  // the actions that turn and fade things
        state.ResumeTiming();
        course.world->update(kFrame);
    }
    reportCourse(state, course.world);
    // The benchmark's own references go first: while they are held, the reset alone could not free
    // the scene and the world.
    course = {};
    director->reset();
}
BENCHMARK(BM_WorldUpdate)->Unit(benchmark::kMicrosecond);

// The whole frame around it: the engine's actions (every turning obstacle moves its body there),
// then the world's step (no renderer attached).
void BM_FrameWithWorld(benchmark::State& state) {
    // Builds the same course as BM_WorldUpdate but pauses nothing, so the difference between the
    // two times is roughly the cost of the director's loop.
    Course course = makeCourse();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(kFrame);
        course.world->update(kFrame);
    }
    reportCourse(state, course.world);
    course = {};
    director->reset();
}
BENCHMARK(BM_FrameWithWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
