// UserDataManager: coins, item purchases and refunds, each followed by a queued save.
#include "game/save/user_data_manager.h"

#include <climits>
#include <cstdlib>
#include <mutex>

#include "game/save/save_logic.h"

namespace pelmora {
namespace {

// Set once, inside getInstance. It is a global because std::atexit takes a plain function pointer,
// so the exit handler cannot capture the manager.
UserDataManager* g_instance = nullptr;

int saturatingAdd(int a, int b) {
    // The sum is taken in 64 bits, where two ints cannot overflow, and then clamped: 2147483000 +
    // 1000 gives 2147484000, which comes back as 2147483647.
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace

UserDataManager* UserDataManager::getInstance() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_instance = new UserDataManager(std::make_unique<SaveLoadComponent>());
        // The manager is never destroyed (the save thread may still be using it while other
        // statics go), but a normal exit must not lose the change made just before it.
        std::atexit([] { g_instance->flushPendingSaves(); });
    });
    return g_instance;
}

UserDataManager::UserDataManager(std::unique_ptr<SaveLoadComponent> component) : component_(std::move(component)) {
    // data_ already holds the default record here, because members are built before the
    // constructor body runs; a missing save therefore leaves 1000 coins and no items.
    loadDataFromDisk();
}

UserDataManager::~UserDataManager() { flushPendingSaves(); }

UserData* UserDataManager::getUserData() { return &data_; }

bool UserDataManager::loadDataFromDisk() { return logic::loadUserData(&data_, component_.get()); }

void UserDataManager::saveDataToDisk() { logic::saveUserData(&data_, true, component_.get()); }

void UserDataManager::saveDataToDiskNow() { logic::saveUserData(&data_, false, component_.get()); }

void UserDataManager::addCoin(int n) {
    if (n <= 0) return;
    data_.coin = saturatingAdd(data_.coin, n);
    saveDataToDisk();
}

int UserDataManager::getCostForItem(ItemType item, const ItemCostMap& costs) {
    // An unlisted item gets the largest int as its price, so canBuyItem refuses it for every
    // smaller balance.
    const auto it = costs.find(item);
    return it == costs.end() ? kNoPrice : it->second;
}

bool UserDataManager::canBuyItem(ItemType item, const ItemCostMap& costs) const {
    return data_.coin >= getCostForItem(item, costs);
}

bool UserDataManager::buyItem(ItemType item, const ItemCostMap& costs) {
    if (!canBuyItem(item, costs)) return false;
    // With 1000 coins and a price of 300 the balance becomes 700 and the count goes up by one; the
    // single save that follows carries both changes together.
    data_.coin = saturatingAdd(data_.coin, -getCostForItem(item, costs));
    data_.item[item] += 1;
    saveDataToDisk();
    return true;
}

bool UserDataManager::canSellItem(ItemType item) const { return getItemCount(item) > 0; }

bool UserDataManager::sellItem(ItemType item, const ItemCostMap& costs) {
    if (!canSellItem(item)) return false;
    data_.coin = saturatingAdd(data_.coin, getCostForItem(item, costs));
    data_.item[item] -= 1;
    saveDataToDisk();
    return true;
}

int UserDataManager::getItemCount(ItemType item) const {
    // Looks the item up with find, so asking about an item never adds an entry to the record.
    const auto it = data_.item.find(item);
    return it == data_.item.end() ? 0 : it->second;
}

void UserDataManager::clearItemCount() {
    // The coins stay as they are: unlike sellItem, this refunds nothing.
    data_.item[ItemType::Defender] = 0;
    data_.item[ItemType::Slow] = 0;
    data_.item[ItemType::Small] = 0;
    saveDataToDisk();
}

void UserDataManager::flushPendingSaves() {
    // A manager built over a null component keeps its record in memory only, so there is nothing
    // to flush.
    if (component_) component_->flushPendingSaves();
}

}  // namespace pelmora
