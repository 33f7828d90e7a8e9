// Scene changes between the title, the stage select and a play.
#include "game/screens/scene_flow.h"

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition_cross_fade.h"
#include "game/app/sound_manager.h"
#include "game/play/game_scene.h"
#include "game/save/private_user_default.h"
#include "game/screens/select_stage_layer.h"
#include "game/screens/title_layer.h"

namespace pelmora {

namespace {

// Builds the next scene and puts it in place of the running one under a cross-fade; both go-to
// functions and startPlay end in replaceWithCrossFade. Play scenes come from createPlayScene,
// which asks the shared factory when one is set and GameScene otherwise. The factory is a
// function-local static, so it is constructed by its first use, however early that comes.
SceneFlow::PlaySceneFactory& factorySlot() {
    static SceneFlow::PlaySceneFactory factory;
    return factory;
}

}  // namespace

void SceneFlow::setPlaySceneFactory(PlaySceneFactory factory) { factorySlot() = std::move(factory); }

bool SceneFlow::hasPlaySceneFactory() { return static_cast<bool>(factorySlot()); }

engine::Scene* SceneFlow::createPlayScene(GameMode mode, int stage) {
    if (factorySlot()) return factorySlot()(mode, stage);
    return GameScene::createWithGameMode(mode, stage);
}

void SceneFlow::replaceWithCrossFade(engine::Scene* scene, float seconds) {
    // Null leaves the running scene in place, so a go-to call whose scene could not be made
    // changes nothing.
    if (!scene) return;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* next = scene;
    // When no fade can be made, the scene itself is shown without one.
    if (engine::Scene* fade = engine::TransitionCrossFade::create(seconds, scene)) next = fade;
    if (director->getRunningScene()) {
        director->replaceScene(next);
    } else {
        director->runWithScene(next);
    }
}

void SceneFlow::goToTitle() { replaceWithCrossFade(TitleLayer::scene()); }

void SceneFlow::goToSelectStage() { replaceWithCrossFade(SelectStageLayer::scene()); }

bool SceneFlow::startPlay(int stage) {
    // Both steps come before the build because the play reads the flag; they stand even when the
    // build fails.
    SoundManager::getInstance()->stopBackgroundMusic();
    PrivateUserDefault::setValue(kDidShowHelpKey, false);
    engine::Scene* play = createPlayScene(GameMode::Normal, stage);
    if (!play) {
        ENGINE_LOG_WARN("play: stage %d could not be built", stage);
        return false;
    }
    replaceWithCrossFade(play);
    return true;
}

}  // namespace pelmora
