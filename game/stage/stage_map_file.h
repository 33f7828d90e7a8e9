// Which map file a stage is built from: "data/stage_NN.tmx" in the resource folders, unless a
// designer's file stands in for the stage (`pelmora --map FILE`). Every reader of a stage's map
// (the play, the item pop-up, the tools) asks here, so a stand-in is played and shown alike.
#pragma once

#include <string>

namespace pelmora {

class StageMapFile {
public:
    // The file the stage's map is read from.
    static std::string nameFor(int stage);
    // "data/stage_%02d.tmx", whatever stands in for the stage.
    static std::string committedNameFor(int stage);

    // From now on `stage` is built from `file` (best an absolute path: a relative one is looked up
    // in the resource folders like the committed maps). An empty file ends the stand-in.
    static void standIn(int stage, const std::string& file);
    static void clearStandIns();

    // The stage number a file name carries ("stage_07.tmx" is 7), or 0 when it carries none.
    static int stageInFileName(const std::string& file);
};

}  // namespace pelmora
