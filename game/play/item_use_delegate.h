// What the stick tells the play screen when an item is used up, so that its indicator can go.
// The play scene implements it; the stick finds it by walking up to its scene.
#pragma once

#include "game/app/game_types.h"

namespace pelmora {

class ItemUseDelegate {
public:
    virtual ~ItemUseDelegate() = default;
    virtual void updateCanUseItem(ItemType item, bool canUse) { (void)item; (void)canUse; }
};

}  // namespace pelmora
