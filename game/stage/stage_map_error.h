// The refusal of a stage map that lacks something the course needs: an out-of-range error whose
// text names the map file and what is missing, so that whoever loads a stage can log it and back out.
#pragma once

#include <stdexcept>
#include <string>

namespace pelmora {

class StageMapError : public std::out_of_range {
public:
    StageMapError(const std::string& mapFile, const std::string& problem)
        : std::out_of_range(mapFile + ": " + problem), mapFile_(mapFile), problem_(problem) {}

    const std::string& getMapFile() const { return mapFile_; }
    // What is wrong, without the file name ("machine \"enemy_9_machine\" is missing").
    const std::string& getProblem() const { return problem_; }

private:
    std::string mapFile_;
    std::string problem_;
};

}  // namespace pelmora
