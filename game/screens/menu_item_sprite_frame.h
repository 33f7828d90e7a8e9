// MenuItemSpriteFrame: the button every screen uses. Its images are sprite-frame names; while a
// finger is on it, it shows the selected image in the selected colour and eases to a scale.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/ui/menu_item_sprite.h"

namespace pelmora {

class MenuItemSpriteFrame : public engine::MenuItemSprite {
public:
    // The action that eases the press scale in and out.
    static constexpr int kScaleActionTag = static_cast<int>(0xC0C05002u);
    static constexpr float kScaleSeconds = 0.1f;

    // Each name is a frame of a loaded sheet; an empty name gives no image for that state. Null
    // when the normal image cannot be made.
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const Callback& callback);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, const Callback& callback);
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled);
    template <typename Target>
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected, Target* target,
                                       void (Target::*selector)(engine::Ref*)) {
        return create(normal, selected, std::string(), bindSelector(target, selector));
    }
    template <typename Target>
    static MenuItemSpriteFrame* create(const std::string& normal, const std::string& selected,
                                       const std::string& disabled, Target* target,
                                       void (Target::*selector)(engine::Ref*)) {
        return create(normal, selected, disabled, bindSelector(target, selector));
    }

    // The grey a one-picture button shows while it is pressed.
    static constexpr engine::Color3B kPressedGrey{166, 166, 166};
    // A button of one frame for both states, in kPressedGrey while pressed.
    static MenuItemSpriteFrame* createGreyWhenPressed(const std::string& frame, const Callback& callback);

    MenuItemSpriteFrame();
    bool initWithFrameNames(const std::string& normal, const std::string& selected, const std::string& disabled,
                            const Callback& callback);

    void setSelectedScaleRatio(float ratio) { selectedScaleRatio_ = ratio; }
    float getSelectedScaleRatio() const { return selectedScaleRatio_; }
    void setSelectedColor(const engine::Color3B& color) { selectedColor_ = color; }
    const engine::Color3B& getSelectedColor() const { return selectedColor_; }
    // The scale and colour the item returns to after a press.
    engine::Vec2 getRestingScale() const { return restingScale_; }
    const engine::Color3B& getRestingColor() const { return restingColor_; }

    void activate() override;
    void selected() override;
    void unselected() override;

private:
    template <typename Target>
    static Callback bindSelector(Target* target, void (Target::*selector)(engine::Ref*)) {
        if (!target || !selector) return nullptr;
        return [target, selector](engine::Ref* sender) { (target->*selector)(sender); };
    }

    float selectedScaleRatio_ = 1.0f;
    engine::Vec2 restingScale_{1.0f, 1.0f};
    engine::Color3B restingColor_ = engine::Color3B::WHITE;
    engine::Color3B selectedColor_ = engine::Color3B::WHITE;
};

}  // namespace pelmora
