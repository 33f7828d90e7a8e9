// GhostStore: where the stages' ghosts live. One file a stage, "ghosts/stage_NN.ghost" in the
// writable folder, replaced whole and at once by the engine's atomic write (so any host that keeps
// the writable folder elsewhere sees ghosts exactly as it sees the saves). Nothing else in the game
// knows the files' names or their bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/ghost/ghost_track.h"

namespace pelmora {

class GhostStore {
public:
    static constexpr const char* kFolder = "ghosts";

    // Ghosts under `writableDir` (the writable folder, with or without a trailing '/'); an empty
    // one keeps none.
    explicit GhostStore(std::string writableDir);
    // Ghosts in the engine's writable folder.
    GhostStore();

    // "<writable>/ghosts/stage_NN.ghost".
    std::string pathFor(int stage) const;

    // The stage's ghost made on the course with the map fingerprint `course`; nothing when it has
    // none. A file that is damaged, cut short, of another version, of another stage or of another
    // course is left alone and ignored, with one log line naming it.
    std::optional<GhostTrack> load(int stage, std::uint32_t course) const;

    // Replaces the stage's ghost with `track`, making the folder (as private as the saves) when
    // missing. False, with one log line, when it cannot be written; the old file then stays.
    bool save(const GhostTrack& track) const;

private:
    std::string folder_;
};

}  // namespace pelmora
