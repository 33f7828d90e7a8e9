// Finding the visible menu items of a scene and describing them for the run report.
#include "game/app/run_report_buttons.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/menu_item_sprite.h"
#include "engine/ui/menu_item_toggle.h"
#include "engine/render/texture2d.h"

namespace pelmora {

namespace {

}  // namespace

std::string RunReportButtons::shownFrameName(engine::Node* image) {
    auto* sprite = dynamic_cast<engine::Sprite*>(image);
    if (!sprite) return "";
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : cache->getSpriteFrameNames()) {
        if (sprite->isFrameDisplayed(cache->getSpriteFrameByName(name))) return name;
    }
    if (const engine::Texture2D* texture = sprite->getTexture()) {
        const std::string& file = texture->getName();
        const size_t slash = file.rfind('/');
        return slash == std::string::npos ? file : file.substr(slash + 1);
    }
    return "";
}

namespace {

// What a button shows: a toggle shows its selected item.
std::string buttonFrameName(engine::MenuItem* item) {
    if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(item)) {
        const auto& items = toggle->getSubItems();
        const unsigned selected = toggle->getSelectedIndex();
        return selected < items.size() ? buttonFrameName(items[selected].get()) : std::string();
    }
    if (auto* spriteItem = dynamic_cast<engine::MenuItemSprite*>(item)) return RunReportButtons::shownFrameName(spriteItem->getNormalImage());
    return "";
}

// The item's content box in world (design) points, as the axis-aligned box of its four corners.
engine::Rect worldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 corners[4] = {node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({size.width, 0}),
                                     node->convertToWorldSpace({0, size.height}),
                                     node->convertToWorldSpace({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

void walk(engine::Node* node, engine::ValueVector& out) {
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        engine::ValueMap button;
        button["frame"] = engine::Value(buttonFrameName(item));
        const engine::Rect box = worldBox(item);
        button["x"] = engine::Value(box.origin.x);
        button["y"] = engine::Value(box.origin.y);
        button["w"] = engine::Value(box.size.width);
        button["h"] = engine::Value(box.size.height);
        button["enabled"] = engine::Value(item->isEnabled());
        out.emplace_back(std::move(button));
        // A toggle's items are its faces, not buttons of their own.
        if (dynamic_cast<engine::MenuItemToggle*>(item)) return;
    }
    for (engine::Node* child : node->getChildren()) walk(child, out);
}

}  // namespace

engine::ValueVector RunReportButtons::collect(engine::Node* scene) {
    engine::ValueVector buttons;
    if (scene) walk(scene, buttons);
    return buttons;
}

}  // namespace pelmora
