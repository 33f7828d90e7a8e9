// UserData: the player's coins and the counts of bought items waiting for the next play.
#pragma once

#include <map>

#include "game/app/game_types.h"

namespace pelmora {

using ItemCountMap = std::map<ItemType, int>;
// A stage's item prices, supplied by whoever sells (the item selection reads them from the map).
using ItemCostMap = std::map<ItemType, int>;

struct UserData {
    static constexpr int kStartingCoins = 1000;

    int coin = kStartingCoins;
    ItemCountMap item{{ItemType::Slow, 0}, {ItemType::Defender, 0}, {ItemType::Small, 0}};
};

}  // namespace pelmora
