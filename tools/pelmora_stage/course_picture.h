// The whole course of a built stage as one picture: floor, borders, obstacles and markers as the
// game draws them, with the checkpoint lines, the goal line, the obstacles' paths and the gates' reach laid on top.
#pragma once

#include <string>

namespace pelmora {
class GameWorld;
}

namespace pelmora_stage {

class CoursePicture {
public:
    // Draws `world` at `pixelsPerPoint` through the software backend and writes a PNG; false
    // (with one line on stderr) when the picture cannot be made or written.
    static bool render(pelmora::GameWorld* world, float pixelsPerPoint, const std::string& pngPath);
};

}  // namespace pelmora_stage
