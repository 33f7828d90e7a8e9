// The ghost switch.
#include "game/ghost/ghost_settings.h"

#include <atomic>

#include "game/save/private_user_default.h"

namespace pelmora {

namespace {
// Decides whether ghosts show from two switches: a process-wide flag that wins while set and is
// never saved, and the stored preference, which counts as on when absent.
std::atomic<bool> disabledForRun{false};
}

bool GhostSettings::isEnabled() {
    if (disabledForRun.load()) return false;
    return PrivateUserDefault::getValue(PrivateUserDefault::getKeyName(kKey), true);
}

void GhostSettings::setEnabled(bool on) { PrivateUserDefault::setValue(PrivateUserDefault::getKeyName(kKey), on); }

void GhostSettings::setDisabledForRun(bool off) { disabledForRun.store(off); }

}  // namespace pelmora
