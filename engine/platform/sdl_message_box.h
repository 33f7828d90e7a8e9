// The system message box: a modal notice with a title, a message and one button. On the desktop it
// is SDL's message box over the game window; without a window the notice goes to the log.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Shows the box and returns when the player closes it (texts are UTF-8).
void showMessageBox(const std::string& title, const std::string& message);

// A box of its own, before or without a game window (the game refusing to start); false when
// no box could be shown. Ignores the handler below.
bool showStandaloneMessageBox(const std::string& title, const std::string& message);

// Replaces what showMessageBox does (headless runs, tests); an empty function restores SDL's box.
using MessageBoxHandler = std::function<void(const std::string& title, const std::string& message)>;
void setMessageBoxHandler(MessageBoxHandler handler);

}  // namespace engine
