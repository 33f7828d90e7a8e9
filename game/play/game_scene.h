// GameScene: the scene of one play of one stage. Over the course (GameLayer) it lays the HUD
// (time, stage, pause button, item indicators), the help hint with its tap-to-start prompt, the
// joystick, the item selection and the pause screen; it takes the play from its first tap to the
// result screen, storing the best score and the coins and unlocking the next stage on the way.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/core/scene.h"
#include "game/app/game_types.h"
#include "game/app/play_scene_control.h"
#include "game/app/run_report.h"
#include "game/play/item_use_delegate.h"
#include "game/screens/pause_delegate.h"

namespace engine {
class Label;
class Menu;
class Ref;
class Speed;
}  // namespace engine

namespace pelmora {

class GameLayer;
class InputLayer;
class JoyStickLayer;

class GameScene : public engine::Scene,
                  public PauseDelegate,
                  public ItemUseDelegate,
                  public PlaySceneControl,
                  public RunReportSource {
public:
    // Children by tag, each also the z-order.
    enum Tag : int {
        kTagGameLayer = 1,
        kTagJoyStick = 2,
        kTagTimeFrame = 6,
        kTagTimeLabel = 7,
        kTagStageLabel = 8,
        kTagPauseMenu = 9,
        kTagItemMenu = 10,
        kTagGhostSplit = 12,
        kTagHelpShade = 14,
        kTagTapToStart = 200,
        kTagChooseItem = 302,
        kTagHelpHint = 303,
        kTagPauseLayer = 304,
    };
    // Tags of the pictures inside an item indicator.
    static constexpr int kTagItemBack = 100;
    static constexpr int kTagItemFront = 101;
    // The pause between the end of the count-up and the result screen.
    static constexpr float kResultDelay = 2.0f;
    static constexpr const char* kMusic = "BGM_InGame.mp3";

    // A play scene, or null when it cannot be built (the stage's map unreadable or incomplete).
    static GameScene* sceneWithGameMode(GameMode mode, int stage);
    static GameScene* createWithGameMode(GameMode mode, int stage);
    virtual bool initWithGameMode(GameMode mode, int stage);
    // Makes the scene flow build its plays with this scene.
    static void registerPlayScene();

    virtual GameMode getGameMode() const { return gameMode_; }
    virtual int getStage() const { return stage_; }
    // The pause screen's buttons.
    void restartTouched() override;
    void titleTouched() override;
    void moreAppsTouched() override;
    // The elapsed play time the HUD shows, in seconds.
    virtual float getScore() const { return score_; }
    virtual void setScore(float score) { score_ = score; }
    bool getIsGameStart() const override { return isGameStart_; }
    virtual void setIsGameStart(bool start) { isGameStart_ = start; }
    bool getIsGameOver() const override { return isGameOver_; }
    virtual void setIsGameOver(bool over) { isGameOver_ = over; }

    void onEnter() override;

    // The steps of a play.
    void gameTapStart();
    void gameStart();
    void showChooseItem();
    void gameEnd(bool cleared);
    void gameClear(bool cleared);
    // Stores what the play earned (the unlock, the best score, the coins of a clear, written to
    // disk at once) as soon as the world ends it, so that quitting or a kill during the count-up
    // loses nothing. Once a play; gameClear then adds only what the video offer doubled.
    void recordResult(bool cleared);

    // Pausing: the pause screen over the play, the engine and the music held.
    void pauseGame(bool loading) override;
    void pauseTouched(engine::Ref* sender);

    // "%02.0f:%02d" of the time once it grows.
    void updateScore(float time);
    // The split to the ghost at a line just crossed, under the time for about a second.
    void showGhostSplit(float delta);
    void updateCanUseItem(ItemType item, bool canUse) override;
    void updateActionSpeed(float dt);

    static float getBestPoint(GameMode mode, int stage);
    static void setBestPoint(GameMode mode, int stage, float score);

    JoyStickLayer* getJoyStickLayer() const;
    GameLayer* getGameLayer() const;
    InputLayer* getInputLayer() const;
    engine::Label* getScoreLabel() const;
    engine::Menu* getPauseMenu() const;
    engine::Menu* getItemMenu() const;
    float getItemGap() const { return itemGap_; }
    engine::Speed* getSlowIconSpeed() const { return slowIconSpeed_.get(); }

    // The play's state for the run report.
    void addRunReportFields(engine::ValueMap& report) const override;

protected:
    GameScene() = default;

private:
    bool buildHud();
    void buildItemIndicators(float frameMidY, float left, float right);
    void setControlsEnabled(bool enabled);

    GameMode gameMode_ = GameMode::Normal;
    int stage_ = 0;
    float score_ = 0.0f;
    bool isGameStart_ = false;
    bool isGameOver_ = false;
    bool resultRecorded_ = false;
    int recordedCoins_ = 0;
    float itemGap_ = 0.0f;
    engine::RefPtr<engine::Speed> slowIconSpeed_;
};

}  // namespace pelmora
