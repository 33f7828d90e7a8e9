// The disc that shrinks and grows: its cycle of phases and pauses, the drawn size matching the
// body, and a disc growing in place reaching a stick beyond where it started.
#include <gtest/gtest.h>

#include <vector>

#include "game/obstacles/enemy_sprite11.h"
#include "game/play/hp_component.h"
#include "tests/game/play/course_fixture.h"

namespace pelmora {
namespace {

using engine::Vec2;
using testing::CourseTest;
using testing::kFrame;

class EnemySprite11Test : public CourseTest {
protected:
    EnemySprite11* placeDisc(GameWorld* w, const Vec2& p, float radius) {
        EnemySprite11* disc = EnemySprite11::create();
        b2Body* body = ObstacleBody::createStatic(w->getB2World(), p, disc);
        disc->setB2Body(body);
        ObstacleBody::addCircle(body, radius / 32.0f);
        w->addChild(disc, 10, 10);
        disc->setPosition(p);
        return disc;
    }
    static float radiusOf(EnemySprite11* disc) {
        return disc->getB2Body()->GetFixtureList()->GetShape()->m_radius * 32.0f;
    }
};

TEST_F(EnemySprite11Test, StartsShrinkingWithItsFrameAsTheUnitRadius) {
    engine::RefPtr<EnemySprite11> disc = EnemySprite11::create();
    EXPECT_EQ(disc->getType(), EnemySprite::Type11);
    EXPECT_TRUE(shows(disc, "main_enemy_11.png"));
    EXPECT_EQ(disc->getEnemy11Status(), EnemySprite11::Shrinking);
    EXPECT_FLOAT_EQ(disc->getBaseRadius(), testing::kEnemyFrame * 0.5f);
}

TEST_F(EnemySprite11Test, ShrinksPausesGrowsAndPausesInTurn) {
    GameWorld* w = makeWorld();
    EnemySprite11* disc = placeDisc(w, Vec2{160, 240}, 40);
    disc->setScaleMin(10);
    disc->setScaleMax(40);
    disc->setScaleMinSpeed(30);
    disc->setScaleMaxSpeed(30);
    disc->setScaleMinDelay(1);
    disc->setScaleMaxDelay(1);

    // Steps at which the phase changed, and the phase it changed to.
    std::vector<std::pair<int, int>> changes;
    int status = disc->getEnemy11Status();
    for (int step = 1; step <= 310; ++step) {
        disc->update(kFrame);
        if (disc->getEnemy11Status() != status) {
            status = disc->getEnemy11Status();
            changes.emplace_back(step, status);
            if (status == EnemySprite11::WaitAtMin) {
                EXPECT_FLOAT_EQ(radiusOf(disc), 10.0f);
                EXPECT_FLOAT_EQ(disc->getScale(), 10.0f / disc->getBaseRadius());
            }
            if (status == EnemySprite11::WaitAtMax) {
                EXPECT_FLOAT_EQ(radiusOf(disc), 40.0f);
                EXPECT_FLOAT_EQ(disc->getScale(), 40.0f / disc->getBaseRadius());
            }
        }
        EXPECT_NEAR(disc->getScale() * disc->getBaseRadius(), radiusOf(disc), 1e-4f) << "step " << step;
    }
    const std::vector<int> expectedPhases{EnemySprite11::WaitAtMin, EnemySprite11::Growing, EnemySprite11::WaitAtMax,
                                          EnemySprite11::Shrinking, EnemySprite11::WaitAtMin};
    ASSERT_EQ(changes.size(), expectedPhases.size());
    // One second each: 30 points at 30 points a second, or a one-second pause.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, expectedPhases[i]);
        EXPECT_NEAR(changes[i].first, 60 * static_cast<int>(i + 1), 2) << "change " << i;
    }
}

TEST_F(EnemySprite11Test, DiscGrowingInPlaceReachesAStickBeyondItsStartingSize) {
    GameWorld* w = makeWorld();
    placeStick(Vec2{200, 200});
    w->getPlayer()->setRotateSpeed(0.0f);
    // 50 points above the stick, starting at radius 10: far out of reach until it grows.
    EnemySprite11* disc = placeDisc(w, Vec2{200, 250}, 10);
    disc->setEnemy11Status(EnemySprite11::Growing);
    disc->setScaleMin(10);
    disc->setScaleMax(60);
    disc->setScaleMaxSpeed(60);
    disc->setScaleMaxDelay(10);
    w->getJustRotateEnemies().push_back(disc);
    w->start();

    int frame = 0;
    while (w->getPlayer()->getHpComp()->getCurrentHP() > 0 && frame < 90) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(w->getPlayer()->getHpComp()->getCurrentHP(), 0);
    // The stick's hub circle reaches 4.8 points above its centre line.
    EXPECT_GE(radiusOf(disc), 44.0f);
    EXPECT_LE(radiusOf(disc), 48.0f);
}

}  // namespace
}  // namespace pelmora
