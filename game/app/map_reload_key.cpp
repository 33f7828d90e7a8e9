// The reload key of the designer's loop.
#include "game/app/map_reload_key.h"

#include "engine/base/log.h"
#include "engine/base/ref_ptr.h"
#include "engine/core/director.h"
#include "engine/core/transition_scene.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_keyboard.h"
#include "game/screens/scene_flow.h"
#include "game/stage/stage_map_file.h"

namespace pelmora {

namespace {

// Keyboard listeners of the screens run first; the key means nothing to any of them.
constexpr int kListenerPriority = 1;

engine::RefPtr<engine::EventListenerKeyboard>& listener() {
    static engine::RefPtr<engine::EventListenerKeyboard> held;
    return held;
}

}  // namespace

void MapReloadKey::install(int stage) {
    uninstall();
    engine::EventListenerKeyboard* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [stage](engine::KeyCode key, engine::Event*) {
        if (key == kKey) reload(stage);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, kListenerPriority);
    listener() = keys;
}

void MapReloadKey::uninstall() {
    if (!listener()) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener().get());
    listener() = nullptr;
}

bool MapReloadKey::isInstalled() { return listener() != nullptr; }

bool MapReloadKey::reload(int stage) {
    // A press during the cross-fade would stack a second fade on the first.
    if (dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene())) return false;
    const std::string file = StageMapFile::nameFor(stage);
    ENGINE_LOG_INFO("reload: stage %d from %s", stage, file.c_str());
    if (!SceneFlow::startPlay(stage)) {
        ENGINE_LOG_WARN("reload: %s cannot be built; the play goes on as it was", file.c_str());
        return false;
    }
    return true;
}

}  // namespace pelmora
