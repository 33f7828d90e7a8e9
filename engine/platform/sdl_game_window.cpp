// Finds the game's window among SDL's.
#include "engine/platform/sdl_game_window.h"

#include <SDL.h>

namespace engine {

SDL_Window* findGameWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    // The desktop loop opens exactly one window; SDL numbers windows from 1.
    for (Uint32 id = 1; id < 16; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
}

}  // namespace engine
