// SDL's message box with several buttons, parented to the game window.
#include "engine/platform/sdl_choice_box.h"

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/platform/sdl_game_window.h"

namespace engine {

namespace {

// Asks the player to pick a button and returns its index in the caller's list. A handler kept in
// this static, when set, replaces the whole dialog. Otherwise SDL's box opens over the game
// window, and a missing window, an SDL error or no valid choice comes back as nullopt.
ChoiceBoxHandler& handlerSlot() {
    static ChoiceBoxHandler handler;
    return handler;
}

}  // namespace

std::optional<int> showChoiceBox(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons) {
    // Checked before the window, so a handler can answer in a run without one.
    if (const ChoiceBoxHandler& handler = handlerSlot()) return handler(title, message, buttons);
    SDL_Window* window = findGameWindow();
    if (!window || buttons.empty()) {
        ENGINE_LOG_INFO("choice box: %s: %s (no window to ask in)", title.c_str(), message.c_str());
        return std::nullopt;
    }
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        data[i].buttonid = static_cast<int>(i);
        data[i].text = buttons[i].c_str();
        data[i].flags = 0;
    }
    // Flags are added, not assigned: with a single button, front and back are the same entry and
    // it takes both keys.
    data.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    data.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        ENGINE_LOG_WARN("choice box: cannot show \"%s\": %s", title.c_str(), SDL_GetError());
        return std::nullopt;
    }
    // The ids are indexes, so a value outside the list, such as the initial -1, means no choice.
    if (pressed < 0 || pressed >= static_cast<int>(buttons.size())) return std::nullopt;
    return pressed;
}

void setChoiceBoxHandler(ChoiceBoxHandler handler) { handlerSlot() = std::move(handler); }

}  // namespace engine
