// ClearLayer: the result screen after every play, cleared or not. It shows the coins, this play's
// score and the stage's best, marks a new record with a badge, a burst of confetti and a review
// prompt, advances the play count that paces full-screen advertising, and leads to the title, a
// retry, the next stage, the stage select or a short shared post.
#pragma once

#include <string>

#include "engine/core/layer.h"
#include "engine/input/event_keyboard.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"
#include "game/app/game_types.h"
#include "game/screens/sprite_sheet_hold.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

namespace pelmora {

class ClearLayer : public engine::Layer {
public:
    // Children by tag (the z-order equals the tag).
    enum Tag : int {
        kTagBackground = 1,
        kTagScorePanel = 6,
        kTagCoinPanel = 7,
        kTagCoinHeading = 8,
        kTagCoinLabel = 9,
        kTagScoreLabel = 14,
        kTagBestLabel = 18,
        kTagNewRecord = 25,
        kTagLowerMenu = 28,
        kTagUpperMenu = 29,
        kTagParticle = 35,
    };
    // The layer's tag (and z-order) in the scene sceneWithResult makes.
    static constexpr int kTagLayer = 1;
    static constexpr const char* kSheet = "ending_gameimage_new.plist";
    static constexpr const char* kSheetTexture = "ending_gameimage_new.png";

    // A scene holding one result screen for the play that just ended.
    static engine::Scene* sceneWithResult(GameMode mode, float score, int stage, bool clear);
    static ClearLayer* createWithResult(GameMode mode, float score, int stage, bool clear);
    ~ClearLayer() override;

    virtual bool initWithResult(GameMode mode, float score, int stage, bool clear);
    void initPortraitLayoutNew();

    // Reports the screen and checks for a new record.
    void onEnter() override;
    // Starts the result music and takes the advertising step.
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // The back key does nothing here.
    void onKeyReleased(engine::KeyCode, engine::Event*) {}

    void titleTouched(engine::Ref* sender);
    void retryTouched(engine::Ref* sender);
    void nextTouched(engine::Ref* sender);
    void selectStageTouched(engine::Ref* sender);
    void twitterTouched(engine::Ref* sender);
    void callReviewPopup(float dt);
    void particleEnding();
    void showInterstitialAd();

    // The text the share button hands to the host.
    static std::string getShareText(int stage, float score, bool clear);

    virtual GameMode getGameMode() const { return mode_; }
    virtual int getStage() const { return stage_; }
    virtual bool getClear() const { return clear_; }
    virtual bool getIsPortrait() const { return portrait_; }
    virtual float getScorePoint() const { return scorePoint_; }
    virtual void setScorePoint(float score) { scorePoint_ = score; }
    virtual const std::string& getFilePath() const { return filePath_; }
    virtual void setFilePath(const std::string& path) { filePath_ = path; }
    virtual engine::Label* getScoreTitleLabel() const { return scoreTitleLabel_; }
    virtual engine::Label* getScoreLabel() const { return scoreLabel_; }
    virtual engine::Label* getScorePtLabel() const { return scorePtLabel_; }
    virtual engine::Label* getBestTitleLabel() const { return bestTitleLabel_; }
    virtual engine::Label* getBestLabel() const { return bestLabel_; }
    virtual engine::Label* getBestPtLabel() const { return bestPtLabel_; }
    virtual engine::Node* getNewRecord() const { return newRecord_; }
    float getLayoutScale() const { return layoutScale_; }

protected:
    ClearLayer();

private:
    SpriteSheetHold sheet_{kSheet, kSheetTexture};
    GameMode mode_ = GameMode::Normal;
    int stage_ = 1;
    bool clear_ = false;
    bool portrait_ = true;
    float scorePoint_ = 0.0f;
    std::string filePath_;
    // Labels and nodes below are children of the layer (not owned here).
    engine::Label* scoreTitleLabel_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    engine::Label* scorePtLabel_ = nullptr;
    engine::Label* bestTitleLabel_ = nullptr;
    engine::Label* bestLabel_ = nullptr;
    engine::Label* bestPtLabel_ = nullptr;
    engine::Node* newRecord_ = nullptr;
    engine::Size windowSize_;
    engine::Vec2 centre_;
    float layoutScale_ = 1.0f;
};

}  // namespace pelmora
