// Saved-state contributors of the run report.
#include "game/app/run_report_fields.h"

#include "game/app/game_types.h"
#include "game/app/run_report.h"
#include "game/save/private_user_default.h"
#include "game/save/user_data_manager.h"

namespace pelmora {

// Registers three contributors that add saved state to the run report: the fallback stage, the
// coins and items, and the unlocked stage with play count and best score. Their order matters,
// because "preferences" reads the "stage" field that the first one may have filled in. Registering
// again replaces them by name, so no field is added twice.
void RunReportFields::registerSavedState(std::optional<int> commandLineStage) {
    // The stage is captured by value because the contributor runs long after this call has
    // returned.
    RunReport::addContributor("stage", [commandLineStage](engine::ValueMap& report) {
        if (!report.count("stage") && commandLineStage) report["stage"] = engine::Value(*commandLineStage);
    });
    RunReport::addContributor("userData", [](engine::ValueMap& report) {
        UserDataManager* manager = UserDataManager::getInstance();
        const UserData* data = manager->getUserData();
        report["coins"] = engine::Value(data->coin);
        engine::ValueMap items;
        items["Slow"] = engine::Value(manager->getItemCount(ItemType::Slow));
        items["Defender"] = engine::Value(manager->getItemCount(ItemType::Defender));
        items["Small"] = engine::Value(manager->getItemCount(ItemType::Small));
        report["items"] = engine::Value(items);
    });
    RunReport::addContributor("preferences", [](engine::ValueMap& report) {
        report["unlockedStage"] = engine::Value(PrivateUserDefault::getUnlockedStage());
        report["playCount"] = engine::Value(PrivateUserDefault::getPlayCount());
        const auto stage = report.find("stage");
        // Without a stage there is no "best" field at all, so a reader must allow for its absence.
        if (stage != report.end() && !stage->second.isNull()) {
            report["best"] = engine::Value(PrivateUserDefault::getNormalBestScore(stage->second.asInt()));
        }
    });
}

}  // namespace pelmora
