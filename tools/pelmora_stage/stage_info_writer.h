// What a built stage holds, as JSON: sizes, markers, lines and records, prices, borders and every
// obstacle with its place, turn, scale and path. Points are [x, y] arrays in world points.
#pragma once

#include <string>

namespace pelmora {
class GameWorld;
}

namespace pelmora_stage {

class StageInfoWriter {
public:
    static std::string write(pelmora::GameWorld* world);
};

}  // namespace pelmora_stage
