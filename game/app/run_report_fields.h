// The report fields that come from the saved state: coins and items of the user data, the unlocked
// stage, the play count and the normal best score of the reported stage.
#pragma once

#include <optional>

namespace pelmora {

class RunReportFields {
public:
    // Registers the contributors. `commandLineStage` stands for "stage" when no running scene
    // reports one (the stage a --stage run started).
    static void registerSavedState(std::optional<int> commandLineStage);
};

}  // namespace pelmora
