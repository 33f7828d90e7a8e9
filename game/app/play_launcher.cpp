// The way into a play, shared by the stage select and the command line.
#include "game/app/play_launcher.h"

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition_fade.h"
#include "engine/prefs/preference_store.h"
#include "game/app/sound_manager.h"

namespace pelmora {

namespace {

// Keeps one play scene factory for the whole process and uses it to switch to a play. The factory
// must be registered before a start is asked for; until then a start is refused. The slot is
// created on first use, so registration does not depend on the order of static initialization.
PlayLauncher::PlaySceneFactory& factorySlot() {
    static PlayLauncher::PlaySceneFactory factory;
    return factory;
}

}  // namespace

void PlayLauncher::setPlaySceneFactory(PlaySceneFactory factory) { factorySlot() = std::move(factory); }

bool PlayLauncher::hasPlaySceneFactory() { return static_cast<bool>(factorySlot()); }

bool PlayLauncher::startPlay(int stage, bool crossFade) {
    if (!factorySlot()) {
        ENGINE_LOG_WARN("play: no play scene to start stage %d with", stage);
        return false;
    }
    SoundManager::getInstance()->stopBackgroundMusic();
    engine::PreferenceStore* prefs = engine::PreferenceStore::getInstance();
    prefs->setBoolForKey(kDidShowHelpKey, false);
    prefs->flush();
    // The music is stopped and the flag stored by now, and both stay so if the build fails; only
    // the running scene is left alone.
    engine::Scene* play = factorySlot()(stage, GameMode::Normal);
    if (!play) {
        ENGINE_LOG_WARN("play: stage %d could not be built", stage);
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* next = play;
    if (crossFade) {
        // If no fade can be made, next still points at the play, which then appears at once.
        if (engine::Scene* fade = engine::TransitionFade::create(kCrossFadeSeconds, play)) next = fade;
    }
    // At launch from the command line there may be no scene to replace yet.
    if (director->getRunningScene()) {
        director->replaceScene(next);
    } else {
        director->runWithScene(next);
    }
    return true;
}

}  // namespace pelmora
