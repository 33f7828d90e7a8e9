// A system dialog that asks the player to pick one of a few buttons (SDL's message box over the
// game window). Without a window nothing can be asked, and the caller is told so.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Shows the dialog and returns the index of the button pressed; nothing when no dialog could be
// shown or it was closed without a choice. The first button is the default (Return), the last
// the one Escape presses.
std::optional<int> showChoiceBox(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons);

// Replaces what showChoiceBox does (tests); an empty function restores SDL's dialog.
using ChoiceBoxHandler = std::function<std::optional<int>(const std::string& title, const std::string& message,
                                                          const std::vector<std::string>& buttons)>;
void setChoiceBoxHandler(ChoiceBoxHandler handler);

}  // namespace engine
