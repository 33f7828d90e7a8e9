// logic: the glue between the record, its snapshot map and the save component.
#include "game/save/save_logic.h"

#include "game/save/data_converter.h"

namespace pelmora::logic {

bool saveUserData(UserData* data, bool queued, SaveLoadComponent* component) {
    if (!component) return true;
    // The map is built before anything is queued, so the save thread works on the snapshot alone
    // and the caller may go on changing the record.
    engine::ValueMap snapshot = data_converter::mapFrom(data);
    if (queued) {
        component->enqueue(std::move(snapshot));
    } else {
        component->writeNow(snapshot);
    }
    return true;
}

void saveToFileThread(void* component) {
    if (component) static_cast<SaveLoadComponent*>(component)->runSaveThread();
}

engine::ValueMap loadInMainThread(SaveLoadComponent* component) {
    // Without a component the map is empty, which loadUserData treats like a missing save file.
    return component ? component->load() : engine::ValueMap();
}

bool loadUserData(UserData* data, SaveLoadComponent* component) {
    return data_converter::parse(loadInMainThread(component), data);
}

}  // namespace pelmora::logic
