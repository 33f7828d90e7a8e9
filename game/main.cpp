// Desktop entry point of Pelmora: the game's run (game/app/game_run.h) with the desktop's host side,
// which answers the bridge locally and shows the rewarded video as a dialog.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/sdl_choice_box.h"
#include "engine/platform/sdl_message_box.h"
#include "game/app/game_run.h"
#include "game/bridge/desktop_host.h"

// Starts the desktop game by passing runGame the program's name, its arguments and a callback that
// builds the host from the parsed options and the writable folder. The host receives its dialogs
// as callables, and the callback returns it together with a function that reports a video's result
// back to it.
int main(int argc, char** argv) {
    using namespace pelmora;
    // The program's name is left out. With argc at 0 both ends are argv + 0, which gives an empty
    // list.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return runGame(programName(argc > 0 ? argv[0] : nullptr), arguments,
                   [](const CommandLineOptions& options, const std::string& writable) {
                       bridge::DesktopHost::Options hostOptions;
                       hostOptions.writableDir = writable;
                       hostOptions.headless = options.headless;
                       hostOptions.askVideo = [](const std::string& title,
                                                 const std::string& message) -> std::optional<bool> {
                           const std::optional<int> choice =
                               engine::showChoiceBox(title, message, {"watched", "skipped"});
                           if (!choice) return std::nullopt;
                           // Button 0, "watched", gives true and button 1, "skipped", gives false;
                           // a box without a choice has already returned nothing, which is
                           // distinct from false.
                           return *choice == 0;
                       };
                       hostOptions.showMessage = [](const std::string& title, const std::string& message) {
                           engine::showMessageBox(title, message);
                       };
                       auto host = std::make_shared<bridge::DesktopHost>(std::move(hostOptions));
                       host->install();
                       // The lambda holds its own shared pointer, so the host lives at least as
                       // long as the report function.
                       return InstalledHost{host, [host](bool watched) { host->reportVideo(watched); }};
                   });
}
