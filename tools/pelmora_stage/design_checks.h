// The stage design checks, run on one map: the rules live in tools/stagegen/check.py (the one
// place they are written), and this runs that checker on the file and hands back its findings.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pelmora_stage {

struct DesignCheckResult {
    bool ran = false;                   // false: the checker could not be run at all
    std::string whyNotRun;              // when it did not run
    std::vector<std::string> problems;  // one line each, "FILE: problem"
};

class DesignChecks {
public:
    // The checker script: `beside` (a folder holding the installed tools) first, then the
    // package's (../share/games/pelmora-stage from `beside`), then the source tree's. Empty when
    // none is there. The checker runs with python3 -B, so nothing is written beside it.
    static std::string findChecker(const std::string& beside);

    // Checks `mapFile` as stage `stage`: the checker reads the stage from the file name, so a map
    // whose name does not say `stage` is checked as a copy named for it; its lines name `mapFile`.
    // Stage 0: the map is checked as no stage in particular (the rules of every map, not those of
    // a stage's place in the fifty).
    static DesignCheckResult run(const std::string& checker, const std::string& mapFile, int stage);

    // What the checker measures on each of `mapFiles` (its --facts lines: route, bottleneck ...),
    // by file name without the folder. Empty, with the reason in `why`, when it could not be run.
    using Facts = std::map<std::string, std::map<std::string, std::string>>;
    static Facts measure(const std::string& checker, const std::vector<std::string>& mapFiles, int jobs,
                         std::string& why);
};

}  // namespace pelmora_stage
