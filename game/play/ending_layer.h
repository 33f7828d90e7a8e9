// EndingLayer: the overlay laid over a play that has ended. A logo drops in, the score panel
// shows and the score counts up with a drum roll; after a clear the time bonus counts on, the
// video offer may follow on some plays, and a watched video counts the coins on to double. It
// holds the two numbers the scene takes at the very end: the play's score and its coins.
#pragma once

#include "engine/math/rect.h"
#include "game/screens/base_pop_up_layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace pelmora {

class GameLayer;
class GameWorld;

class EndingLayer : public BasePopUpLayer {
public:
    // Children by tag (= z-order); the label and the bonus picture sit inside the panel.
    static constexpr int kTagLogo = 0;
    static constexpr int kTagScoreFrame = 1;
    static constexpr int kTagScoreLabel = 3;
    static constexpr int kTagBonusSprite = 4;
    static constexpr int kTagMovieLayer = 5;
    // Seconds between the steps, and between two counted values.
    static constexpr float kStepDelay = 0.75f;
    static constexpr float kCountInterval = 1.0f / 30.0f;
    static constexpr int kCountStep = 10;
    // A count-up takes at most this many steps (30 s at kCountInterval); one that would need more
    // (a goal score near the int range) takes larger steps instead of lasting for months.
    static constexpr int kMostCountSteps = 900;
    // The step of a count from `from` to `to`: kCountStep, or larger for a count beyond
    // kMostCountSteps of them.
    static int countStepFor(int from, int to);

    static EndingLayer* create(bool cleared);
    virtual bool init(bool cleared);

    virtual int getScore() const { return score_; }
    virtual void setScore(int score) { score_ = score; }
    virtual int getScoreMovie() const { return scoreMovie_; }
    virtual void setScoreMovie(int score) { scoreMovie_ = score; }
    virtual GameLayer* getGameLayer() const { return gameLayer_; }
    // Held, not owned.
    virtual void setGameLayer(GameLayer* layer) { gameLayer_ = layer; }

    int getShownScore() const { return shownScore_; }
    float getBonusRate() const { return bonusRate_; }
    bool getCleared() const { return cleared_; }

    // The steps, each started by the one before.
    void startAnimation();
    void showScoreFrame();
    void showScoreLabel();
    void calculateScore();
    void updateScore(float dt);
    void showBonus();
    void calculateBonus();
    void updateBonus(float dt);
    void showMovieLayer();
    // A video was watched to the end: the coins count on to double.
    void showMovieBonus();
    void calculateMovieBonus();
    void updateMovieBonus(float dt);

    // A drum roll still looping (the play left for the title mid-count) stops with the overlay.
    void onExit() override;

    // Scale to 1.3 and back, 0.15 s each way.
    static void popAction(engine::Node* node);

    engine::Sprite* getScoreFrame() const;
    engine::Label* getScoreLabel() const;
    engine::Sprite* getBonusSprite() const;

    // The time-bonus multiplier of a play that took `gameTime` seconds (1 without one).
    static float bonusRateFor(const GameWorld& world);

protected:
    EndingLayer() = default;

private:
    bool init() override { return BasePopUpLayer::init(); }
    GameWorld* getWorld() const;
    void showShownScore();
    void startDrumRoll();
    void stopDrumRoll();
    void playPointSound();
    // Runs `step` after the step delay, as an action of this layer (it stops while paused).
    void later(void (EndingLayer::*step)());
    void endPlay();
    // One step of the running count, stopping at the largest int.
    void advanceShownScore();

    int score_ = 0;
    int scoreMovie_ = 0;
    int shownScore_ = 0;
    int countStep_ = kCountStep;
    float bonusRate_ = 0.0f;
    bool cleared_ = false;
    unsigned int drumRollSound_ = 0;
    unsigned int pointSound_ = 0;
    GameLayer* gameLayer_ = nullptr;
    engine::Rect panelBox_;
};

}  // namespace pelmora
