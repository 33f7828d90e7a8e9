// The world driven frame by frame: fixed physics steps, crashes and the barrier, the goal line and
// the glide, scores, checkpoints, spin pads and what is culled at the window's edge.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "game/obstacles/enemy_sprite.h"
#include "game/obstacles/gimmick_sprite.h"
#include "game/play/hp_component.h"
#include "game/play/my_contact_listener.h"
#include "tests/game/play/course_fixture.h"

namespace pelmora {
namespace {

using engine::Vec2;
using testing::CourseTest;
using testing::kFrame;

// --- Fixed physics steps ---------------------------------------------------------------------

struct StepCase {
    // Label shown by PrintTo and added to the failure messages.
    const char* what;
    // One entry per frame, in seconds. The test loop walks this list and indexes stepsPerFrame
    // with the same counter, so both lists need the same length.
    std::vector<float> frameTimes;
    std::vector<int> stepsPerFrame;
    // Seconds left unspent after the last frame. It is 0 when the five-step limit was hit, because
    // the excess time is thrown away and not saved for the next frame.
    float accumulatorAfter;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of StepCase.
// Without it gtest would print the raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

class StepCountTest : public CourseTest, public ::testing::WithParamInterface<StepCase> {};

// Box2D does not report how many steps ran, so the test infers the number from how far a body
// moved in each frame and compares it with the expected count.
TEST_P(StepCountTest, RunsAtMostFiveStepsAndDropsTheRest) {
    const StepCase& c = GetParam();
    GameWorld* w = makeWorld();
    // A free body drifting at 1 m/s tells how many 1/60 s steps Box2D really ran.
    b2BodyDef def;
    // The body gets no fixtures, so nothing can touch it and slow it down. Sleep is turned off so
    // that it keeps moving for the whole test.
    def.type = b2_dynamicBody;
    def.allowSleep = false;
    def.linearVelocity.Set(1.0f, 0.0f);
    b2Body* probe = w->getB2World()->CreateBody(&def);
    w->start();

    for (std::size_t i = 0; i < c.frameTimes.size(); ++i) {
        // The position is read afresh each frame, so an extra step in one frame cannot hide a
        // missing step in another.
        const float before = probe->GetPosition().x;
        w->update(c.frameTimes[i]);
        // One step moves the body 1/60 m, and times 60 that is 1. Five steps move it 0.0833 m,
        // which gives 5. The rounding below absorbs small float errors.
        const float steps = (probe->GetPosition().x - before) * 60.0f;
        EXPECT_EQ(std::lround(steps), c.stepsPerFrame[i]) << c.what << ", frame " << i;
    }
    EXPECT_NEAR(w->getStepAccumulator(), c.accumulatorAfter, 1e-6f) << c.what;
}

// For the short frames: 0.01 runs nothing, 0.02 runs one step and leaves 0.0033, 0.0133 runs
// nothing, and 0.0233 runs one step and leaves 0.0067. In the 0.2 s case followed by a normal
// frame, the second frame runs one step, which proves that the seven dropped steps are not caught
// up later.
INSTANTIATE_TEST_SUITE_P(
    Frames, StepCountTest,
    ::testing::Values(StepCase{"one frame at 60 fps", {kFrame}, {1}, 0.0f},
                      StepCase{"0.1 s is six steps, five run", {0.1f}, {5}, 0.0f},
                      StepCase{"0.2 s is twelve steps, five run", {0.2f}, {5}, 0.0f},
                      StepCase{"0.2 s then a normal frame", {0.2f, kFrame}, {5, 1}, 0.0f},
                      StepCase{"0.04 s keeps the remainder", {0.04f}, {2}, 0.04f - 2.0f / 60.0f},
                      StepCase{"short frames add up", {0.01f, 0.01f, 0.01f, 0.01f}, {0, 1, 0, 1}, 0.04f - 2.0f / 60.0f}));

// With the frame cache empty both factories must return null instead of a half-built object. The
// frames at the end check that the loop still runs after those failures.
TEST_F(CourseTest, MissingPicturesMakeNoCourseAndNothingCrashes) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    EXPECT_EQ(GameWorld::create(engine::Size(1000, 2000)), nullptr);
    EXPECT_EQ(PlayerSprite::create(), nullptr);
    frames(2);
}

// --- The stick's body --------------------------------------------------------------------------

TEST_F(CourseTest, StickBodyFollowsTheSpriteAndCarriesTheFourSensors) {
    GameWorld* w = makeWorld();
    PlayerSprite* stick = w->getPlayer();
    ASSERT_EQ(w->getChildByTag(GameWorld::kTagPlayer), stick);
    // The position and rotation go through the sprite alone. The body is read right after, with no
    // frame in between, so the setters must pass the change on at once.
    stick->setPosition(Vec2{64, 96});
    stick->setRotation(90.0f);
    b2Body* body = stick->getB2Body();
    ASSERT_NE(body, nullptr);
    // Points become metres at 32 to 1: 64 / 32 = 2 and 96 / 32 = 3.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3.0f);
    // The sprite turns clockwise in degrees and Box2D counterclockwise in radians, so 90 degrees
    // becomes minus half of pi.
    EXPECT_NEAR(body->GetAngle(), -1.5707963f, 1e-6f);
    EXPECT_EQ(physics::getBodyNode(body), stick);

    std::vector<uint16_t> categories;
    // Sensors report overlaps but never push, so the stick is not stopped by what it touches and
    // the game decides what a touch means.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_TRUE(f->IsSensor());
        categories.push_back(f->GetFilterData().categoryBits);
    }
    // Sorting makes the comparison independent of the order in which the fixtures were created.
    // The value 0x0002 appears twice because the stick has both a box and a circle in that
    // category.
    std::sort(categories.begin(), categories.end());
    EXPECT_EQ(categories, (std::vector<uint16_t>{0x0002, 0x0002, 0x0020, 0x0040}));

    // Sizes and masks of each sensor for the 100 x 10 stick, in metres.
    const float l = testing::kStickLength;
    const float t = testing::kStickThickness;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const uint16_t category = f->GetFilterData().categoryBits;
        const uint16_t mask = f->GetFilterData().maskBits;
        // The shape type and the category together tell the four sensors apart: two boxes and two
        // circles, with one of each in category 0x0002.
        if (f->GetType() == b2Shape::e_polygon) {
            auto* box = static_cast<b2PolygonShape*>(f->GetShape());
            float halfX = 0.0f;
            float halfY = 0.0f;
            // Vertices are in the body's own frame, so the 90 degree turn above does not swap
            // length and thickness. The largest absolute coordinate on each axis is half the box.
            for (int i = 0; i < box->m_count; ++i) {
                halfX = std::max(halfX, std::fabs(box->m_vertices[i].x));
                halfY = std::max(halfY, std::fabs(box->m_vertices[i].y));
            }
            // This is the skin Box2D gives polygons by default, not part of the half sizes
            // measured above.
            EXPECT_FLOAT_EQ(box->m_radius, 0.01f);
            // The stick's own box: 100 * 0.5 / 32 = 1.5625 m and 10 * 0.22 / 32 = 0.06875 m. Its
            // mask clears just bit 0x0020, the category of the larger box below.
            if (category == 0x0002) {
                EXPECT_EQ(mask, 0xFFDF);
                EXPECT_NEAR(halfX, l * 0.5f / 32.0f, 1e-6f);
                EXPECT_NEAR(halfY, t * 0.22f / 32.0f, 1e-6f);
            } else {
                // The contact box is 10 points longer and 4 thicker than the stick before scaling:
                // 110 * 0.5 / 32 = 1.71875 m and 14 * 0.22 / 32 = 0.09625 m. It therefore meets a
                // border slightly before the stick does. Its mask clears bit 0x0002.
                EXPECT_EQ(category, 0x0020);
                EXPECT_EQ(mask, 0xFFFD);
                EXPECT_NEAR(halfX, (l + 10.0f) * 0.5f / 32.0f, 1e-6f);
                EXPECT_NEAR(halfY, (t + 4.0f) * 0.22f / 32.0f, 1e-6f);
            }
        } else {
            ASSERT_EQ(f->GetType(), b2Shape::e_circle);
            auto* circle = static_cast<b2CircleShape*>(f->GetShape());
            EXPECT_EQ(circle->m_p, (b2Vec2{0.0f, 0.0f}));
            if (category == 0x0002) {
                EXPECT_EQ(mask, 0xFFDF);
                EXPECT_FLOAT_EQ(circle->m_radius, t * 0.48f / 32.0f);
            } else {
                // The small circle at the stick's centre pairs with category 0x0001 alone. Its
                // radius of 0.125 m is 4 points, whatever the size of the stick.
                EXPECT_EQ(category, 0x0040);
                EXPECT_EQ(mask, 0x0001);
                EXPECT_FLOAT_EQ(circle->m_radius, 0.125f);
            }
        }
    }
}

TEST_F(CourseTest, ShorterStickRebuildsTheBodyFromTheShortPicture) {
    GameWorld* w = makeWorld();
    PlayerSprite* stick = w->getPlayer();
    // Counted before the item is used, so that a rebuild which left the old body behind would show
    // up as one body too many.
    const int bodiesBefore = w->getB2World()->GetBodyCount();
    w->activateItem(ItemType::Small);
    EXPECT_FLOAT_EQ(stick->getContentSize().width, testing::kShortStickLength);
    // The short outline sits on the short stick's centre.
    ASSERT_NE(stick->getPlayerBorder(), nullptr);
    EXPECT_TRUE(shows(stick->getPlayerBorder(), "main_player_border_short.png"));
    EXPECT_EQ(stick->getPlayerBorder()->getPosition(),
              (Vec2{testing::kShortStickLength * 0.5f, testing::kStickThickness * 0.5f}));
    // Fetched again after the item, because the rebuild may have destroyed the earlier body and a
    // pointer kept from before would dangle.
    b2Body* after = stick->getB2Body();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(w->getB2World()->GetBodyCount(), bodiesBefore);
    float widestStickBox = 0.0f;
    for (b2Fixture* f = after->GetFixtureList(); f; f = f->GetNext()) {
        // The contact box is a polygon too and is wider than the stick. Filtering by category
        // keeps it out of the measurement, and the circles are skipped by shape.
        if (f->GetType() != b2Shape::e_polygon || f->GetFilterData().categoryBits != physics::kCategoryStick) continue;
        auto* box = static_cast<b2PolygonShape*>(f->GetShape());
        for (int i = 0; i < box->m_count; ++i) widestStickBox = std::max(widestStickBox, box->m_vertices[i].x);
    }
    EXPECT_FLOAT_EQ(widestStickBox, testing::kShortStickLength * 0.5f / 32.0f);
}

// --- Crashes and the barrier ----------------------------------------------------------------

class CrashTest : public CourseTest {
protected:
    // A stick at rest at (200, 200), its right end through a vertical border at x 240.
    GameWorld* stickAgainstBorder() {
        // The 100-point stick at x 200 reaches x 250, so it crosses x 240 by 10 points. The centre
        // sensor, 4 points in radius, stays 36 points clear. This gives an ordinary hit, not the
        // centre crash that ignores the barrier. Zero spin keeps the stick there from frame to
        // frame.
        GameWorld* w = makeWorld();
        placeStick(Vec2{200, 200});
        w->getPlayer()->setRotateSpeed(0.0f);
        addBorder(Vec2{240, 150}, Vec2{240, 250});
        return w;
    }
};

// A hit runs over three frames: the first takes the hit points, the second crashes the stick, and
// the third fails the world. Each stage is checked before the next frame, so a change in update
// order breaks this test.
TEST_F(CrashTest, BorderTouchWithoutItemsCrashesOnTheNextFrame) {
    GameWorld* w = stickAgainstBorder();
    PlayerSprite* stick = w->getPlayer();
    w->start();

    frames(1);  // the touch costs all hit points and throws a spark where the contact box met the border
    EXPECT_EQ(stick->getHpComp()->getCurrentHP(), 0);
    // The hit points are already gone, but the status changes when the next frame finds them at 0.
    EXPECT_EQ(stick->getStatus(), PlayerSprite::Status::Active);
    engine::Node* spark = w->getChildByTag(GameWorld::kTagMissEffect);
    ASSERT_NE(spark, nullptr);
    // The spark sits on the contact point, which lies somewhere in the overlap of box and border,
    // hence the tolerance of 8 points.
    EXPECT_NEAR(spark->getPositionX(), 240.0f, 8.0f);
    EXPECT_EQ(w->getStatus(), WorldStatus::Playing);

    frames(1);  // the stick goes down
    EXPECT_EQ(stick->getStatus(), PlayerSprite::Status::Crashed);
    EXPECT_FALSE(stick->isVisible());
    EXPECT_EQ(stick->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(playedCount("SE_ShotM.mp3"), 1);
    EXPECT_NE(w->getChildByTag(GameWorld::kTagExplosion), nullptr);
    // The world is still Playing here, since it notices the crashed stick one frame later.
    EXPECT_EQ(w->getStatus(), WorldStatus::Playing);

    frames(1);
    EXPECT_EQ(w->getStatus(), WorldStatus::Failed);

    EXPECT_EQ(playedCount("SE_GameOver.mp3"), 0);
    // These frames and the one before make 56 since the crash, or 0.93 s, and the sound is still
    // due. Five more make 61, or 1.02 s, and it has played. The one-second delay lies between the
    // two checks.
    frames(55);  // a little under a second after the crash
    EXPECT_EQ(playedCount("SE_GameOver.mp3"), 0);
    frames(5);
    EXPECT_EQ(playedCount("SE_ShotM.mp3"), 1);
    EXPECT_EQ(playedCount("SE_GameOver.mp3"), 1);
    const std::vector<std::string> ops = audio->getOperations();
    auto stop = std::find(ops.begin(), ops.end(), "stopBackgroundMusic");
    EXPECT_NE(stop, ops.end()) << "the music stops before the game-over sound";
}

// The barrier raises the hit points to 200 and a hit takes 100, so the first touch leaves 100 and
// a short invulnerability instead of a crash. The stick stays in the border the whole time, so the
// end of that period leads straight to the next hit.
TEST_F(CrashTest, BarrierAbsorbsOneHitThenGivesEightTenthsOfASecond) {
    GameWorld* w = stickAgainstBorder();
    PlayerSprite* stick = w->getPlayer();
    w->activateItem(ItemType::Defender);
    EXPECT_EQ(stick->getHpComp()->getCurrentHP(), 200);
    EXPECT_NE(stick->getActionByTag(PlayerSprite::kActionBarrierBlink), nullptr);
    w->start();

    frames(1);
    EXPECT_EQ(stick->getHpComp()->getCurrentHP(), 100);
    EXPECT_EQ(stick->getStatus(), PlayerSprite::Status::Immortal);
    EXPECT_EQ(stick->getActionByTag(PlayerSprite::kActionBarrierBlink), nullptr);
    EXPECT_NE(stick->getActionByTag(PlayerSprite::kActionImmortalFlash), nullptr);
    EXPECT_EQ(stick->getOpacity(), 255);
    // The scene is told once that the Defender item is off, so its display can follow the barrier
    // that was just used up.
    ASSERT_EQ(scene->calls.size(), 1u);
    EXPECT_EQ(scene->calls[0], std::make_pair(ItemType::Defender, false));

    // Still against the border: nothing happens while invulnerable.
    frames(44);
    // 44 frames after the hit is 0.73 s, still inside the 0.8 s.
    EXPECT_EQ(stick->getStatus(), PlayerSprite::Status::Immortal);
    EXPECT_EQ(stick->getHpComp()->getCurrentHP(), 100);

    // The next hit after the 0.8 s crashes it.
    frames(8);
    // The 0.8 s are 48 frames, and 52 have now passed since the hit. The spare frames leave room
    // for the new hit and for the crash on the frame after it.
    EXPECT_EQ(stick->getStatus(), PlayerSprite::Status::Crashed);
    EXPECT_EQ(stick->getComponent("immortal"), nullptr);
    frames(1);
    EXPECT_EQ(w->getStatus(), WorldStatus::Failed);
}

TEST_F(CrashTest, BarrierEndsItsInvulnerabilityAfterEightTenthsOfASecondOffTheBorder) {
    GameWorld* w = stickAgainstBorder();
    PlayerSprite* stick = w->getPlayer();
    w->activateItem(ItemType::Defender);
    w->start();
    frames(1);
    ASSERT_EQ(stick->getStatus(), PlayerSprite::Status::Immortal);
    placeStick(Vec2{500, 500});  // clear of everything
    // 46 frames are 0.77 s and the stick is still invulnerable. Three more make 0.82 s and it is
    // Active again. The margins on both sides absorb float error in the timer.
    frames(46);
    EXPECT_EQ(stick->getStatus(), PlayerSprite::Status::Immortal);
    frames(3);
    EXPECT_EQ(stick->getStatus(), PlayerSprite::Status::Active);
    EXPECT_EQ(stick->getActionByTag(PlayerSprite::kActionImmortalFlash), nullptr);
    // Losing the invulnerability does not give back the 100 hit points taken by the first hit.
    EXPECT_EQ(stick->getHpComp()->getCurrentHP(), 100);
}

TEST_F(CrashTest, CentreOnABorderCrashesThroughTheBarrier) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 200});
    w->getPlayer()->setRotateSpeed(0.0f);
    // The border runs through the stick's centre at y 200, so the small centre sensor touches it
    // as well as the boxes.
    addBorder(Vec2{100, 200}, Vec2{300, 200});
    PlayerSprite* stick = w->getPlayer();
    w->activateItem(ItemType::Defender);
    w->start();

    // One frame is enough here. The centre crash does not wait for the hit points to run out, so
    // the 200 from the barrier make no difference.
    frames(1);
    EXPECT_EQ(stick->getStatus(), PlayerSprite::Status::Crashed);
    EXPECT_FALSE(stick->isVisible());
    engine::Node* explosion = w->getChildByTag(GameWorld::kTagExplosion);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->getPosition(), (Vec2{200, 200}));
    frames(1);
    EXPECT_EQ(w->getStatus(), WorldStatus::Failed);

    // The stick's own step, which plays the crash sounds, never runs again.
    frames(120);
    // 120 frames are 2 s, well past the one-second delay of the game-over sound in an ordinary
    // crash, so silence here is not just a sound still to come.
    EXPECT_EQ(playedCount("SE_ShotM.mp3"), 0);
    EXPECT_EQ(playedCount("SE_GameOver.mp3"), 0);
    int explosions = 0;
    // The comparison adds 0 or 1 per child, which counts the explosions. A crash handled twice
    // would give 2.
    for (engine::Node* child : w->getChildren()) explosions += child->getTag() == GameWorld::kTagExplosion;
    EXPECT_EQ(explosions, 1);
}

TEST_F(CrashTest, CrashAfterTheContactsEndedExplodesAtTheCourseOrigin) {
    GameWorld* w = stickAgainstBorder();
    w->start();
    frames(1);
    // The hit has already taken the hit points. Moving the stick away makes the next physics step
    // end the contacts, so the crash that follows has no contact left to take a position from and
    // uses (0, 0).
    placeStick(Vec2{500, 500});
    frames(1);
    ASSERT_EQ(w->getPlayer()->getStatus(), PlayerSprite::Status::Crashed);
    engine::Node* explosion = w->getChildByTag(GameWorld::kTagExplosion);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->getPosition(), (Vec2{0, 0}));
}

// --- The goal ------------------------------------------------------------------------------------

TEST_F(CourseTest, GameTimeFreezesAtTheGoalLineAndTheStickGlidesToTheMarker) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 250});
    setGoal(Vec2{100, 300}, Vec2{300, 300}, 1000);
    w->getPlayer()->setGoalPoint(Vec2{200, 360});
    w->start();

    int moves = 0;
    while (w->getStatus() == WorldStatus::Playing && moves < 100) {
        // The goal is tested inside the move itself, so the status can change here without a frame
        // being run.
        EXPECT_TRUE(w->processPlayerMove(Vec2{0, 2}));
        ++moves;
        // No frame follows the move that reaches the goal. Thirteen moves therefore go with twelve
        // frames, which is why the frozen time is 12 / 60 s.
        if (w->getStatus() == WorldStatus::Playing) frames(1);
    }
    ASSERT_EQ(w->getStatus(), WorldStatus::GoalRun);
    // Within 24 points of the line: the 13th move brings the centre to y 276.
    EXPECT_EQ(moves, 13);
    // From y 250 in steps of 2, twelve moves reach 274, still 26 points from the line. The
    // thirteenth reaches 276, exactly 24 away, so the limit itself counts as reached.
    EXPECT_EQ(w->getPlayer()->getGoalStart(), (Vec2{200, 276}));
    EXPECT_EQ(playedCount("SE_Goal.mp3"), 1);
    const std::vector<std::string> ops = audio->getOperations();
    ASSERT_GE(ops.size(), 3u);
    // The order matters: the goal sound has to start after stopAllEffects, or that call would cut
    // it off.
    EXPECT_EQ(std::vector<std::string>(ops.end() - 3, ops.end()),
              (std::vector<std::string>{"stopAllEffects", "stopBackgroundMusic", "playEffect"}));
    const float frozen = w->getGameTime();
    EXPECT_NEAR(frozen, 12.0f / 60.0f, 1e-5f);

    EXPECT_FALSE(w->processPlayerMove(Vec2{0, 2}));
    // The glide covers the 84 points from 276 to 360 in about half a second. It is still under way
    // after 29 frames and over after 31.
    frames(29);
    EXPECT_EQ(w->getStatus(), WorldStatus::GoalRun);
    EXPECT_GT(w->getPlayer()->getPositionY(), 340.0f);
    frames(2);
    EXPECT_EQ(w->getStatus(), WorldStatus::Cleared);
    // The comparison is exact because the stick is set on the marker at the end, which removes any
    // overshoot from the last frame.
    EXPECT_EQ(w->getPlayer()->getPosition(), (Vec2{200, 360}));
    // Six times the normal spin of 60 degrees per second.
    EXPECT_FLOAT_EQ(w->getPlayer()->getRotateSpeed(), 360.0f);

    frames(60);
    // Exact equality is intended: a whole second after the goal not even a rounding difference may
    // have been added to the time.
    EXPECT_EQ(w->getGameTime(), frozen);
    EXPECT_FALSE(w->processPlayerMove(Vec2{0, 2}));
    EXPECT_EQ(playedCount("SE_Goal.mp3"), 1);
    EXPECT_EQ(w->calculateFinalScore(true), 2000);
}

TEST_F(CourseTest, MoveRefusesNoDeltaAndAFailedPlay) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 200});
    w->getPlayer()->setRotateSpeed(0.0f);
    w->start();
    // The scroll is saved because a refused move must leave the view alone as well as the stick.
    const Vec2 scroll = w->getPosition();
    EXPECT_FALSE(w->processPlayerMove(Vec2{}));
    EXPECT_EQ(w->getPlayer()->getPosition(), (Vec2{200, 200}));
    EXPECT_EQ(w->getPosition(), scroll);
    EXPECT_TRUE(w->processPlayerMove(Vec2{0, 2}));
    EXPECT_EQ(w->getPlayer()->getPosition(), (Vec2{200, 202}));

    // The line is placed at y 202, where the accepted move left the stick. It meets the centre
    // sensor, so one frame crashes the stick and the second fails the world.
    addBorder(Vec2{100, 202}, Vec2{300, 202});  // under the stick's centre
    frames(2);
    ASSERT_EQ(w->getStatus(), WorldStatus::Failed);
    EXPECT_FALSE(w->processPlayerMove(Vec2{0, 2}));
    EXPECT_EQ(w->getPlayer()->getPosition(), (Vec2{200, 202}));
}

TEST_F(CourseTest, CrashDuringTheGlideStillFailsThePlay) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 270});
    w->getPlayer()->setRotateSpeed(0.0f);
    setGoal(Vec2{100, 300}, Vec2{300, 300}, 1000);
    w->getPlayer()->setGoalPoint(Vec2{200, 400});
    addBorder(Vec2{100, 330}, Vec2{300, 330});  // across the glide
    w->start();
    // The move takes the stick from 270 to 276, within 24 points of the line, so the glide starts
    // at once.
    ASSERT_TRUE(w->processPlayerMove(Vec2{0, 6}));
    ASSERT_EQ(w->getStatus(), WorldStatus::GoalRun);
    // The glide runs from 276 to 400, about 4 points a frame, and gets to the border at 330
    // roughly halfway. The centre sensor is 8 points across, so it cannot jump over the line
    // between two frames.
    EXPECT_GT(framesUntil([&] { return w->getStatus() == WorldStatus::Failed; }, 60), 0);
    EXPECT_EQ(w->getPlayer()->getStatus(), PlayerSprite::Status::Crashed);
}

TEST_F(CourseTest, GlideEndsSpinningSixTimesFasterInWhicheverDirectionItHad) {
    GameWorld* w = makeWorld();
    // The stick is already within 24 points of the line, but the goal is tested on a move, so one
    // is still needed below.
    placeStick(Vec2{200, 276});
    setGoal(Vec2{100, 300}, Vec2{300, 300}, 1000);
    w->getPlayer()->setGoalPoint(Vec2{200, 320});
    w->getPlayer()->setRotateSpeed(-60.0f);
    // The slow item halves the turning without changing the stored speed. The speed therefore
    // reads -360 at the end while the sprite turns -180 degrees in a second.
    w->activateItem(ItemType::Slow);
    w->start();
    ASSERT_TRUE(w->processPlayerMove(Vec2{0, 2}));
    ASSERT_GT(framesUntil([&] { return w->getStatus() == WorldStatus::Cleared; }, 60), 0);
    EXPECT_FLOAT_EQ(w->getPlayer()->getRotateSpeed(), -360.0f);
    const float before = w->getPlayer()->getRotation();
    frames(60);
    EXPECT_NEAR(w->getPlayer()->getRotation() - before, -180.0f, 1e-2f);
}

// --- Scores --------------------------------------------------------------------------------------

struct GoalScoreCase {
    int halfSecondFrames;  // the play time in 0.5 s frames, so that it adds up exactly
    // Time limits in seconds. A time below bonus20 doubles the goal's score, and one below bonus15
    // but not below bonus20 pays one and a half times. From bonus15 on, the plain score is paid.
    float bonus15;
    float bonus20;
    int expected;
};

class GoalScoreTest : public CourseTest, public ::testing::WithParamInterface<GoalScoreCase> {};

TEST_P(GoalScoreTest, TimeBonusTakesTheTightestLimitNotYetReached) {
    const GoalScoreCase& c = GetParam();
    GameWorld* w = makeWorld();
    // The stick is kept far from the goal line, so time passes without the play ending.
    placeStick(Vec2{500, 500});
    setGoal(Vec2{0, 1900}, Vec2{100, 1900}, 1000, c.bonus15, c.bonus20);
    w->start();
    // Half a second is exact in binary, so the sum has no rounding error and can land precisely on
    // a limit. The physics steps are capped per frame, but the game time takes the full 0.5 s.
    for (int i = 0; i < c.halfSecondFrames; ++i) w->update(0.5f);
    ASSERT_EQ(w->getGameTime(), 0.5f * static_cast<float>(c.halfSecondFrames));
    EXPECT_EQ(w->calculateFinalScore(true), c.expected) << "time " << w->getGameTime();
}

// A time equal to a limit has missed it: 50 frames are 25 s and pay 1500, and 70 are 35 s and pay
// 1000. With both limits at 20 the middle bonus disappears, so the score drops from 2000 at 19.5 s
// straight to 1000 at 20 s.
INSTANTIATE_TEST_SUITE_P(Limits, GoalScoreTest,
                         ::testing::Values(GoalScoreCase{40, 35, 25, 2000},   // 20 s
                                           GoalScoreCase{49, 35, 25, 2000},   // 24.5 s
                                           GoalScoreCase{50, 35, 25, 1500},   // exactly 25 s
                                           GoalScoreCase{60, 35, 25, 1500},   // 30 s
                                           GoalScoreCase{70, 35, 25, 1000},   // exactly 35 s
                                           GoalScoreCase{90, 35, 25, 1000},   // 45 s
                                           GoalScoreCase{39, 20, 20, 2000},   // limits clamped equal
                                           GoalScoreCase{40, 20, 20, 1000}));

class CheckPointTest : public CourseTest {
protected:
    // Three lines across x 100..300 at y 300, 500 and 700 worth 20, 50 and 80 percent of 1000.
    GameWorld* threeCheckPoints() {
        GameWorld* w = makeWorld();
        placeStick(Vec2{200, 200});
        // The order of these calls is the course order, and the test of the next checkpoint
        // depends on it.
        addCheckPoint(Vec2{100, 300}, Vec2{300, 300}, 20);
        addCheckPoint(Vec2{100, 500}, Vec2{300, 500}, 50);
        addCheckPoint(Vec2{100, 700}, Vec2{300, 700}, 80);
        setGoal(Vec2{100, 1500}, Vec2{300, 1500}, 1000);
        w->start();
        return w;
    }
    // Steps of 2 points bring the stick within reach of each line in turn. No frames are needed,
    // since checkpoints are tested in the move. The assertion ends this helper alone, not the test
    // that called it.
    void moveUpTo(GameWorld* w, float y) {
        while (w->getPlayer()->getPositionY() < y) ASSERT_TRUE(w->processPlayerMove(Vec2{0, 2}));
    }
};

TEST_F(CheckPointTest, FailedPlayEarnsTheShareOfTheLastCheckPointPassed) {
    GameWorld* w = threeCheckPoints();
    // Before the first checkpoint there is no share to pay, so a failed play earns 0.
    EXPECT_EQ(w->calculateFinalScore(false), 0);
    // At y 260 the stick is 40 points short of the first line, too far to count. At 290 it is 10
    // points away and counts, which pays 20 percent of 1000, or 200.
    moveUpTo(w, 260);
    EXPECT_EQ(w->getCheckPointComp()->getPoint(), 0);
    moveUpTo(w, 290);
    EXPECT_EQ(w->getCheckPointComp()->getPoint(), 1);
    EXPECT_EQ(w->calculateFinalScore(false), 200);
    moveUpTo(w, 560);
    EXPECT_EQ(w->getCheckPointComp()->getPoint(), 2);
    EXPECT_EQ(w->calculateFinalScore(false), 500);
    // Going back never lowers the count.
    for (int i = 0; i < 200; ++i) w->processPlayerMove(Vec2{0, -2});
    // 200 moves of -2 take the stick from 560 down to 160, back across two lines it had already
    // passed.
    EXPECT_EQ(w->getCheckPointComp()->getPoint(), 2);
}

TEST_F(CheckPointTest, OnlyTheNextCheckPointInCourseOrderCounts) {
    GameWorld* w = threeCheckPoints();
    // The move crosses y 300 on its way from 200 to 500, yet the first checkpoint is not counted.
    // What matters is where a move ends, not what lies between.
    ASSERT_TRUE(w->processPlayerMove(Vec2{0, 300}));  // straight onto the second line
    EXPECT_EQ(w->getCheckPointComp()->getPoint(), 0);
    ASSERT_TRUE(w->processPlayerMove(Vec2{0, -200}));  // back onto the first
    EXPECT_EQ(w->getCheckPointComp()->getPoint(), 1);
    // From 300 to 700 the stick jumps over the second line and lands on the third. The second is
    // the next one due, so the count stays at 1.
    ASSERT_TRUE(w->processPlayerMove(Vec2{0, 400}));  // the third is not next
    EXPECT_EQ(w->getCheckPointComp()->getPoint(), 1);
}

// --- Spin pads -----------------------------------------------------------------------------------

class SpinPadTest : public CourseTest {
protected:
    GimmickSprite* addPad(GameWorld* w, const Vec2& p) {
        GimmickSprite* pad = GimmickSprite::create();
        pad->setPosition(p);
        // The pad goes into two places: the scene tree, which draws it and runs its fade, and the
        // gimmick list, which the touch test walks.
        w->addChild(pad, 8, 8);
        w->getGimmicks().push_back(pad);
        // The box is a copy of the bounds, so it has to be taken after the position is set.
        pad->setBox(pad->getBoundingBox());
        return pad;
    }
};

TEST_F(SpinPadTest, TouchReversesTheSpinOnceAndThePadFadesAway) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 200});
    // The RefPtr keeps the pad alive after the world removes it, so its status and parent can
    // still be read.
    engine::RefPtr<GimmickSprite> near = addPad(w, Vec2{200, 221});  // 21 from the centre: within sqrt(20^2 + 64)
    engine::RefPtr<GimmickSprite> far = addPad(w, Vec2{200, 330});
    w->start();

    frames(1);
    EXPECT_FLOAT_EQ(w->getPlayer()->getRotateSpeed(), -60.0f);
    EXPECT_EQ(near->getStatus(), 1);
    EXPECT_EQ(far->getStatus(), 0);
    // A touched pad leaves the list at once but stays in the scene while it fades. This is what
    // stops the same pad from reversing the spin again on the next frame.
    EXPECT_EQ(w->getGimmicks(), (std::vector<GimmickSprite*>{far.get()}));
    EXPECT_EQ(playedCount("SE_Spin.mp3"), 1);

    // After 30 frames, or half a second, the pad is still fading, and two frames later it is gone
    // from the scene.
    frames(29);
    EXPECT_EQ(near->getParent(), w);
    frames(2);
    EXPECT_EQ(near->getParent(), nullptr);
    EXPECT_EQ(far->getParent(), w);
    EXPECT_FLOAT_EQ(w->getPlayer()->getRotateSpeed(), -60.0f);
    EXPECT_EQ(playedCount("SE_Spin.mp3"), 1);
}

TEST_F(SpinPadTest, StickBodyLineReachesAPadBesideIt) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 200});
    engine::RefPtr<GimmickSprite> pad = addPad(w, Vec2{240, 215});  // 42.7 from the centre, 15 beside the stick
    w->start();
    frames(1);
    // At 42.7 points the pad is far outside the 21.5 of the centre test, so it is the distance of
    // 15 to the stick's line that counts as the touch.
    EXPECT_TRUE(w->getGimmicks().empty());
    EXPECT_EQ(pad->getStatus(), 1);
    EXPECT_FLOAT_EQ(w->getPlayer()->getRotateSpeed(), -60.0f);
}

TEST_F(SpinPadTest, SlowerSpinReversesToMinusThirtyDegreesPerSecond) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 200});
    addPad(w, Vec2{200, 221});
    w->activateItem(ItemType::Slow);
    w->start();
    frames(1);
    // Read after the first frame, which holds the reversal, so the next 60 frames show the new
    // spin alone: -60 halved by the slow item is -30 degrees in one second.
    const float before = w->getPlayer()->getRotation();
    frames(60);
    EXPECT_NEAR(w->getPlayer()->getRotation() - before, -30.0f, 1e-3f);
}

// A 40-point pad against the 100 x 10 stick at (200, 200), turned one degree by the time the pads
// are tested. Above the centre only the centre-distance test reaches 21.5 points (the body line's
// band is 21.2 wide there); beyond the stick's end only the line test's end branch does.
struct PadCase {
    const char* what;
    // Centre of the pad, in course points.
    Vec2 pad;
    bool touched;
};

void PrintTo(const PadCase& c, std::ostream* os) { *os << c.what; }

class SpinPadReachTest : public SpinPadTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(SpinPadReachTest, ReachesTheCentreDistanceAndTheStickEnds) {
    const PadCase& c = GetParam();
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 200});
    engine::RefPtr<GimmickSprite> pad = addPad(w, c.pad);
    w->start();
    frames(1);
    EXPECT_EQ(pad->getStatus(), c.touched ? 1 : 0);
    EXPECT_EQ(w->getGimmicks().empty(), c.touched);
    // The speed keeps its size and changes sign on a touch. An untouched pad leaves it at 60.
    EXPECT_FLOAT_EQ(w->getPlayer()->getRotateSpeed(), c.touched ? -60.0f : 60.0f);
}

// The centre test reaches sqrt(20^2 + 64) = 21.54 points, so 21.3 touches and 21.7 does not. The
// stick ends at x 250, which puts the other two pads 18 and 23 points past it. Both are more than
// 60 points from the centre, so the centre test plays no part there.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SpinPadReachTest,
    ::testing::Values(PadCase{"centre 21.3 away, outside the line's band", Vec2{200, 221.3f}, true},
                      PadCase{"centre 21.7 away", Vec2{200, 221.7f}, false},
                      PadCase{"18 beyond the stick's end", Vec2{268, 200}, true},
                      PadCase{"23 beyond the stick's end", Vec2{273, 200}, false}));

// --- Culling ---------------------------------------------------------------------------------------

struct EdgeCase {
    const char* what;
    Vec2 position;  // world point of a 32 x 32 enemy; the course is not scrolled
    bool onScreen;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }

class CullingTest : public CourseTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(CullingTest, EnemyTouchingTheWindowEdgeCountsAsOnScreen) {
    const EdgeCase& c = GetParam();
    GameWorld* w = makeWorld();
    placeStick(Vec2{100, 100});
    // Centring a stick at (100, 100) in the 320 x 480 window would shift the course by (60, 140),
    // but the scroll stops at 0. With no scroll, course points and window points are the same.
    ASSERT_EQ(w->getPosition(), (Vec2{0, 0}));
    EnemySprite* enemy = EnemySprite::create();
    b2Body* body = ObstacleBody::createStatic(w->getB2World(), c.position, enemy);
    enemy->setB2Body(body);
    // Half a metre is 16 points, so the circle fits the 32-point picture.
    ObstacleBody::addCircle(body, 0.5f);
    enemy->setPosition(c.position);
    w->addChild(enemy, 10, 10);
    // Culling works on this list, so being a child of the world is not enough.
    w->getJustRotateEnemies().push_back(enemy);
    w->start();

    frames(1);
    // Picture and body must change together: a hidden enemy with an enabled body could still hit
    // the stick.
    EXPECT_EQ(body->IsEnabled(), c.onScreen) << c.what;
    EXPECT_EQ(enemy->isVisible(), c.onScreen) << c.what;
}

// The enemy extends 16 points from its centre. At x -16 its right edge lies exactly on 0 and
// counts as on screen, and one more point takes it off. The same holds at 320, 0 and 480.
INSTANTIATE_TEST_SUITE_P(WindowEdges, CullingTest,
                         ::testing::Values(EdgeCase{"right edge on x 0", {-16, 240}, true},
                                           EdgeCase{"a point further left", {-17, 240}, false},
                                           EdgeCase{"left edge on x 320", {336, 240}, true},
                                           EdgeCase{"a point further right", {337, 240}, false},
                                           EdgeCase{"top edge on y 0", {160, -16}, true},
                                           EdgeCase{"a point further down", {160, -17}, false},
                                           EdgeCase{"bottom edge on y 480", {160, 496}, true},
                                           EdgeCase{"a point further up", {160, 497}, false},
                                           EdgeCase{"well inside", {160, 240}, true}));

TEST_F(CourseTest, CullingFollowsTheScrolledCourse) {
    GameWorld* w = makeWorld();
    // The window is 320 wide and centres on the stick: 160 - 600 = -440.
    placeStick(Vec2{600, 240});  // scrolls the course to x -440
    ASSERT_FLOAT_EQ(w->getPositionX(), -440.0f);
    std::vector<EnemySprite*> enemies;
    // Scrolled by -440, these two land at window x -16 and -17, the same two sides of the left
    // edge as in the unscrolled cases.
    for (float x : {424.0f, 423.0f}) {
        EnemySprite* enemy = EnemySprite::create();
        enemy->setB2Body(ObstacleBody::createStatic(w->getB2World(), Vec2{x, 240}, enemy));
        enemy->setPosition(Vec2{x, 240});
        w->addChild(enemy, 10, 10);
        w->getJustRotateEnemies().push_back(enemy);
        enemies.push_back(enemy);
    }
    w->start();
    frames(1);
    EXPECT_TRUE(enemies[0]->isVisible());
    EXPECT_TRUE(enemies[0]->getB2Body()->IsEnabled());
    EXPECT_FALSE(enemies[1]->isVisible());
    EXPECT_FALSE(enemies[1]->getB2Body()->IsEnabled());
}

TEST_F(CourseTest, BorderPicturesShowWithinFiftyPointsOfTheScreen) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{100, 100});
    std::vector<engine::Scale9Sprite*> borders;
    // Each border is 100 wide and starts at its x. At -150 it ends at -50, just within the margin,
    // and at 370 it starts 50 past the right edge at 320. One point further out on either side
    // hides it.
    for (float x : {-150.0f, -151.0f, 370.0f, 371.0f, 100.0f}) {
        engine::Scale9Sprite* border = engine::Scale9Sprite::createWithSpriteFrameName("main_enemy_1.png");
        ASSERT_NE(border, nullptr);
        border->setContentSize(engine::Size(100, 18));
        // With the anchor at the left end, x is where the border starts, not its middle.
        border->setAnchorPoint(Vec2{0, 0.5f});
        border->setPosition(Vec2{x, 240});
        w->addChild(border, 5, 5);
        borders.push_back(border);
    }
    w->setBorderArray(borders);
    w->start();
    frames(1);
    const std::vector<bool> expected{true, false, true, false, true};
    for (std::size_t i = 0; i < borders.size(); ++i) {
        EXPECT_EQ(borders[i]->isVisible(), expected[i]) << "border at x " << borders[i]->getPositionX();
    }
}

TEST_F(CourseTest, BorderPicturesAreCulledWhereTheScrolledCourseShowsThem) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{900, 1900});  // the course scrolled to (-680, -1520)
    // Centring on the stick would need (-740, -1660), but the scroll is held at these values.
    ASSERT_EQ(w->getPosition(), (Vec2{-680, -1520}));
    struct Case {
        Vec2 position;
        bool visible;
    };
    // Adding -680 turns 530 and 529 into -150 and -151, and 1050 and 1051 into 370 and 371, the
    // same limits as without scroll. The last border would be visible if its course position were
    // tested directly, so it catches culling that forgets the scroll.
    const std::vector<Case> cases{{{530, 1760}, true},  {{529, 1760}, false}, {{1050, 1760}, true},
                                  {{1051, 1760}, false}, {{700, 1760}, true},  {{100, 240}, false}};
    std::vector<engine::Scale9Sprite*> borders;
    for (const Case& c : cases) {
        engine::Scale9Sprite* border = engine::Scale9Sprite::createWithSpriteFrameName("main_enemy_1.png");
        ASSERT_NE(border, nullptr);
        border->setContentSize(engine::Size(100, 18));
        border->setAnchorPoint(Vec2{0, 0.5f});
        border->setPosition(c.position);
        w->addChild(border, 5, 5);
        borders.push_back(border);
    }
    w->setBorderArray(borders);
    w->start();
    frames(1);
    for (std::size_t i = 0; i < borders.size(); ++i) {
        EXPECT_EQ(borders[i]->isVisible(), cases[i].visible)
            << "border at " << cases[i].position.x << ", " << cases[i].position.y;
    }
}

TEST_F(CourseTest, ViewFollowsTheGlideToTheGoalMarker) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{500, 1000});
    w->getPlayer()->setRotateSpeed(0.0f);
    setGoal(Vec2{400, 1050}, Vec2{600, 1050}, 1000);
    w->getPlayer()->setGoalPoint(Vec2{500, 1200});
    w->start();
    // The moves run without frames until the stick is 24 points from the line, at y 1026. The
    // limit of 100 keeps a goal that never triggers from hanging the test.
    for (int i = 0; i < 100 && w->getStatus() == WorldStatus::Playing; ++i) w->processPlayerMove(Vec2{0, 2});
    ASSERT_EQ(w->getStatus(), WorldStatus::GoalRun);
    const float start = w->getPlayer()->getGoalStart().y;
    // The view is centred on the stick when the glide begins: 240 - 1026 = -786.
    EXPECT_FLOAT_EQ(w->getPositionY(), 240.0f - start);

    ASSERT_GT(framesUntil([&] { return w->getStatus() == WorldStatus::Cleared; }, 40), 0);
    // The view keeps the gliding stick in the middle; the last step of the glide may overshoot
    // the marker by one frame's travel before the stick is set on it.
    const float frameTravel = 2.0f * (1200.0f - start) / 60.0f;
    EXPECT_NEAR(w->getPositionY(), 240.0f - 1200.0f, frameTravel + 0.5f);
    EXPECT_FLOAT_EQ(w->getPositionX(), 160.0f - 500.0f);
}

// --- The contact list ------------------------------------------------------------------------------

TEST(ContactListenerTest, KeepsOverlapsInTheOrderTheyBeganUntilTheyEnd) {
    // No gravity, so the bodies stay where the test puts them and overlaps change only when it
    // moves or adds one.
    b2World physics(b2Vec2(0, 0));
    MyContactListener listener(nullptr);
    physics.SetContactListener(&listener);

    // Builds a one-metre square sensor at the given x. CreateFixture copies the shape, so the
    // local box may go out of scope afterwards.
    auto sensorBody = [&physics](b2BodyType type, float x, uint16_t category, uint16_t mask) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, 0);
        b2Body* body = physics.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = true;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        body->CreateFixture(&fixture);
        return body;
    };
    b2Body* stick = sensorBody(b2_dynamicBody, 0, physics::kCategoryStick, physics::kMaskStick);
    // Squares of half width 0.5 at 0 and 0.8 overlap by 0.2 m, so the next step begins a contact.
    b2Body* first = sensorBody(b2_staticBody, 0.8f, physics::kCategoryObstacle, physics::kMaskObstacle);
    physics.Step(1.0f / 60.0f, 1, 1);
    ASSERT_EQ(listener.getContacts().size(), 1u);
    // This pair has no contact box in it, so no meeting point is worked out and the record keeps
    // (0, 0).
    EXPECT_EQ(listener.getContacts()[0].x, 0.0f);
    EXPECT_EQ(listener.getContacts()[0].y, 0.0f);

    // On the other side of the stick, 1.6 m from the first body, so it overlaps the stick alone
    // and adds a single record.
    b2Body* second = sensorBody(b2_staticBody, -0.8f, physics::kCategoryObstacle, physics::kMaskObstacle);
    physics.Step(1.0f / 60.0f, 1, 1);
    ASSERT_EQ(listener.getContacts().size(), 2u);
    // Box2D decides which fixture is A and which is B, so the checks below accept either order.
    auto bodiesOf = [](const MyContactListener::ContactRecord& r) {
        return std::make_pair(r.fixtureA->GetBody(), r.fixtureB->GetBody());
    };
    const auto firstPair = bodiesOf(listener.getContacts()[0]);
    EXPECT_TRUE(firstPair.first == first || firstPair.second == first);

    // Moving the body does not end the contact by itself. The listener hears of it during the next
    // step, and then the older record goes and the newer one stays.
    first->SetTransform(b2Vec2(5, 0), 0);
    physics.Step(1.0f / 60.0f, 1, 1);
    ASSERT_EQ(listener.getContacts().size(), 1u);
    const auto left = bodiesOf(listener.getContacts()[0]);
    EXPECT_TRUE(left.first == second || left.second == second);
    EXPECT_TRUE(left.first == stick || left.second == stick);
}

TEST(ContactListenerTest, ContactBoxRecordsWhereItMetTheBorder) {
    b2World physics(b2Vec2(0, 0));
    MyContactListener listener(nullptr);
    physics.SetContactListener(&listener);
    b2BodyDef dynamicDef;
    dynamicDef.type = b2_dynamicBody;
    b2Body* stick = physics.CreateBody(&dynamicDef);
    b2PolygonShape box;
    // Half sizes in metres, so the box runs from x -1 to 1 and its right end lies on the wall
    // built below at 32 points, or 1 m.
    box.SetAsBox(1.0f, 0.1f);
    b2FixtureDef contactBox;
    contactBox.shape = &box;
    contactBox.isSensor = true;
    // This category is what makes the listener work out a meeting point. The plain stick sensor in
    // the test above records none.
    contactBox.filter.categoryBits = physics::kCategoryStickContact;
    contactBox.filter.maskBits = physics::kMaskStickContact;
    stick->CreateFixture(&contactBox);

    // A wall across the box's right end, one metre from the stick's centre.
    WorldConstructor::createBorderBody(&physics, {Vec2{32, -64}, Vec2{32, 64}});

    physics.Step(1.0f / 60.0f, 1, 1);
    ASSERT_EQ(listener.getContacts().size(), 1u);
    // The point comes from the overlap of the two shapes and not from an exact crossing, so it is
    // allowed to be off by 0.15 m.
    EXPECT_NEAR(listener.getContacts()[0].x, 1.0f, 0.15f);
    EXPECT_NEAR(listener.getContacts()[0].y, 0.0f, 0.15f);
}

}  // namespace
}  // namespace pelmora
