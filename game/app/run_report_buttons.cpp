// Finding the visible menu items of a scene and describing them for the run report.
#include "game/app/run_report_buttons.h"

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu_item.h"
#include "engine/ui/menu_item_sprite.h"
#include "engine/ui/menu_item_toggle.h"
#include "engine/render/texture2d.h"

namespace pelmora {

// Lists the buttons a scene shows and finds the point to tap for one of them. The collect method
// walks the node tree from the scene down and makes one map per visible menu item, and findCentre
// searches that same list, so a button can be tapped by name just when the report would show it as
// enabled. Names come from shownFrameName, which compares the sprite with each cached frame in
// turn and returns the first match, or else falls back to the file name of its texture.
std::string RunReportButtons::shownFrameName(engine::Node* image) {
    auto* sprite = dynamic_cast<engine::Sprite*>(image);
    if (!sprite) return "";
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& name : cache->getSpriteFrameNames()) {
        if (sprite->isFrameDisplayed(cache->getSpriteFrameByName(name))) return name;
    }
    if (const engine::Texture2D* texture = sprite->getTexture()) {
        const std::string& file = texture->getName();
        // Drops the folders: "images/title.png" gives "title.png", and a name without a slash is
        // returned whole.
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
        // Calls itself for the selected item, so a toggle inside a toggle is followed down to the
        // face on show. An index past the end gives an empty name.
        return selected < items.size() ? buttonFrameName(items[selected].get()) : std::string();
    }
    if (auto* spriteItem = dynamic_cast<engine::MenuItemSprite*>(item)) return RunReportButtons::shownFrameName(spriteItem->getNormalImage());
    return "";
}

// An item scrolled wholly off the screen (a stage select page not shown) cannot be tapped, so it is
// left out. Before the screen has a size nothing is left out.
bool onScreen(const engine::Rect& box) {
    const engine::Rect screen = engine::Director::getInstance()->getVisibleRect();
    if (screen.size.width <= 0 || screen.size.height <= 0) return true;
    // The comparisons are strict, so a box that only touches an edge is off the screen: with a
    // screen from 0 to 320, a box starting at x 320 is left out and one starting at 319 is kept.
    return box.getMaxX() > screen.getMinX() && box.getMinX() < screen.getMaxX() && box.getMaxY() > screen.getMinY() &&
           box.getMinY() < screen.getMaxY();
}

void walk(engine::Node* node, engine::ValueVector& out) {
    // Leaves the whole branch out, which is how a hidden parent hides the items below it. An item
    // off the screen ends its branch in the same way.
    if (!node->isVisible()) return;
    auto* item = dynamic_cast<engine::MenuItem*>(node);
    if (item && !onScreen(item->getWorldBoundingBox())) return;
    if (item) {
        engine::ValueMap button;
        button["frame"] = engine::Value(buttonFrameName(item));
        const engine::Rect box = item->getWorldBoundingBox();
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

bool RunReportButtons::findCentre(engine::Node* scene, const std::string& frame, engine::Vec2& centre,
                                  std::string& error) {
    int matches = 0;
    std::string shown;
    for (const engine::Value& item : collect(scene)) {
        const engine::ValueMap& button = item.asValueMap();
        const std::string name = button.at("frame").asString();
        const bool enabled = button.at("enabled").asBool();
        // Every listed button goes into the text, also the disabled ones, so the error message can
        // read "play.png, back.png (disabled)".
        shown += (shown.empty() ? "" : ", ") + (name.empty() ? std::string("(unnamed)") : name) +
                 (enabled ? "" : " (disabled)");
        if (name != frame || !enabled) continue;
        ++matches;
        // The centre is the corner plus half the size: x 100 and width 50 give 125. With several
        // matches it holds the last one, so use it only when the result is true.
        centre = engine::Vec2(button.at("x").asFloat() + button.at("w").asFloat() / 2.0f,
                              button.at("y").asFloat() + button.at("h").asFloat() / 2.0f);
    }
    if (matches == 1) return true;
    if (matches > 1) {
        error = std::to_string(matches) + " visible, enabled buttons show \"" + frame + "\"; tap the one meant by its position";
    } else {
        error = "no visible, enabled button shows \"" + frame + "\" (showing: " + (shown.empty() ? "none" : shown) + ")";
    }
    return false;
}

}  // namespace pelmora
