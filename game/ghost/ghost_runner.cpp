// A play's ghost on its course.
#include "game/ghost/ghost_runner.h"

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "game/ghost/ghost_codec.h"
#include "game/ghost/ghost_sprite.h"
#include "game/play/game_world.h"
#include "game/play/player_sprite.h"

namespace pelmora {

namespace {

// Ties one play to the kept ghost of its stage. The constructor fingerprints the map file, loads a
// track for that stage and fingerprint, and hands it to the race. After each world step, afterStep
// gives the race the stick's pose and moves the ghost's sprite to the pose the race returns. A map
// that cannot be read counts as fingerprint 0.
std::uint32_t courseOf(const std::string& mapFile) {
    std::string bytes;
    if (!engine::FileUtils::getInstance()->getContents(mapFile, bytes)) return 0;
    return GhostCodec::fingerprint(bytes);
}

}  // namespace

// The race is built from the store and the fingerprint, so the header must keep declaring store_
// and course_ before race_.
GhostRunner::GhostRunner(GameWorld* world, int stage, const std::string& mapFile, std::optional<GhostStore> store,
                         bool shown)
    : world_(world),
      store_(std::move(store)),
      course_(courseOf(mapFile)),
      race_(stage, course_, store_ ? store_->load(stage, course_) : std::nullopt),
      shown_(shown) {
    // Leaving here skips only the sprite: a hidden ghost's play is still recorded and can still
    // become the new best.
    if (!shown_ || !race_.getGhost() || !world_) return;
    sprite_ = GhostSprite::create(race_.getGhost()->shortStick);
    if (!sprite_) {
        ENGINE_LOG_WARN("ghost: the ghost's stick cannot be made; racing without it");
        return;
    }
    world_->addChild(sprite_, kGhostZOrder, kTagGhost);
}

std::optional<GhostRace::Split> GhostRunner::afterStep() {
    if (!world_) return std::nullopt;
    const WorldStatus status = world_->getStatus();
    if (status != WorldStatus::Playing && status != WorldStatus::GoalRun && status != WorldStatus::Cleared) {
        return std::nullopt;
    }
    const PlayerSprite* stick = world_->getPlayer();
    const GhostPose pose{stick->getPositionX(), stick->getPositionY(), stick->getRotation()};
    const int passed = world_->getCheckPointComp() ? world_->getCheckPointComp()->getPoint() : 0;
    const std::optional<GhostRace::Split> split =
        race_.recordFrame(pose, stick->isShortStick(), passed, status != WorldStatus::Playing, world_->getGameTime());
    if (sprite_) sprite_->showPose(race_.ghostPose());

    // The status can stay Cleared over many steps. The flag is set before the save, so a failed
    // write is not tried again each frame.
    if (status == WorldStatus::Cleared && !storedClear_) {
        storedClear_ = true;
        std::optional<GhostTrack> best = race_.takeNewBest();
        if (best && store_) (void)store_->save(*best);
    }
    return shown_ ? split : std::nullopt;
}

}  // namespace pelmora
