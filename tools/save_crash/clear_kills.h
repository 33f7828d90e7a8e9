// save_crash's second case: the real game killed between a clear and the end of its count-up.
#pragma once

#include <string>

namespace save_crash {

struct ClearKillOptions {
    int kills = 100;
    int jobs = 4;             // games run side by side
    std::string game;         // the pelmora binary
    std::string resources;    // its resource folder
    std::string track;        // an input script that clears a stage
    std::string dir;          // scratch folders go here
    unsigned seed = 0;
};

// Plays the track once to time the count-up, then `kills` times plays it again and kills the game
// (SIGKILL) at a random instant between the clear and the end of the count-up; each time the
// saves, read as the next launch reads them, must hold the clear: the coins, the best score and
// the next stage unlocked. Returns 0 when every kill passes.
int runClearKills(const ClearKillOptions& options);

}  // namespace save_crash
