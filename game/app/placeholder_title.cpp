// The stand-in title scene, built from the title sheet's frames.
#include "game/app/placeholder_title.h"

#include "engine/core/director.h"
#include "engine/core/layer_color.h"
#include "engine/core/scene.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item_sprite.h"
#include "game/app/play_launcher.h"
#include "game/app/sound_manager.h"

namespace pelmora {

// Builds a title screen whose start button leads into stage 1. The scene wraps one layer, and the
// layer's init places background, title and button separately, so a missing picture costs only its
// own part. Music waits for onEnter, when the layer goes on stage, and a touch on the button plays
// a sound and hands over to PlayLauncher. If the layer cannot be made, the scene is still
// returned, empty.
engine::Scene* PlaceholderTitleLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        if (PlaceholderTitleLayer* layer = create()) scene->addChild(layer);
    }
    return scene;
}

// A layer whose init fails is deleted directly, as it is not yet in the autorelease pool. On
// success the caller must add it to a parent to keep it.
PlaceholderTitleLayer* PlaceholderTitleLayer::create() {
    auto* layer = new PlaceholderTitleLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PlaceholderTitleLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // Missing art leaves a plain dark screen rather than no title at all.
    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("title_back_1.png")) {
        back->setPosition({win.width / 2, win.height / 2});
        const engine::Size size = back->getContentSize();
        // Each axis is scaled by itself to fill the window, at the cost of the picture's
        // proportions: 320 by 480 art in a 320 by 568 window gets 1 and about 1.18. The guard
        // avoids dividing by zero.
        if (size.width > 0 && size.height > 0) back->setScale(win.width / size.width, win.height / size.height);
        addChild(back, kTagBackground, kTagBackground);
    } else if (engine::LayerColor* back = engine::LayerColor::create(engine::Color4B(20, 24, 40, 255))) {
        addChild(back, kTagBackground, kTagBackground);
    }
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("title_title.png")) {
        title->setPosition({win.width / 2, win.height * 0.68f});
        addChild(title, kTagTitle, kTagTitle);
    }
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("title_btn_start.png");
    // Both states use the same frame but need separate sprites, since the tint below must darken
    // only the pressed one, to about 65 percent.
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName("title_btn_start.png");
    if (normal && pressed) {
        pressed->setColor(engine::Color3B(166, 166, 166));
        engine::MenuItemSprite* start =
            engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref*) { startTouched(); });
        start->setPosition({win.width / 2, win.height * 0.3f});
        engine::Menu* menu = engine::Menu::create(start);
        menu->setPosition({0, 0});
        addChild(menu, kTagMenu, kTagMenu);
    }
    return true;
}

void PlaceholderTitleLayer::onEnter() {
    engine::Layer::onEnter();
    SoundManager::getInstance()->playBackgroundMusic("BGM_Title.mp3", true);
}

void PlaceholderTitleLayer::startTouched() {
    SoundManager::getInstance()->playSound("SE_Button.mp3", false, 1.0f, 0.0f, 1.0f);
    PlayLauncher::startPlay(1);
}

}  // namespace pelmora
