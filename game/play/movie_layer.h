// MovieLayer: the offer of a rewarded video laid over the end-of-play overlay after some clears.
// Watching a video to the end doubles the play's coins; closing the panel ends the play without.
#pragma once

#include "game/screens/base_pop_up_layer.h"

namespace engine {
class EventCustom;
class MenuItem;
class Ref;
}  // namespace engine

namespace pelmora {

class EndingLayer;
class GameLayer;

class MovieLayer : public BasePopUpLayer {
public:
    static constexpr int kTagFrame = 0;
    static constexpr int kTagMovieMenu = 1;
    static constexpr int kTagCloseMenu = 2;
    static constexpr const char* kUnavailableTitle = "動画を表示できませんでした。";
    static constexpr const char* kUnavailableMessage = "時間を置いて再度お試しください。";

    static MovieLayer* create(bool isWin);
    virtual bool init(bool isWin);

    virtual bool getIsWin() const { return isWin_; }
    virtual void setIsWin(bool win) { isWin_ = win; }
    virtual GameLayer* getGameLayer() const { return gameLayer_; }
    // Held, not owned.
    virtual void setGameLayer(GameLayer* layer) { gameLayer_ = layer; }
    virtual EndingLayer* getEndingLayer() const { return endingLayer_; }
    // Held, not owned.
    virtual void setEndingLayer(EndingLayer* layer) { endingLayer_ = layer; }

    void btnClosePressed(engine::Ref* sender);
    void btnMoviePressed(engine::Ref* sender);
    // Picks a video network by the host's weights and asks it for a video; true when one started
    // (or, for the first network, is taken to have started).
    bool showVideoAd();
    // Which network a random number picks for the weights (after the readiness tests): 0, 1 or 2,
    // or -1 when no network has a positive weight. Negative weights count as 0.
    static int chooseNetwork(int weightA, int weightB, int weightC, unsigned int random);

    engine::MenuItem* getCloseButton() const;
    engine::MenuItem* getMovieButton() const;
    bool isWaitingForVideo() const { return waiting_; }

protected:
    MovieLayer() = default;

private:
    bool init() override { return BasePopUpLayer::init(); }
    void onVideoCompleted(engine::EventCustom* event);

    bool isWin_ = false;
    GameLayer* gameLayer_ = nullptr;
    EndingLayer* endingLayer_ = nullptr;
    bool waiting_ = false;
};

}  // namespace pelmora
