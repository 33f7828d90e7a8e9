// The game's whole run from its command line, in a window or headless: files, the scripted input,
// the host side, the loop, and at exit the screenshot, the report and the pending saves. The desktop
// binary and a Java host's entry both run the game through here; they differ in the host side.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/app/command_line.h"

namespace pelmora {

// What a host side leaves with the run once installed.
struct InstalledHost {
    std::shared_ptr<void> keepAlive;                 // whatever the host needs until the run ends
    std::function<void(bool watched)> reportVideo;   // an input script's "video 1" / "video 0"
};

// Installs the host side of this run (after the files are set up, before the game launches).
using HostInstaller = std::function<InstalledHost(const CommandLineOptions& options, const std::string& writableDir)>;

// Runs the game as `program` with these arguments (the program name not among them); answers the
// process's exit code.
int runGame(const std::string& program, std::span<const std::string> arguments, const HostInstaller& installHost);

// The last path part of argv[0] ("pelmora" when there is none).
std::string programName(const char* argv0);

}  // namespace pelmora
