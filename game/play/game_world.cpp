// The course of one play: its status machine, the fixed-step physics, view following, culling,
// the per-frame order of everything on the course, the contact resolution and the score.
#include "game/play/game_world.h"

#include <cmath>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/nodes/scale9_sprite.h"
#include "game/app/sound_manager.h"
#include "game/obstacles/enemy_generator.h"
#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/explosion_sprite.h"
#include "game/obstacles/follow_path_component.h"
#include "game/obstacles/gate_sprite.h"
#include "game/obstacles/gimmick_sprite.h"
#include "game/obstacles/miss_effect_sprite.h"
#include "game/obstacles/stamp_sprite.h"
#include "game/play/hp_component.h"
#include "game/play/my_contact_listener.h"
#include "game/play/physics_conventions.h"
#include "game/play/player_sprite.h"
#include "game/play/world_bound_component.h"

namespace pelmora {

namespace {

// Tied to the factor 2 in update(): moving at twice the distance per second covers the whole
// distance in half a second, so changing one means changing the other.
constexpr float kGoalGlideTime = 0.5f;
// Border pictures this far off the screen stay drawn, so nothing pops in at the edge.
constexpr float kBorderCullMargin = 50.0f;
constexpr float kLineWidth = 32.0f;    // the width of a checkpoint or the goal line
// In points. Its square, 64, is also the margin written out in checkCollisionWithGimmick.
constexpr float kStickRadius = 8.0f;   // the stick's centre as a circle against a line

// Box2D works in metres and the nodes in points, so a position passes through here on its way to a
// body. Angles go through physics::bodyAngle instead.
b2Vec2 toMetres(const engine::Vec2& p) {
    return b2Vec2(p.x / physics::kPointsPerMetre, p.y / physics::kPointsPerMetre);
}

}  // namespace

GameWorld::GameWorld() = default;

// Returns an autoreleased world, so the caller has to add it to a parent or retain it to keep it.
// When init fails, the destructor runs on a half-built world, which is why it tests physicsWorld_
// and player_ before using them.
GameWorld* GameWorld::create(const engine::Size& size) {
    auto* world = new GameWorld();
    if (!world->init(size)) {
        delete world;
        return nullptr;
    }
    world->autorelease();
    return world;
}

GameWorld::~GameWorld() {
    // The listener goes first so that nothing reports into it while the physics world is torn down.
    if (physicsWorld_) physicsWorld_->SetContactListener(nullptr);
    contactListener_.reset();
    // Frees every body and fixture at once. From here on the pointers held by the nodes dangle,
    // and the rest of the destructor clears them.
    physicsWorld_.reset();
    checkPoints_.clear();
    goal_.reset();
    gimmicks_.clear();
    mineEnemies_.clear();
    justRotateEnemies_.clear();
    enemyGenerators_.clear();
    gates_.clear();
    enemy8_.clear();
    stamps_.clear();
    borderArray_.clear();
    // Bodies are gone with the physics world; the nodes that outlive this destructor body (our
    // children, released by the base) must not reach for them.
    for (engine::Node* child : getChildren()) {
        if (auto* enemy = dynamic_cast<EnemySprite*>(child)) enemy->setB2Body(nullptr);
        if (auto* gate = dynamic_cast<GateSprite*>(child)) gate->setB2FixtureStick(nullptr);
        if (auto* stamp = dynamic_cast<StampSprite*>(child)) {
            stamp->setB2BodyA(nullptr);
            stamp->setB2BodyB(nullptr);
        }
    }
    // The loop above looks for enemies, gates and stamps, so the player needs its own reset.
    if (player_) player_->setB2Body(nullptr);
}

bool GameWorld::init(const engine::Size& size) {
    if (!engine::Node::init()) return false;
    setContentSize(size);
    status_ = WorldStatus::Waiting;
    goalTimer_ = 0.0f;
    stepAccumulator_ = 0.0f;
    gameTime_ = 0.0f;

    boundComponent_ = WorldBoundComponent::create();
    if (!boundComponent_) return false;
    boundComponent_->setName("world_bound");
    addComponent(boundComponent_);
    boundComponent_->setupWorld(engine::Rect(0.0f, 0.0f, size.width, size.height));

    // No gravity: the course is seen without a pull in any direction, and the gravityScale of the
    // stick's body has no effect.
    physicsWorld_ = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    physicsWorld_->SetAllowSleeping(true);
    physicsWorld_->SetContinuousPhysics(true);
    contactListener_ = std::make_unique<MyContactListener>(this);
    physicsWorld_->SetContactListener(contactListener_.get());

    player_ = PlayerSprite::create();
    if (!player_) return false;
    addChild(player_, kTagPlayer, kTagPlayer);
    // Needs physicsWorld_ to exist already, so the player is created after it.
    reConstructPlayerBody(player_);

    checkPointComponent_ = PointComponentTemplate<int>::create();
    if (!checkPointComponent_) return false;
    checkPointComponent_->setName("check_point");
    addComponent(checkPointComponent_);
    return true;
}

// From here update() counts gameTime_. Movement does not depend on it: processPlayerMove refuses
// Failed, GoalRun and Cleared, but not Waiting.
void GameWorld::start() { status_ = WorldStatus::Playing; }

void GameWorld::activateItem(ItemType item) {
    if (player_) player_->useItem(item);
}

// Builds the stick's body from the player's present content size, position and rotation, replacing
// an earlier one. It creates and destroys bodies, which Box2D forbids during a step, so it must
// not be called from a contact callback.
void GameWorld::reConstructPlayerBody(PlayerSprite* player) {
    if (!player) return;
    if (b2Body* old = player->getB2Body()) {
        physicsWorld_->DestroyBody(old);
        player->setB2Body(nullptr);
    }

    const engine::Size size = player->getContentSize();
    const float w = size.width;
    const float h = size.height;
    const engine::Vec2 p = player->getPosition();

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMetres(p);
    def.angle = 0.0f;
    // Box2D skips a contact when neither body is awake, and SetTransform does not wake a sleeping
    // one. A stick that dozed off could miss borders and obstacles, so it is kept awake although
    // the world allows sleeping.
    def.allowSleep = false;
    def.awake = true;
    // The solver never turns the stick; its angle is set from the node's rotation.
    def.fixedRotation = true;
    def.bullet = false;
    def.enabled = true;
    def.gravityScale = 1.0f;
    b2Body* body = physicsWorld_->CreateBody(&def);
    // The link back from body to node, which resolveContacts uses to tell the enemy from the
    // stick.
    physics::setBodyNode(body, player);
    player->setB2Body(body);

    // Adds one fixture that reports overlaps without pushing anything. CreateFixture copies the
    // shape, so the local shapes below may go out of scope. Continuous collision skips sensors, so
    // the stick's overlaps are found at the fixed steps.
    auto addSensor = [body](const b2Shape& shape, uint16_t category, uint16_t mask) {
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        body->CreateFixture(&fixture);
    };

    // SetAsBox takes half sizes, so this box spans the full width and 44% of the height. A 200 by
    // 50 picture gives 200 by 22 points.
    b2PolygonShape hitBox;
    hitBox.SetAsBox(w * 0.5f / physics::kPointsPerMetre, h * 0.22f / physics::kPointsPerMetre);
    hitBox.m_radius = 0.01f;
    addSensor(hitBox, physics::kCategoryStick, physics::kMaskStick);

    // Slightly larger than the hit box, by 5 points at each end and 0.88 above and below. It
    // causes no damage; resolveContacts takes the place of the effect from its contacts.
    b2PolygonShape contactBox;
    contactBox.SetAsBox((w + 10.0f) * 0.5f / physics::kPointsPerMetre, (h + 4.0f) * 0.22f / physics::kPointsPerMetre);
    contactBox.m_radius = 0.01f;
    addSensor(contactBox, physics::kCategoryStickContact, physics::kMaskStickContact);

    // The thick middle of the stick, in the same category as the hit box, so touching either
    // counts as the same kind of hit. At a height of 50 its radius is 24 points against the box's
    // half height of 11.
    b2CircleShape hub;
    hub.m_radius = h * 0.48f / physics::kPointsPerMetre;
    addSensor(hub, physics::kCategoryStick, physics::kMaskStick);

    // A fixed size in metres, whatever the picture. Its own category lets resolveContacts crash
    // the stick outright when this circle meets a border.
    b2CircleShape centre;
    centre.m_radius = 0.125f;
    addSensor(centre, physics::kCategoryStickCentre, physics::kMaskStickCentre);

    // The body was created at angle 0; this applies the rotation the player already has.
    body->SetTransform(toMetres(p), physics::bodyAngle(player->getRotation()));
}

// Runs one frame. The order matters: the stick's ends are worked out after its own update and
// before the pads are tested against them, and contacts are resolved last. A crash set there
// therefore turns into Failed on the next call.
void GameWorld::update(float dt) {
    // 1. A crashed stick ends the play; nothing moves any more.
    if (player_->getStatus() == PlayerSprite::Status::Crashed) {
        status_ = WorldStatus::Failed;
        return;
    }

    // 2. The glide from where the goal line was touched to the goal marker, in half a second.
    if (status_ == WorldStatus::GoalRun) {
        goalTimer_ += dt;
        const engine::Vec2 start = player_->getGoalStart();
        const engine::Vec2 goal = player_->getGoalPoint();
        const engine::Vec2 d = goal - start;
        // For a distance of 60 points the speed is 120 a second, or 2 points in a 1/60 s frame,
        // and 30 such frames arrive.
        player_->setPosition(player_->getPosition() + d.getNormalized() * (2.0f * d.length()) * dt);
        boundComponent_->updateWorldPosToPosition(player_->getPosition());
        if (goalTimer_ >= kGoalGlideTime) {
            // Uneven frames can stop short or overshoot, so the end is set exactly. The status
            // change below keeps the spin from being multiplied again.
            player_->setPosition(goal);
            player_->setRotateSpeed(player_->getRotateSpeed() * 6.0f);
            status_ = WorldStatus::Cleared;
        }
    }

    // 3. Only a running play counts time, so the clock stops at the goal line.
    if (status_ == WorldStatus::Playing) gameTime_ += dt;

    // 4.
    stepPhysics(dt);
    // 5.
    cullBorders();

    // 6.-8. The stick, its centre line and its box.
    player_->update(dt);
    // The ends lie half the scaled length to either side of the centre, turned with the stick.
    // With a length of 100 and no rotation they are 50 points left and right of it.
    const float length = player_->getContentSize().width * player_->getScaleX();
    const float angle = physics::bodyAngle(player_->getRotation());
    const engine::Vec2& position = player_->getPosition();
    stickEndA_ = position + engine::Vec2{-length / 2.0f, 0.0f}.rotateByAngle(angle);
    stickEndB_ = position + engine::Vec2{length / 2.0f, 0.0f}.rotateByAngle(angle);
    player_->setBox(player_->getBoundingBox());

    // 9.-11.
    updateReleasedEnemies(dt);
    updateJustRotateEnemies(dt);
    for (GateSprite* gate : gates_) gate->update(dt);
    for (StampSprite* stamp : stamps_) stamp->update(dt);
    for (EnemyGenerator* generator : enemyGenerators_) generator->update(dt);

    // 12.-13.
    checkCollisionWithGimmick();
    resolveContacts();
}

// Runs physics in equal steps whatever the frame rate. With a step of 1/60 s, a frame of 0.01 s
// runs none and is carried over; a second one makes 0.02 s, which runs one step and leaves about
// 0.0033 s.
void GameWorld::stepPhysics(float dt) {
    stepAccumulator_ += dt;
    const int due = static_cast<int>(std::floor(stepAccumulator_ / physics::kFixedStep));
    // Everything due is taken off the accumulator, so a long frame drops what it cannot run.
    stepAccumulator_ -= static_cast<float>(due) * physics::kFixedStep;
    // Single precision can leave a hair below zero after a long frame (0.2 s comes to 12 steps
    // minus 1.5e-8 s); carried on, it would make the next 1/60 s frame fall just short of a step.
    if (stepAccumulator_ < 0.0f) stepAccumulator_ = 0.0f;
    lastStepCount_ = std::min(due, physics::kMaxStepsPerFrame);
    for (int i = 0; i < lastStepCount_; ++i) physicsWorld_->Step(physics::kFixedStep, 1, 1);
}

// Hides border pictures away from the screen. This affects drawing alone: their bodies are not
// touched, so a hidden border still collides.
void GameWorld::cullBorders() {
    if (borderArray_.empty()) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Rect screen(origin.x - kBorderCullMargin, origin.y - kBorderCullMargin,
                              visible.width + 2.0f * kBorderCullMargin, visible.height + 2.0f * kBorderCullMargin);
    // The borders' boxes are in this world's space, so one transform, taken after the view has
    // moved, serves for the whole loop.
    const engine::AffineTransform toScreen = getNodeToWorldTransform();
    for (engine::Scale9Sprite* border : borderArray_) {
        border->setVisible(toScreen.applyToRect(border->getBoundingBox()).intersectsRect(screen));
    }
}

// Updates the released enemies and retires those at the end of their path. The index advances only
// when an enemy stays, because erasing moves the next one into the same slot. An enemy without a
// path component is kept.
void GameWorld::updateReleasedEnemies(float dt) {
    for (std::size_t i = 0; i < enemy8_.size();) {
        EnemySprite* enemy = enemy8_[i];
        enemy->update(dt);
        auto* path = dynamic_cast<FollowPathComponent*>(enemy->getComponent("follow_path"));
        if (path && path->isFinished()) {
            enemy->dead();
            enemy->runAction(engine::Sequence::create({engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
            enemy8_.erase(enemy8_.begin() + static_cast<std::ptrdiff_t>(i));
            // The picture goes on fading for half a second, but without a body it can no longer
            // hit the stick. resolveContacts runs later in the same frame and reads fixtures from
            // the listener's records, so this body's records must be gone by then; Box2D reports
            // EndContact for touching pairs while destroying the body.
            if (b2Body* body = enemy->getB2Body()) {
                physicsWorld_->DestroyBody(body);
                enemy->setB2Body(nullptr);
            }
            continue;
        }
        ++i;
    }
}

// Switches off the body and picture of enemies outside the window, yet still updates them, so they
// do not freeze while away. With the view at x -300, an enemy 40 wide at 250 spans -70 to -30 and
// is off; at -270 it ends exactly at 0 and is on.
void GameWorld::updateJustRotateEnemies(float dt) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2& scroll = getPosition();
    for (EnemySprite* enemy : justRotateEnemies_) {
        const engine::Vec2 p = enemy->getPosition() + scroll;
        const engine::Size box = enemy->getBoundingBox().size;
        const float minX = p.x - box.width / 2.0f;
        const float minY = p.y - box.height / 2.0f;
        // Touching the window's edge from outside still counts as on screen.
        const bool onScreen = minX + box.width >= 0.0f && minX <= window.width && minY + box.height >= 0.0f &&
                              minY <= window.height;
        if (b2Body* body = enemy->getB2Body()) body->SetEnabled(onScreen);
        enemy->setVisible(onScreen);
        enemy->update(dt);
    }
}

// Moves the stick, scrolls the view after it, then tests the next checkpoint and the goal at the
// new position. Returns false when nothing was moved.
bool GameWorld::processPlayerMove(const engine::Vec2& delta) {
    if (delta == engine::Vec2{}) return false;
    if (status_ == WorldStatus::Failed || status_ == WorldStatus::GoalRun || status_ == WorldStatus::Cleared) {
        return false;
    }

    player_->setPosition(player_->getPosition() + delta);
    boundComponent_->updateWorldPosToPosition(player_->getPosition());

    // Only the next checkpoint in course order is tested.
    const int passed = checkPointComponent_->getPoint();
    if (passed >= 0 && static_cast<std::size_t>(passed) < checkPoints_.size()) {
        const CheckPoint& next = *checkPoints_[static_cast<std::size_t>(passed)];
        if (checkCollisionSegmentWithCircle(next.getPointA(), next.getPointB(), kLineWidth, player_->getPosition(),
                                            kStickRadius)) {
            const int n = next.getIdx();
            // A number beyond the component's maximum is ignored, and progress never goes
            // backwards.
            if (checkPointComponent_->getMaxPoint() >= n && n >= checkPointComponent_->getPoint()) {
                checkPointComponent_->setPoint(n);
            }
        }
    }

    if (checkCollisionWithGoal() && status_ != WorldStatus::GoalRun && status_ != WorldStatus::Cleared) {
        status_ = WorldStatus::GoalRun;
        // update() measures the glide from this point, so it is stored as the status changes.
        player_->setGoalStart(player_->getPosition());
        SoundManager* sound = SoundManager::getInstance();
        // Comes before the goal sound, which it would otherwise silence.
        sound->stopAll();
        sound->playSound("SE_Goal.mp3");
    }
    return true;
}

bool GameWorld::checkCollisionWithGoal() const {
    if (!goal_) return false;
    return checkCollisionSegmentWithCircle(goal_->getPointA(), goal_->getPointB(), kLineWidth, player_->getPosition(),
                                           kStickRadius);
}

// Reverses the spin at the first pad touched, either by the stick's centre or along its length. At
// most one pad is used per call: erase invalidates the iterator, so the loop has to end there, and
// a second touched pad waits for the next frame.
bool GameWorld::checkCollisionWithGimmick() {
    const float thickness = player_->getContentSize().height * player_->getScaleY();
    const engine::Vec2& stick = player_->getPosition();
    for (auto it = gimmicks_.begin(); it != gimmicks_.end(); ++it) {
        GimmickSprite* pad = *it;
        if (pad->getStatus() != 0) continue;
        const float r = pad->getContentSize().width * 0.5f;
        const bool touched = pad->getPosition().distanceSquared(stick) <= r * r + 64.0f ||
                             checkCollisionSegmentWithCircle(stickEndA_, stickEndB_, thickness, pad->getPosition(), r);
        if (!touched) continue;
        player_->setRotateSpeed(-player_->getRotateSpeed());
        pad->disappear();
        gimmicks_.erase(it);
        SoundManager::getInstance()->playSound("SE_Spin.mp3");
        return true;
    }
    return false;
}

// Approximate test of a band of width w around a-b against a circle at q. t is where q falls along
// the line and l its offset across it. The ends must differ, since t divides by the squared
// length. With w 32 and r 8 the offset limit is the root of 512 + 64, 24 points: for a line from
// (0,0) to (200,0), q at (100,20) touches and (100,25) does not.
bool GameWorld::checkCollisionSegmentWithCircle(const engine::Vec2& a, const engine::Vec2& b, float w,
                                                const engine::Vec2& q, float r) {
    const engine::Vec2 d = q - a;
    const engine::Vec2 e = b - a;
    const float t = d.dot(e) / e.dot(e);
    const engine::Vec2 l = d - e * t;
    const engine::Vec2 n = l.getNormalized();
    // Both ends moved a quarter of the width towards Q.
    const engine::Vec2 shiftedA = a + n * (w * 0.25f);
    const engine::Vec2 shiftedB = b + n * (w * 0.25f);
    const float dA = (q - shiftedA).lengthSquared();
    const float dB = (q - shiftedB).lengthSquared();
    const engine::Vec2 m = (shiftedA + shiftedB) * 0.5f;

    const float halfLengthSQ = e.lengthSquared() * 0.5f;
    const float rSQ = r * r;
    if (l.lengthSquared() > w * w * 0.5f + rSQ) return false;
    if (t >= 0.0f && t <= 1.0f) return (m - q).lengthSquared() <= halfLengthSQ + rSQ;
    // Beyond an end the half length cancels out, leaving the distance to the shifted end against
    // r. On the same line, (-5,10) is 29 squared from (0,8), under 64, and touches; (-10,10) gives
    // 104 and does not.
    return halfLengthSQ + dA <= halfLengthSQ + rSQ || halfLengthSQ + dB <= halfLengthSQ + rSQ;
}

void GameWorld::resolveContacts() {
    // Zero stands for no position found. With several contacts the last one to set it wins.
    engine::Vec2 hitPosition;
    // A copy: hit() and dead() do not touch Box2D, but the records must not shift under us.
    const std::vector<MyContactListener::ContactRecord> contacts = contactListener_->getContacts();
    for (const MyContactListener::ContactRecord& record : contacts) {
        const uint16_t a = record.fixtureA->GetFilterData().categoryBits;
        const uint16_t b = record.fixtureB->GetFilterData().categoryBits;
        auto is = [a, b](uint16_t x, uint16_t y) { return (a == x && b == y) || (a == y && b == x); };

        if (a == physics::kCategoryStickContact || b == physics::kCategoryStickContact) {
            hitPosition = engine::Vec2{record.x, record.y} * physics::kPointsPerMetre;
        }
        if (is(physics::kCategoryBorder, physics::kCategoryStick)) {
            player_->hit();
        } else if (is(physics::kCategoryBorder, physics::kCategoryStickCentre)) {
            // The centre over a border goes down even through a barrier.
            player_->setVisible(false);
            player_->setStatus(PlayerSprite::Status::Crashed);
            hitPosition = player_->getPosition();
        } else if (is(physics::kCategoryObstacle, physics::kCategoryStick)) {
            player_->hit();
            // Whichever fixture Box2D lists first, the obstacle is the one whose body is an enemy.
            for (b2Fixture* fixture : {record.fixtureA, record.fixtureB}) {
                if (auto* enemy = dynamic_cast<EnemySprite*>(physics::getBodyNode(fixture->GetBody()))) {
                    enemy->dead();
                    break;
                }
            }
        }
    }

    // A stick that survived gets at most one spark per call, however many contacts there were. A
    // crashed one gets an explosion, unless one is already on the course.
    if (player_->getStatus() != PlayerSprite::Status::Crashed) {
        if (hitPosition != engine::Vec2{}) {
            if (auto* spark = MissEffectSprite::create()) {
                spark->setPosition(hitPosition);
                addChild(spark, kTagMissEffect, kTagMissEffect);
            }
        }
    } else if (!getChildByTag(kTagExplosion)) {
        if (auto* explosion = ExplosionSprite::create()) {
            explosion->setPosition(hitPosition);
            addChild(explosion, kTagExplosion, kTagExplosion);
        }
    }
}

// A cleared course pays the goal's score times a time bonus; otherwise the last checkpoint passed
// pays its percentage of that score.
int GameWorld::calculateFinalScore(bool goal) const {
    if (!goal_) {
        ENGINE_LOG_ERROR("calculateFinalScore: the course has no goal");
        return 0;
    }
    const int base = goal_->getScore();
    if (goal) {
        float rate = 1.0f;
        for (const GoalPoint::Bonus& bonus : goal_->getBonus()) {
            // The bonuses must run from the longest time limit to the shortest, as the last one
            // beaten counts. With limits 60 (x1.2) and 40 (x1.5), a time of 50 on a base of 1000
            // gives 1200. Matching a limit exactly does not earn it.
            if (!(gameTime_ < bonus.timeLimit)) break;
            rate = bonus.multiplier;
        }
        return clampedScore(static_cast<double>(static_cast<float>(base) * rate));
    }
    const int n = checkPointComponent_->getPoint();
    if (n <= 0 || checkPoints_.empty()) return 0;
    // Progress counts from 1 and the list from 0, so three passed reads entry 2; at 45 percent of
    // 1000 that is 450. A count above the list's size uses the last entry.
    const std::size_t index = std::min(static_cast<std::size_t>(n), checkPoints_.size()) - 1;
    return clampedScore(static_cast<double>(checkPoints_[index]->getScorePercent() * static_cast<float>(base) / 100.0f));
}

}  // namespace pelmora
