// GhostRunner: the ghost of one play on its course. It loads the stage's ghost, puts the ghost's
// stick into the world just under the player's, moves it frame by frame with the play (so it stops
// whenever the play's step does, paused or over), and at a clear keeps the play as the new ghost
// when it was faster.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/ghost/ghost_race.h"
#include "game/ghost/ghost_store.h"

namespace pelmora {

class GameWorld;
class GhostSprite;

class GhostRunner {
public:
    // The ghost's stick: drawn in the same z-order as the spin pads but added after them, so it
    // passes over them and under the player's stick.
    static constexpr int kGhostZOrder = 8;
    static constexpr int kTagGhost = 16;

    // The ghost of `stage`, built from `mapFile`, from `store`; without a store the play races
    // nothing and keeps nothing. When `shown`, the ghost's stick is added to `world` (which must
    // outlive the runner: the layer holding both drops the runner first).
    GhostRunner(GameWorld* world, int stage, const std::string& mapFile, std::optional<GhostStore> store, bool shown);

    // After each step of the world: records the frame, moves the ghost and, at the clear, stores a
    // new best. Gives the split to show when a line was crossed (none while ghosts are hidden).
    std::optional<GhostRace::Split> afterStep();

    // A valid ghost was loaded for this play.
    bool hasGhost() const { return race_.getGhost().has_value(); }
    bool isShown() const { return shown_; }
    // Frames of the play so far, which is the ghost's frame.
    std::uint32_t getFrame() const { return race_.getFrame(); }
    // The ghost's stick; null when hidden or without a ghost.
    GhostSprite* getSprite() const { return sprite_; }
    const GhostRace& getRace() const { return race_; }

private:
    GameWorld* world_;
    std::optional<GhostStore> store_;
    std::uint32_t course_;  // the fingerprint of the stage's map
    GhostRace race_;
    bool shown_;
    bool storedClear_ = false;
    GhostSprite* sprite_ = nullptr;  // the world owns it
};

}  // namespace pelmora
