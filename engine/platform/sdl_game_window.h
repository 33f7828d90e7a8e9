// The game's window for the system dialogs to sit over, found through SDL.
#pragma once

struct SDL_Window;

namespace engine {

// The window the desktop loop opened, or nullptr when SDL's video is not running or no window is
// open (headless runs, tests).
SDL_Window* findGameWindow();

}  // namespace engine
