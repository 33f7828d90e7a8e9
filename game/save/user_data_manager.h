// UserDataManager: the process-wide owner of the player's coins and item counts. Every change is
// applied at once on the main thread and then queued for the save thread.
#pragma once

#include <memory>

#include "game/save/save_load_component.h"
#include "game/save/user_data.h"

namespace pelmora {

class UserDataManager {
public:
    // The price getCostForItem gives an item the table does not list.
    static constexpr int kNoPrice = 2147483647;

    // Made on first use (main thread): the save component over the writable directory's save
    // file, the default record, then the saved state. It lives for the process; its pending
    // saves are written at normal process exit, or earlier through flushPendingSaves().
    static UserDataManager* getInstance();

    // A manager over a given component (tests, tools); loads at once like the shared one.
    explicit UserDataManager(std::unique_ptr<SaveLoadComponent> component);
    // Writes the newest pending save before the component goes.
    virtual ~UserDataManager();
    UserDataManager(const UserDataManager&) = delete;
    UserDataManager& operator=(const UserDataManager&) = delete;

    // Never null.
    virtual UserData* getUserData();

    bool loadDataFromDisk();
    // Queues a snapshot of the record.
    void saveDataToDisk();
    // Writes a snapshot of the record at once (progress that must survive a kill right after),
    // dropping the queued one it supersedes.
    void saveDataToDiskNow();

    // Adds n > 0 coins (stopping at the largest int) and saves; n <= 0 does nothing.
    void addCoin(int n);
    static int getCostForItem(ItemType item, const ItemCostMap& costs);
    bool canBuyItem(ItemType item, const ItemCostMap& costs) const;
    bool buyItem(ItemType item, const ItemCostMap& costs);
    bool canSellItem(ItemType item) const;
    // Refunds the full price.
    bool sellItem(ItemType item, const ItemCostMap& costs);
    int getItemCount(ItemType item) const;
    // Sets every item count to 0 and saves.
    void clearItemCount();

    // For the app's quit: writes the newest queued state now and stops the save thread.
    void flushPendingSaves();

    SaveLoadComponent* getSaveLoadComponent() { return component_.get(); }

private:
    std::unique_ptr<SaveLoadComponent> component_;
    UserData data_;
};

}  // namespace pelmora
