// MapReloadKey: the designer's loop. While a map file stands in for a stage (`--map`), F5 builds
// the play of that stage again from the file as it is on disk now, so a course saved in Tiled is
// tried in seconds. A map that cannot be built leaves the running play alone; the log says why.
#pragma once

#include "engine/input/event_keyboard.h"

namespace engine {
class EventListenerKeyboard;
}

namespace pelmora {

class MapReloadKey {
public:
    static constexpr engine::KeyCode kKey = engine::KeyCode::F5;

    // Listens for the key on the Director's dispatcher; a second call moves it to `stage`.
    static void install(int stage);
    static void uninstall();
    static bool isInstalled();

    // Starts the play of `stage` again from its map file. False when the map cannot be built now
    // (the running scene stays) or while a scene change is still under way.
    static bool reload(int stage);
};

}  // namespace pelmora
