// GameLayer: the course of a play and the touch layer under it. It builds the world from the
// stage's map, steps it every frame once the play has started, moves the stick by the joystick's
// velocity, races the stage's ghost and lays the end-of-play overlay when the world is over.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/math/vec2.h"
#include "game/play/joy_stick_layer_delegate.h"
#include "game/play/touch_delegate.h"

namespace pelmora {

class EndingLayer;
class GameScene;
class GameWorld;
class GhostRunner;
class InputLayer;

class GameLayer : public engine::Node, public TouchDelegate, public JoyStickLayerDelegate {
public:
    // Child tags, each also the z-order.
    static constexpr int kTagInputLayer = 1;
    static constexpr int kTagGameWorld = 3;
    static constexpr int kTagEndingLayer = 4;
    // The key of the per-frame world step.
    static constexpr const char* kStepKey = "game_layer_step";

    // Null when the stage's map cannot be read or built; the log then names the map and what is
    // missing.
    static GameLayer* create(int stage);
    ~GameLayer() override;
    virtual bool init(int stage);

    // Touches do not steer: these reports are heard and dropped.
    void changeTouchStatus(TouchStatus status) override;
    void changeTouchMoved(const engine::Vec2& delta) override;
    void touchBegan(const engine::Vec2& point) override;
    void touchMoved(const engine::Vec2& point) override;
    void touchEnded(const engine::Vec2& point) override;
    // The joystick's report, every frame: moves the stick by twice the velocity while it plays.
    void changeVelocity(const engine::Vec2& velocity) override;

    virtual GameWorld* getGameWorld() const { return gameWorld_; }
    InputLayer* getInputLayer() const;
    EndingLayer* getEndingLayer() const;
    // The parent as a play scene, or null.
    GameScene* getGameScene() const;
    int getStage() const { return stage_; }
    // The play's race against its stage's ghost; null only when the world was not built.
    GhostRunner* getGhostRunner() const { return ghost_.get(); }

    // Starts the per-frame step (runs after the joystick's plain update in each frame).
    void gameStart();
    // Lays the end-of-play overlay once, with the result of the first call.
    void gameEnd(bool cleared);
    // The per-frame step.
    void step(float dt);

protected:
    GameLayer();

private:
    int stage_ = 0;
    GameWorld* gameWorld_ = nullptr;  // the node tree owns it
    bool endingRefused_ = false;  // the overlay failed once; the play was ended without it
    std::unique_ptr<GhostRunner> ghost_;
};

}  // namespace pelmora
