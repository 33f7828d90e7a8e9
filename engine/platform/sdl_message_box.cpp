// SDL's simple message box, parented to the game window when there is one. A box that SDL cannot
// show (no display) is written to the log so the notice is not lost.
#include "engine/platform/sdl_message_box.h"

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/platform/sdl_game_window.h"

namespace engine {

namespace {

MessageBoxHandler& handlerSlot() {
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& message) {
    if (const MessageBoxHandler& handler = handlerSlot()) {
        handler(title, message);
        return;
    }
    SDL_Window* window = findGameWindow();
    if (window && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window) == 0) {
        return;
    }
    ENGINE_LOG_INFO("message box: %s: %s", title.c_str(), message.c_str());
}

bool showStandaloneMessageBox(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), message.c_str(), nullptr) == 0;
}

void setMessageBoxHandler(MessageBoxHandler handler) { handlerSlot() = std::move(handler); }

}  // namespace engine
