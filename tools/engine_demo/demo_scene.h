// The engine demo scene: one of each drawing element (sheet sprite, nine-slice sprite, bitmap and
// TrueType labels, particle burst, progress bar, textured polygon, joystick), built from small
// assets it writes itself, so that it runs anywhere. Shared by the demo program and the picture test.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/scene.h"
#include "engine/ext/sneaky_joystick_skinned_base.h"
#include "engine/ext/textured_polygon.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system_quad.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/scale9_sprite.h"
#include "engine/nodes/sprite.h"
#include "engine/render/image.h"
#include "engine/assets/texture_cache.h"

namespace engine_demo {

using namespace engine;

// Where each element stands, in design points (320 x 480), and the colours a probe expects.
namespace layout {
inline const Vec2 sheetSprite{80, 420};          // 40 x 32 red frame
inline const Vec2 nineSlice{220, 420};           // 120 x 30: blue caps, yellow middle
inline const Vec2 bitmapLabel{80, 340};          // "AB", green A and cyan B, scale 3
inline const Vec2 trueTypeLabel{220, 340};       // "Demo" in white, 28 points
inline const Vec2 particles{160, 260};           // additive orange burst
inline const Vec2 progressBar{160, 190};         // 100 x 14 magenta, 50 % from the left
inline const Rect floorArea{10, 10, 150, 130};   // textured polygon, 16-point checker squares repeating every 32
inline const Vec2 joystick{240, 75};             // radius 40, thumb pushed 20 points right
inline const Pixel red{230, 30, 30, 255}, blue{40, 60, 220, 255}, yellow{240, 220, 40, 255};
inline const Pixel green{40, 200, 60, 255}, cyan{40, 210, 210, 255}, magenta{220, 40, 200, 255};
inline const Pixel checkerDark{60, 90, 60, 255}, checkerLight{150, 200, 150, 255};
inline const Pixel stickBack{110, 110, 120, 255}, stickThumb{245, 245, 245, 255};
inline const Pixel clear{20, 20, 30, 255};
}  // namespace layout

inline void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

inline Image disc(int diameter, Pixel colour) {
    Image img(diameter, diameter);
    float r = diameter / 2.0f;
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x)
            if (std::hypot(x + 0.5f - r, y + 0.5f - r) <= r) img.setPixel(x, y, colour);
    return img;
}

// Writes the demo's pictures, sheet, fonts and particle file (pixels at content scale 2).
inline bool writeDemoAssets(const std::string& dir) {
    std::filesystem::create_directories(dir);
    using namespace layout;
    // Sheet: a 40 x 32 point red frame and a 12 x 12 point nine-slice frame (4-point blue caps).
    Image sheet(128, 64);
    sheet.fillRect(0, 0, 80, 64, red);
    sheet.fillRect(88, 0, 24, 24, blue);
    sheet.fillRect(96, 0, 8, 24, yellow);
    bool ok = sheet.saveToPng(dir + "/demo_sheet.png");
    auto frame = [](const std::string& name, const std::string& rect, const std::string& size) {
        return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>" + size + "</string></dict>";
    };
    writeFile(dir + "/demo_sheet.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
                  frame("demo_red.png", "{{0,0},{80,64}}", "{80,64}") +
                  frame("demo_stripe.png", "{{88,0},{24,24}}", "{24,24}") +
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>demo_sheet.png</string></dict></dict></plist>\n");
    // Bitmap font: "A" a green block, "B" a cyan block.
    Image page(32, 16);
    page.fillRect(0, 0, 8, 12, green);
    page.fillRect(8, 0, 8, 12, cyan);
    ok = page.saveToPng(dir + "/demo_font.png") && ok;
    writeFile(dir + "/demo_font.fnt",
              "info face=\"demo\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
              "padding=0,0,0,0 spacing=0,0 outline=0\n"
              "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1 packed=0\n"
              "page id=0 file=\"demo_font.png\"\nchars count=2\n"
              "char id=65 x=0 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
              "char id=66 x=8 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n");
    // Floor: a 64 x 64 pixel checker (32 x 32 points at content scale 2, squares of 16), repeating.
    Image floor(64, 64, checkerDark);
    floor.fillRect(0, 0, 32, 32, checkerLight);
    floor.fillRect(32, 32, 32, 32, checkerLight);
    ok = floor.saveToPng(dir + "/demo_floor.png") && ok;
    ok = Image(200, 28, magenta).saveToPng(dir + "/demo_bar.png") && ok;
    ok = disc(160, stickBack).saveToPng(dir + "/demo_stick_back.png") && ok;
    ok = disc(50, stickThumb).saveToPng(dir + "/demo_stick_thumb.png") && ok;
    ok = disc(16, {255, 255, 255, 255}).saveToPng(dir + "/demo_spark.png") && ok;
    writeFile(dir + "/demo_burst.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>maxParticles</key><integer>120</integer><key>duration</key><real>0.2</real>"
              "<key>emissionRate</key><real>1200</real><key>particleLifespan</key><real>1.5</real>"
              "<key>emitterType</key><integer>0</integer><key>angle</key><real>90</real>"
              "<key>angleVariance</key><real>180</real><key>speed</key><real>60</real>"
              "<key>speedVariance</key><real>20</real><key>startParticleSize</key><real>12</real>"
              "<key>finishParticleSize</key><real>6</real><key>startColorRed</key><real>1</real>"
              "<key>startColorGreen</key><real>0.55</real><key>startColorBlue</key><real>0.1</real>"
              "<key>startColorAlpha</key><real>0.8</real><key>finishColorRed</key><real>1</real>"
              "<key>finishColorAlpha</key><real>0</real><key>blendFuncSource</key><integer>770</integer>"
              "<key>blendFuncDestination</key><integer>1</integer>"
              "<key>textureFileName</key><string>demo_spark.png</string></dict></plist>\n");
    return ok;
}

// The demo scene over the assets in `dir`, or nullptr when any element cannot be made.
inline Scene* createDemoScene(const std::string& dir, const std::string& trueTypeFont) {
    using namespace layout;
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "/demo_sheet.plist")) return nullptr;
    Scene* scene = Scene::create();

    TexturedPolygon* floor = TexturedPolygon::create(
        TextureCache::getInstance()->addImage(dir + "/demo_floor.png"),
        {{floorArea.getMinX(), floorArea.getMinY()}, {floorArea.getMaxX(), floorArea.getMinY()},
         {floorArea.getMaxX(), floorArea.getMaxY()}, {floorArea.getMinX() + 40, floorArea.getMaxY()},
         {floorArea.getMinX(), floorArea.getMaxY() - 40}});
    Sprite* sprite = Sprite::createWithSpriteFrameName("demo_red.png");
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName("demo_stripe.png", Rect(4, 0, 4, 12));
    Label* bitmap = Label::createWithBMFont(dir + "/demo_font.fnt", "AB");
    Label* trueType = Label::createWithTTF("Demo", trueTypeFont, 28);
    ParticleSystemQuad* burst = ParticleSystemQuad::create(dir + "/demo_burst.plist");
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(dir + "/demo_bar.png"));
    SneakyJoystickSkinnedBase* stick = SneakyJoystickSkinnedBase::create();
    Sprite* back = Sprite::create(dir + "/demo_stick_back.png");
    Sprite* thumb = Sprite::create(dir + "/demo_stick_thumb.png");
    SneakyJoystick* control = SneakyJoystick::create();
    if (!floor || !sprite || !nine || !bitmap || !trueType || !burst || !bar || !stick || !back || !thumb || !control)
        return nullptr;

    floor->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scene->addChild(floor, 1, 1);
    sprite->setPosition(sheetSprite);
    scene->addChild(sprite, 2, 2);
    nine->setContentSize(Size(120, 30));
    nine->setPosition(nineSlice);
    scene->addChild(nine, 2, 3);
    bitmap->setScale(3);
    bitmap->setPosition(bitmapLabel);
    scene->addChild(bitmap, 2, 4);
    trueType->setPosition(trueTypeLabel);
    scene->addChild(trueType, 2, 5);
    burst->setRandomSeed(7);
    burst->setPosition(particles);
    scene->addChild(burst, 3, 6);
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(progressBar);
    scene->addChild(bar, 2, 7);
    stick->setBackgroundSprite(back);
    stick->setThumbSprite(thumb);
    stick->setJoystick(control);
    control->setAutoCenter(true);
    control->updateVelocity(Vec2(20, 0));
    stick->setPosition(joystick);
    scene->addChild(stick, 4, 8);
    return scene;
}

}  // namespace engine_demo
