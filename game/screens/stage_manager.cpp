// Stage unlocking over the stored unlocked-stage number.
#include "game/screens/stage_manager.h"

#include "game/save/private_user_default.h"

namespace pelmora {

int StageManager::getUnlockedStage() {
    const int stored = PrivateUserDefault::getUnlockedStage();
    return stored <= 0 ? 1 : stored;
}

bool StageManager::isFinalStage(int stage) { return stage == kFinalStage; }

bool StageManager::unlockNextStage(int stage) {
    // Anything past the final stage counts as final too: a stored 51 would point at no stage.
    if (stage >= kFinalStage || stage < getUnlockedStage()) return false;
    PrivateUserDefault::setUnlockedStage(stage + 1);
    return true;
}

}  // namespace pelmora
