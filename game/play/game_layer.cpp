// The course of a play: building it, stepping it, steering the stick and ending the play.
#include "game/play/game_layer.h"

#include <exception>

#include "engine/assets/tmx_tiled_map.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "game/ghost/ghost_runner.h"
#include "game/ghost/ghost_settings.h"
#include "game/play/ending_layer.h"
#include "game/play/game_scene.h"
#include "game/play/game_world.h"
#include "game/play/input_layer.h"
#include "game/stage/stage_map_file.h"
#include "game/stage/world_constructor.h"

namespace pelmora {

GameLayer::GameLayer() = default;
GameLayer::~GameLayer() = default;

GameLayer* GameLayer::create(int stage) {
    auto* layer = new GameLayer();
    if (!layer->init(stage)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::init(int stage) {
    if (!engine::Node::init()) return false;
    stage_ = stage;
    setContentSize(engine::Director::getInstance()->getWinSize());

    InputLayer* input = InputLayer::create();
    if (!input) return false;
    addChild(input, kTagInputLayer, kTagInputLayer);
    input->setTouchEnabled(true);
    input->setTouchDelegate(this);

    const std::string mapFile = StageMapFile::nameFor(stage);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(mapFile);
    if (!map) {
        ENGINE_LOG_ERROR("play: stage map %s cannot be read", mapFile.c_str());
        return false;
    }
    GameWorld* world = GameWorld::create(WorldConstructor::worldSizeOfMap(map));
    if (!world) return false;
    addChild(world, kTagGameWorld, kTagGameWorld);
    // A map that lacks what the course needs is refused by the builder; the play is then not made
    // and whoever asked for it stays where it is.
    try {
        WorldConstructor constructor;
        constructor.constructWorld(world, map, stage, mapFile);
    } catch (const std::exception& error) {
        ENGINE_LOG_ERROR("play: stage %d cannot be built: %s", stage, error.what());
        return false;
    }
    gameWorld_ = world;
    // A designer's map standing in for the stage races no ghost and leaves the stage's own alone.
    std::optional<GhostStore> ghosts;
    if (mapFile == StageMapFile::committedNameFor(stage)) ghosts.emplace();
    ghost_ = std::make_unique<GhostRunner>(world, stage, mapFile, std::move(ghosts), GhostSettings::isEnabled());
    return true;
}

void GameLayer::changeTouchStatus(TouchStatus) {}
void GameLayer::changeTouchMoved(const engine::Vec2&) {}
void GameLayer::touchBegan(const engine::Vec2&) {}
void GameLayer::touchMoved(const engine::Vec2&) {}
void GameLayer::touchEnded(const engine::Vec2&) {}

void GameLayer::changeVelocity(const engine::Vec2& velocity) {
    if (gameWorld_ && gameWorld_->getStatus() == WorldStatus::Playing) gameWorld_->processPlayerMove(velocity * 2.0f);
}

InputLayer* GameLayer::getInputLayer() const { return dynamic_cast<InputLayer*>(getChildByTag(kTagInputLayer)); }

EndingLayer* GameLayer::getEndingLayer() const { return dynamic_cast<EndingLayer*>(getChildByTag(kTagEndingLayer)); }

GameScene* GameLayer::getGameScene() const { return dynamic_cast<GameScene*>(getParent()); }

void GameLayer::gameStart() {
    // An interval step (of every frame), so the joystick's plain update has moved the stick first.
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, 0.0f, kStepKey);
}

void GameLayer::step(float dt) {
    if (!gameWorld_) return;
    const WorldStatus status = gameWorld_->getStatus();
    if (status == WorldStatus::Cleared) gameEnd(true);
    if (status == WorldStatus::Failed) {
        gameEnd(false);
        return;
    }
    if (status == WorldStatus::Playing || status == WorldStatus::GoalRun || status == WorldStatus::Cleared) {
        gameWorld_->update(dt);
        const std::optional<GhostRace::Split> split = ghost_ ? ghost_->afterStep() : std::nullopt;
        if (GameScene* scene = getGameScene()) {
            scene->updateScore(gameWorld_->getGameTime());
            if (split) scene->showGhostSplit(split->delta);
        }
    }
}

void GameLayer::gameEnd(bool cleared) {
    if (endingRefused_ || getChildByTag(kTagEndingLayer)) return;
    if (GameScene* scene = getGameScene()) scene->recordResult(cleared);
    EndingLayer* ending = EndingLayer::create(cleared);
    if (!ending) {
        // The overlay's pictures are missing: say so once and end the play without the count-up,
        // rather than trying again every frame and never reaching the result screen.
        endingRefused_ = true;
        ENGINE_LOG_WARN("play: the end-of-play overlay could not be made; ending the play without it");
        if (GameScene* scene = getGameScene()) scene->gameEnd(cleared);
        return;
    }
    ending->setGameLayer(this);
    addChild(ending, kTagEndingLayer, kTagEndingLayer);
}

}  // namespace pelmora
