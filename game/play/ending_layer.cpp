// The end-of-play overlay: the logo, the panel and the three count-ups.
#include "game/play/ending_layer.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "game/app/sound_manager.h"
#include "game/bridge/native_interface.h"
#include "game/play/game_layer.h"
#include "game/play/game_scene.h"
#include "game/play/game_world.h"
#include "game/play/goal_point.h"
#include "game/play/movie_layer.h"
#include "game/save/private_user_default.h"

namespace pelmora {

namespace {
// Runs the overlay as a chain of short steps, in which a step arranges the next through later() or
// through a repeating count. init() builds the hidden panel and sets the logo moving; the panel,
// the label and the first count follow. A failed play goes from that count to endPlay(), while a
// cleared one goes on to the bonus count and perhaps the video offer. shownScore_ climbs towards
// score_ or scoreMovie_, the two totals the scene reads at the end. setGameLayer() must be called
// before the delayed steps run, since they reach the world through it.
constexpr const char* kScoreKey = "ending_score";
constexpr const char* kBonusKey = "ending_bonus";
constexpr const char* kMovieBonusKey = "ending_movie_bonus";
constexpr const char* kDrumRoll = "SE_DrumRoll.mp3";
constexpr const char* kGetPoint = "SE_GetPoint.mp3";
constexpr const char* kPts = "pts";
}  // namespace

EndingLayer* EndingLayer::create(bool cleared) {
    auto* layer = new EndingLayer();
    if (!layer->init(cleared)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A missing picture or font makes this fail and create() return null; GameLayer::gameEnd() then
// ends the play without the overlay. The game layer is handed over only after create(), so nothing
// in here may ask for the world.
bool EndingLayer::init(bool cleared) {
    if (!BasePopUpLayer::init()) return false;
    cleared_ = cleared;
    shownScore_ = score_ = scoreMovie_ = 0;
    bonusRate_ = 0.0f;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);

    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("main_frame_score.png");
    if (!panel) return false;
    panel->setPosition(engine::Vec2(win.width / 2.0f, win.height / 2.0f));
    panel->setVisible(false);
    addChild(panel, kTagScoreFrame, kTagScoreFrame);
    // Taken before the panel is scaled to 0.9 below, so the logo heights here and in
    // startAnimation() are both measured from the panel at its first size.
    panelBox_ = panel->getBoundingBox();

    char name[64];
    std::snprintf(name, sizeof name, "main_logo_stageclear_%d.png", 1);
    engine::Sprite* logo = engine::Sprite::createWithSpriteFrameName(cleared ? name : "main_logo_gameover.png");
    if (!logo) return false;
    logo->setScale(logo->getScale() * 0.85f);
    const engine::Size logoSize = logo->getBoundingBox().size;
    // The clear logo waits beyond the right edge, already at its final height, and slides in
    // sideways; the game-over logo waits above the top edge and drops. Half the logo's size is
    // added so that none of it shows yet.
    if (cleared) {
        logo->setPosition(engine::Vec2(win.width + logoSize.width / 2.0f, panelBox_.getMaxY() + 0.65f * logoSize.height));
    } else {
        logo->setPosition(engine::Vec2(win.width / 2.0f, win.height + logoSize.height / 2.0f));
    }
    addChild(logo, kTagLogo, kTagLogo);

    const engine::Size panelSize = panel->getContentSize();
    char text[32];
    std::snprintf(text, sizeof text, "0%s", kPts);
    engine::Label* label = engine::Label::createWithBMFont("fonts/main_font_score_new.fnt", text);
    if (!label) return false;
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    label->setPosition(engine::Vec2(panelSize.width / 2.0f, panelSize.height / 2.0f));
    // Hidden on its own besides the hidden panel, so that the panel can appear one step before its
    // number.
    label->setVisible(false);
    panel->addChild(label, kTagScoreLabel, kTagScoreLabel);

    if (cleared) {
        engine::Sprite* bonus = engine::Sprite::createWithSpriteFrameName("main_time_bonus_1.5.png");
        if (!bonus) return false;
        bonus->setPosition(engine::Vec2(panelSize.width / 2.0f, bonus->getContentSize().height));
        bonus->setVisible(false);
        panel->addChild(bonus, kTagBonusSprite, kTagBonusSprite);
    }

    panel->setScale(panel->getScale() * 0.9f);
    startAnimation();
    return true;
}

engine::Sprite* EndingLayer::getScoreFrame() const { return dynamic_cast<engine::Sprite*>(getChildByTag(kTagScoreFrame)); }

engine::Label* EndingLayer::getScoreLabel() const {
    engine::Sprite* panel = getScoreFrame();
    return panel ? dynamic_cast<engine::Label*>(panel->getChildByTag(kTagScoreLabel)) : nullptr;
}

engine::Sprite* EndingLayer::getBonusSprite() const {
    engine::Sprite* panel = getScoreFrame();
    return panel ? dynamic_cast<engine::Sprite*>(panel->getChildByTag(kTagBonusSprite)) : nullptr;
}

GameWorld* EndingLayer::getWorld() const { return gameLayer_ ? gameLayer_->getGameWorld() : nullptr; }

// The last limit not yet reached wins, so the order of the list matters: with 20 s at 1.5 followed
// by 10 s at 2.0, a play of 15 s gets 1.5 and one of 8 s gets 2.0. A time equal to a limit counts
// as reached.
float EndingLayer::bonusRateFor(const GameWorld& world) {
    // The same walk as the final score: each limit not yet reached gives its multiplier, and the
    // first one reached ends the walk.
    float rate = 1.0f;
    const GoalPoint* goal = world.getGoal();
    if (!goal) return rate;
    for (const GoalPoint::Bonus& bonus : goal->getBonus()) {
        if (!(world.getGameTime() < bonus.timeLimit)) break;
        rate = bonus.multiplier;
    }
    return rate;
}

void EndingLayer::popAction(engine::Node* node) {
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.3f), engine::ScaleTo::create(0.15f, 1.0f)));
}

// Returns at once: whatever the caller does after this line still happens before the step runs.
void EndingLayer::later(void (EndingLayer::*step)()) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kStepDelay),
                                       engine::CallFunc::create([this, step] { (this->*step)(); })));
}

void EndingLayer::showShownScore() {
    if (engine::Label* label = getScoreLabel()) {
        char text[32];
        std::snprintf(text, sizeof text, "%d%s", shownScore_, kPts);
        label->setString(text);
    }
}

// Only one handle is kept, so a running roll has to be stopped before another starts, or it could
// no longer be stopped from here.
void EndingLayer::startDrumRoll() {
    drumRollSound_ = SoundManager::getInstance()->playSound(kDrumRoll, true, 1.0f, 0.0f, 1.0f);
}

// A handle of 0 means no roll is running, which lets updateScore() and onExit() call this without
// knowing whether one was started.
void EndingLayer::stopDrumRoll() {
    if (drumRollSound_) SoundManager::getInstance()->stopSound(drumRollSound_);
    drumRollSound_ = 0;
}

void EndingLayer::playPointSound() { pointSound_ = SoundManager::getInstance()->playSound(kGetPoint, false, 1.0f, 0.0f, 1.0f); }

void EndingLayer::endPlay() {
    ENGINE_LOG_INFO("play: the end-of-play count-up is over");
    GameScene* scene = gameLayer_ ? gameLayer_->getGameScene() : nullptr;
    if (scene) scene->gameEnd(cleared_);
}

void EndingLayer::onExit() {
    stopDrumRoll();
    BasePopUpLayer::onExit();
}

// The target is the same for both logos. The step that shows the panel hangs on the end of this
// move, so the rest of the chain waits for the logo to arrive.
void EndingLayer::startAnimation() {
    engine::Node* logo = getChildByTag(kTagLogo);
    if (!logo) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 target(win.width / 2.0f, panelBox_.getMaxY() + 0.65f * logo->getBoundingBox().size.height);
    logo->runAction(engine::Sequence::create(engine::EaseElasticOut::create(engine::MoveTo::create(0.5f, target), 0.5f),
                                             engine::CallFunc::create([this] { showScoreFrame(); })));
}

void EndingLayer::showScoreFrame() {
    if (engine::Node* panel = getScoreFrame()) panel->setVisible(true);
    later(&EndingLayer::showScoreLabel);
}

void EndingLayer::showScoreLabel() {
    engine::Label* label = getScoreLabel();
    if (label) label->setVisible(true);

    GameWorld* world = getWorld();
    const GoalPoint* goal = world ? world->getGoal() : nullptr;
    const int goalScore = goal ? goal->getScore() : 0;
    if (cleared_) {
        // The first count of a cleared play goes to the plain goal score. The rate found here
        // chooses the picture and the sounds; the total with the bonus comes from the world in
        // calculateBonus().
        score_ = goalScore;
        const float rate = world ? bonusRateFor(*world) : 1.0f;
        bonusRate_ = rate;
        if (engine::Sprite* bonus = getBonusSprite()) {
            // Without a bonus the picture gets an empty rectangle and draws nothing, though
            // showBonus() still runs its step. 1.5 and 2.0 are exact as floats, so comparing with
            // == works; a further multiplier would need its own picture and case.
            if (rate <= 1.0f) {
                bonus->setTextureRect(engine::Rect());
            } else if (rate == 1.5f) {
                bonus->setSpriteFrame("main_time_bonus_1.5.png");
            } else if (rate == 2.0f) {
                bonus->setSpriteFrame("main_time_bonus_2.png");
            }
        }
    } else {
        const int passed = world && world->getCheckPointComp() ? world->getCheckPointComp()->getPoint() : 0;
        // Check points count from 1 and the list from 0, so the last one passed sits at passed -
        // 1. At 40 percent of a goal score of 5000 the failed play scores 2000; with none passed
        // it scores 0.
        if (passed > 0 && world && static_cast<std::size_t>(passed) <= world->getCheckPoint().size()) {
            const float percent = world->getCheckPoint()[static_cast<std::size_t>(passed) - 1]->getScorePercent();
            score_ = clampedScore(static_cast<double>(percent * static_cast<float>(goalScore) / 100.0f));
        } else {
            bonusRate_ = 0.0f;
            score_ = 0;
        }
    }
    later(&EndingLayer::calculateScore);
    popAction(label);
}

// Up to 9000 points (900 steps of 10) the step stays 10. For 20000 the division rounds up to 23
// and then to the next ten, 30, which takes 667 steps. The distance is a long long so that neither
// the subtraction nor the rounding can overflow.
int EndingLayer::countStepFor(int from, int to) {
    const long long distance = static_cast<long long>(to) - from;
    if (distance <= static_cast<long long>(kCountStep) * kMostCountSteps) return kCountStep;
    // A larger count keeps its number of steps and takes bigger ones, still multiples of ten.
    const long long perStep = (distance + kMostCountSteps - 1) / kMostCountSteps;
    return static_cast<int>((perStep + kCountStep - 1) / kCountStep * kCountStep);
}

// A step may carry the number past the target by less than countStep_; the update methods then set
// the exact value on their next tick. With a target of 25 the label runs 10, 20, 30, 25.
void EndingLayer::advanceShownScore() {
    shownScore_ = static_cast<int>(std::min<long long>(2147483647LL, static_cast<long long>(shownScore_) + countStep_));
}

// The step size is fixed before the ticks begin. A score of 0 gets no drum roll and finishes on
// the first tick.
void EndingLayer::calculateScore() {
    countStep_ = countStepFor(shownScore_, score_);
    if (score_ > 0) startDrumRoll();
    schedule([this](float dt) { updateScore(dt); }, kCountInterval, kScoreKey);
}

void EndingLayer::updateScore(float) {
    if (shownScore_ < score_) {
        advanceShownScore();
    } else {
        shownScore_ = score_;
        // Unscheduled before the next step is arranged, so this branch runs once and the chain
        // cannot fork. A failed play skips the bonus steps, which leaves scoreMovie_ at 0 and so
        // earns no coins in GameScene::gameClear().
        unschedule(kScoreKey);
        if (score_ > 0) popAction(getScoreLabel());
        stopDrumRoll();
        playPointSound();
        if (cleared_) {
            later(&EndingLayer::showBonus);
        } else {
            later(&EndingLayer::endPlay);
        }
    }
    showShownScore();
}

void EndingLayer::showBonus() {
    engine::Sprite* bonus = getBonusSprite();
    if (bonus) {
        bonus->setVisible(true);
        popAction(bonus);
    }
    later(&EndingLayer::calculateBonus);
}

void EndingLayer::calculateBonus() {
    const GameWorld* world = getWorld();
    // Both totals start equal, so the scene sees more coins than points only after a video has
    // doubled scoreMovie_. Without a world the first score is kept for both. The count goes on
    // from the number already shown.
    score_ = scoreMovie_ = world ? world->calculateFinalScore(cleared_) : score_;
    countStep_ = countStepFor(shownScore_, score_);
    if (score_ > 0 && bonusRate_ > 1.0f) startDrumRoll();
    schedule([this](float dt) { updateBonus(dt); }, kCountInterval, kBonusKey);
}

void EndingLayer::updateBonus(float) {
    if (shownScore_ < score_) {
        advanceShownScore();
    } else {
        shownScore_ = score_;
        unschedule(kBonusKey);
        const int count = PrivateUserDefault::getPlayCount();
        const int frequency = bridge::getVideoAdFrequency();
        // With a frequency of 3 the offer comes at play counts 3, 6, 9 and so on. The tests for
        // zero come first, since a remainder by zero is undefined; a frequency of 0 means no
        // offer.
        if (count > 0 && frequency > 0 && count % frequency == 0) {
            later(&EndingLayer::showMovieLayer);
        } else {
            later(&EndingLayer::endPlay);
        }
        // The same rate test as in calculateBonus(), so the sounds and the pop belong to a count
        // that had something to add.
        if (bonusRate_ > 1.0f) {
            popAction(getScoreLabel());
            stopDrumRoll();
            playPointSound();
        }
    }
    showShownScore();
}

// After a successful offer no next step is arranged here: the chain rests until the movie layer
// acts on the two pointers it receives. They are set before it is added, so it has them when it
// enters.
void EndingLayer::showMovieLayer() {
    if (getChildByTag(kTagMovieLayer)) return;
    MovieLayer* movie = MovieLayer::create(cleared_);
    if (!movie) {
        // Without the offer the play must still end.
        endPlay();
        return;
    }
    movie->setGameLayer(gameLayer_);
    movie->setEndingLayer(this);
    addChild(movie, kTagMovieLayer, kTagMovieLayer);
}

void EndingLayer::showMovieBonus() {
    SoundManager::getInstance()->resumeBackgroundMusic();
    engine::Sprite* bonus = getBonusSprite();
    if (!bonus) {
        calculateMovieBonus();
        return;
    }
    bonus->setVisible(true);
    // The frame is swapped while the picture is faded out, so the change is not seen, and the
    // count starts only after the new picture is back. The captured pointer stays valid because
    // the picture itself runs the action.
    bonus->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.75f), engine::CallFunc::create([bonus] { bonus->setSpriteFrame("main_movie_bonus.png"); }),
        engine::FadeIn::create(0.75f), engine::CallFunc::create([bonus] { popAction(bonus); }),
        engine::CallFunc::create([this] { calculateMovieBonus(); })));
}

// Only the coins double: 4500 becomes 9000 while score_ keeps the points for the best score. The
// total is doubled in place, so a second call would double it again.
void EndingLayer::calculateMovieBonus() {
    // Doubled; a total beyond the largest int stops there rather than turning negative.
    const long long doubled = 2LL * scoreMovie_;
    scoreMovie_ = doubled > 2147483647LL ? 2147483647 : static_cast<int>(doubled);
    countStep_ = countStepFor(shownScore_, scoreMovie_);
    startDrumRoll();
    schedule([this](float dt) { updateMovieBonus(dt); }, kCountInterval, kMovieBonusKey);
}

void EndingLayer::updateMovieBonus(float) {
    if (shownScore_ < scoreMovie_) {
        advanceShownScore();
    } else {
        // The roll was started without a condition, so it is stopped without one too.
        shownScore_ = scoreMovie_;
        unschedule(kMovieBonusKey);
        later(&EndingLayer::endPlay);
        popAction(getScoreLabel());
        stopDrumRoll();
        playPointSound();
    }
    showShownScore();
}

}  // namespace pelmora
