// The help overlay: backdrop button, page, fade-out and removal.
#include "game/screens/help_layer.h"

#include <algorithm>

#include "engine/actions/call_func.h"
#include "engine/actions/fade_out.h"
#include "engine/actions/sequence.h"
#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "game/app/game_view_helper.h"
#include "game/bridge/native_interface.h"
#include "game/screens/menu_item_sprite_frame.h"

namespace pelmora {

HelpLayer::HelpLayer() = default;
HelpLayer::~HelpLayer() = default;

HelpLayer* HelpLayer::create() { return createWithDefinedBackScene(GameSceneCode::Title); }

HelpLayer* HelpLayer::createWithDefinedBackScene(GameSceneCode code) {
    auto* help = new HelpLayer();
    if (!help->init()) {
        delete help;
        return nullptr;
    }
    help->backScene_ = code;
    help->autorelease();
    return help;
}

bool HelpLayer::init() {
    if (!engine::Layer::init()) return false;
    bridge::onSceneEnter(static_cast<int>(GameSceneCode::Help));
    backScene_ = GameSceneCode::Title;

    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);
    const engine::Vec2 scale = GameViewHelper::getBGScaleRate();

    // The backdrop is one big button: a tap anywhere closes the help, and its menu keeps the
    // touch from the buttons below.
    if (MenuItemSpriteFrame* backdrop = MenuItemSpriteFrame::create(
            "help_back.png", "help_back.png", [this](engine::Ref* sender) { closeHelp(sender); })) {
        backdrop->setScale(scale.x, scale.y);
        engine::Menu* menu = engine::Menu::create(backdrop);
        menu->setPosition(centre);
        addChild(menu, kTagBackdrop, kTagBackdrop);
    }
    if (engine::Sprite* page = engine::Sprite::createWithSpriteFrameName("help_help.png")) {
        page->setPosition(centre);
        page->setScale(std::min(scale.x, scale.y));
        addChild(page, kTagPage, kTagPage);
        pages_.emplace_back(page);
    }
    return true;
}

void HelpLayer::closeHelp(engine::Ref*) {
    if (engine::Node* backdrop = getChildByTag(kTagBackdrop)) {
        backdrop->setCascadeOpacityEnabled(true);
        backdrop->runAction(engine::Sequence::create(engine::FadeOut::create(kBackdropFadeSeconds),
                                                     engine::CallFunc::create([this] { removeHelp(); })));
    }
    for (int tag : {static_cast<int>(kTagPage), static_cast<int>(kTagSecondPage)}) {
        if (engine::Node* page = getChildByTag(tag)) {
            page->runAction(engine::Sequence::create(engine::FadeOut::create(kPageFadeSeconds),
                                                     engine::CallFunc::create([this] { removeHelp(); })));
        }
    }
}

void HelpLayer::removeHelp() {
    // Removal with clean-up stops the fades that have not ended, so only the first call lands;
    // the flag also covers a layer that is not in a tree.
    if (removed_) return;
    removed_ = true;
    engine::RefPtr<HelpLayer> keep(this);
    removeFromParentAndCleanup(true);
    bridge::onSceneEnter(static_cast<int>(backScene_));
}

}  // namespace pelmora
