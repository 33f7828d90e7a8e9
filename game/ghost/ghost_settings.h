// Whether plays show their stage's ghost: the player's switch in the preference store
// ("Pelmora_ghost", on unless set off), and --no-ghost, which turns ghosts off for one run
// without touching the switch.
#pragma once

namespace pelmora {

class GhostSettings {
public:
    static constexpr const char* kKey = "ghost";  // stored as "Pelmora_ghost"

    static bool isEnabled();
    // The player's switch; written and flushed at once.
    static void setEnabled(bool on);
    // Off for this process whatever the switch says (the command line's --no-ghost).
    static void setDisabledForRun(bool off);
};

}  // namespace pelmora
