// MenuItemToggle: a menu item that shows one of several sub-items. Activating it advances to the
// next sub-item (wrapping) and then runs its callback, which can read the new selected index.
#pragma once

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/ui/menu_item.h"

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);
    template <typename... Items>
    static MenuItemToggle* createWithCallback(const Callback& callback, MenuItem* first, Items*... rest) {
        return createWithCallback(callback, std::vector<MenuItem*>{first, rest...});
    }
    static MenuItemToggle* create(MenuItem* item = nullptr);

    MenuItemToggle();
    bool initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }
    // Out-of-range indexes are ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    std::vector<RefPtr<MenuItem>> subItems_;
    unsigned selectedIndex_ = 0;
    bool hasShown_ = false;
};

}  // namespace engine
