// Toggle menu items.
#include "engine/ui/menu_item_toggle.h"

#include "engine/core/create_helpers.h"

namespace engine {

namespace {
// Out of the way of the tags games give their own children of a toggle.
constexpr int kCurrentItemTag = 0x7EEE0010;
}

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    return createAutoreleased<MenuItemToggle>(&MenuItemToggle::initWithCallback, callback, items);
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    std::vector<MenuItem*> items;
    // A null item makes an empty toggle, which addSubItem can fill later.
    if (item) items.push_back(item);
    return createWithCallback(nullptr, items);
}

MenuItemToggle::MenuItemToggle() = default;

bool MenuItemToggle::initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    for (MenuItem* item : items)
        if (item) subItems_.emplace_back(item);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Index 0 is also the initial value of selectedIndex_, so this flag is what lets the first
    // setSelectedIndex(0) through. With no items that call returns early and the flag stays false.
    hasShown_ = false;
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    subItems_.emplace_back(item);
    // The first sub-item is shown at once; later ones only lengthen the cycle.
    if (subItems_.size() == 1) {
        hasShown_ = false;
        setSelectedIndex(0);
    }
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) return;
    if (hasShown_ && index == selectedIndex_) return;
    selectedIndex_ = index;
    hasShown_ = true;
    // Detached without cleanup, because subItems_ still holds the sub-item and may show it again.
    if (Node* current = getChildByTag(kCurrentItemTag)) removeChild(current, false);
    MenuItem* item = subItems_[index].get();
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    addChild(item, 0, kCurrentItemTag);
    const Size& size = item->getContentSize();
    // The toggle takes the size of the shown sub-item, so its touch area changes with each switch.
    setContentSize(size);
    item->setPosition(Vec2(size.width / 2, size.height / 2));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::activate() {
    // The index moves before the callback runs. With three sub-items, index 2 goes to 3 % 3 = 0. A
    // disabled toggle does not advance, and an empty one still runs its callback.
    if (enabled_ && !subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % subItems_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Menu calls unselected() before activate(), so this reaches the sub-item that was pressed,
    // before the index moves on.
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are updated too, so that each has the right state when its turn comes.
    for (auto& item : subItems_) item->setEnabled(enabled);
}

}  // namespace engine
