// The desktop binary's command line: what each option means, its checks, and the --help text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/app/launch_layout.h"

namespace pelmora {

struct CommandLineOptions {
    int frameWidth = LaunchLayout::kDefaultFrameWidth;  // device frame in pixels
    int frameHeight = LaunchLayout::kDefaultFrameHeight;
    std::string resourceDir;  // empty: found relative to the executable (ResourceLocation)
    std::string writableDir;  // empty: the user's data folder for the game
    bool headless = false;
    std::optional<int> frames;  // quit after this many frames
    std::optional<int> stage;   // start a play of this stage at once
    std::string mapFile;        // play this map file as the stage (a designer's course)
    std::string inputFile;
    std::string screenshotFile;
    std::string reportFile;
    bool noGhost = false;  // no ghost is shown in this run's plays
    bool showHelp = false;
};

class CommandLine {
public:
    // Highest stage number the option accepts.
    static constexpr int kStageCount = 50;

    struct Result {
        CommandLineOptions options;
        std::string error;  // empty when the line was understood
        bool ok() const { return error.empty(); }
    };

    // Parses the arguments after the program name. Options take their value as the next argument
    // or after '=' ("--frame 640x960", "--frame=640x960").
    static Result parse(std::span<const std::string> arguments);
    static Result parse(int argc, const char* const* argv);

    static std::string helpText(const std::string& programName);
};

}  // namespace pelmora
