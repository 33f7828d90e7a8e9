// The engine as the tool needs it: headless, at the game's content scale, its resource root and
// search paths, the course's sprite sheets loaded, silent audio and a throw-away preference file.
#pragma once

#include <filesystem>
#include <string>

namespace pelmora_stage {

class StageToolEnvironment {
public:
    // False (with one line on stderr) when the resource root lacks the course's art.
    bool open(const std::string& resourceRoot);
    ~StageToolEnvironment();

private:
    std::filesystem::path prefsPath_;
};

}  // namespace pelmora_stage
