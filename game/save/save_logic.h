// logic: saving and loading UserData through a SaveLoadComponent.
#pragma once

#include "engine/base/value.h"
#include "game/save/save_load_component.h"
#include "game/save/user_data.h"

namespace pelmora::logic {

// Snapshots the record on the caller's thread, then queues it (queued) or writes it at once.
// True.
bool saveUserData(UserData* data, bool queued, SaveLoadComponent* component);
// The save thread's body over a SaveLoadComponent; returns once the component is flushed.
void saveToFileThread(void* component);
// The saved snapshot map, empty when there is none or it cannot be read.
engine::ValueMap loadInMainThread(SaveLoadComponent* component);
// Reads the file into the record; false (record untouched) when there was nothing to read.
bool loadUserData(UserData* data, SaveLoadComponent* component);

}  // namespace pelmora::logic
