// StageManager: the rule by which stages unlock. Clearing stage n unlocks stage n + 1, up to the
// final stage; the number is kept in the preferences.
#pragma once

namespace pelmora {

class StageManager {
public:
    static constexpr int kFinalStage = 50;

    // The stored unlocked stage, or 1 when nothing (or nothing positive) is stored.
    static int getUnlockedStage();
    static bool isFinalStage(int stage);
    // After a clear of `stage`: stores `stage` + 1 and answers true, unless `stage` is the final
    // stage or lies below the unlocked one (then nothing changes and the answer is false).
    static bool unlockNextStage(int stage);
};

}  // namespace pelmora
