// Counted holds on sprite sheets.
#include "game/screens/sprite_sheet_hold.h"

#include <map>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"

namespace pelmora {

namespace {

// Counts the living holds per sheet name in one program-wide map. The constructor raises the count
// and asks for the frames; the destructor that brings it to zero drops the frames and the texture.
std::map<std::string, int>& holds() {
    static std::map<std::string, int> counts;
    return counts;
}

}  // namespace

SpriteSheetHold::SpriteSheetHold(std::string plist, std::string texture)
    : plist_(std::move(plist)), texture_(std::move(texture)) {
    ++holds()[plist_];
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist_);
}

SpriteSheetHold::~SpriteSheetHold() {
    // The constructor made this entry, so the lookup finds it.
    auto it = holds().find(plist_);
    if (--it->second > 0) return;
    holds().erase(it);
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist_);
    engine::TextureCache::getInstance()->removeTextureForKey(texture_);
}

}  // namespace pelmora
