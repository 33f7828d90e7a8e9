// Screen measures from the director's window, visible and frame sizes.
#include "game/app/game_view_helper.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/nodes/label.h"

namespace pelmora {

namespace {

// A cache counts as empty while it is (0, 0).
engine::Vec2 bgScaleRate;
// Filled on first use and then kept, so a later change of window or frame shows only after
// resetCachedMeasures.
engine::Vec2 nativeScreenScale;

}  // namespace

// A square window counts as landscape. A 960 x 640 window gives (2, 2), and 320 x 568 gives (1,
// 1.183): the axes are scaled separately, so a picture may be stretched unevenly.
engine::Vec2 GameViewHelper::computeBGScaleRate(float w, float h) {
    const bool landscape = w >= h;
    const float dw = landscape ? 480.0f : 320.0f;
    const float dh = landscape ? 320.0f : 480.0f;
    return {w / dw, h / dh};
}

bool GameViewHelper::isWideAspect(float fw, float fh) {
    const float longer = std::max(fw, fh);
    // Keeps an empty frame from dividing by zero; it counts as not wide.
    if (longer <= 0.0f) return false;
    // The orientation doesn't matter: 768 x 1024 and 1024 x 768 both give 0.75 and pass. Exactly
    // 2:3, such as 320 x 480, does not.
    return std::min(fw, fh) / longer > 0.6666667f;
}

engine::Vec2 GameViewHelper::getBGScaleRate() {
    if (bgScaleRate == engine::Vec2::ZERO) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        bgScaleRate = computeBGScaleRate(win.width, win.height);
    }
    return bgScaleRate;
}

bool GameViewHelper::isOrientationPortrait() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return visible.width < visible.height;
}

bool GameViewHelper::isAspectRatioWidePortrait() {
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    return isWideAspect(frame.width, frame.height);
}

engine::Vec2 GameViewHelper::getNativeScreenScale() {
    if (nativeScreenScale == engine::Vec2::ZERO) {
        const engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        const engine::Size frame = director->getFrameSize();
        // While the frame has no size the cache stays at zero, so the answer is (0, 0) and the
        // next call tries again.
        if (frame.width > 0.0f && frame.height > 0.0f) {
            nativeScreenScale = {visible.width / frame.width, visible.height / frame.height};
        }
    }
    return nativeScreenScale;
}

void GameViewHelper::changeLabelTTFFontSize(engine::Label* label, float size) {
    if (!label) return;
    // Works on a copy of the configuration, so the font file and the other settings go back
    // unchanged.
    engine::TTFConfig config = label->getTTFConfig();
    config.fontSize = size;
    label->setTTFConfig(config);
}

void GameViewHelper::resetCachedMeasures() {
    bgScaleRate = engine::Vec2::ZERO;
    nativeScreenScale = engine::Vec2::ZERO;
}

}  // namespace pelmora
