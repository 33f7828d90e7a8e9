// Shared helpers and the convenience forms of the other helpers.
#include "game/app/common_function.h"

#include <cmath>
#include <cstdio>

#include "engine/nodes/animate.h"
#include "engine/nodes/animation.h"
#include "engine/nodes/sprite.h"
#include "engine/ui/menu_item_sprite.h"
#include "game/app/animate_creator.h"
#include "game/app/game_view_helper.h"
#include "game/app/random_helper.h"
#include "game/app/sound_manager.h"

namespace pelmora {

// Gathers small helpers behind one class and keeps no state of its own. The view, animation,
// shuffle and sound calls go straight to the helper class that does the work. The logic that lives
// here is the weighted pick, the timer text, the angle between two points and the frame change on
// a node, which plays a one-frame animation from AnimateCreator.
std::time_t CommonFunction::getEntryReleaseDate() {
    std::tm date{};
    // tm counts years from 1900 and months from 0, hence the subtractions.
    date.tm_year = 2013 - 1900;
    date.tm_mon = 9 - 1;
    date.tm_mday = 9;
    // A negative value lets mktime work out whether summer time applies. The result is midnight in
    // local time, so it differs between time zones.
    date.tm_isdst = -1;
    return std::mktime(&date);
}

engine::Vec2 CommonFunction::getBGScaleRate() { return GameViewHelper::getBGScaleRate(); }
float CommonFunction::getAdHeight() { return GameViewHelper::getAdHeight(); }
bool CommonFunction::isOrientationPortrait() { return GameViewHelper::isOrientationPortrait(); }

engine::Animation* CommonFunction::createAnimation(const std::string& pattern, int first, int last, float delay) {
    return AnimateCreator::createAnimation(pattern, first, last, delay);
}

engine::Animate* CommonFunction::createAnimate(const std::string& pattern, int first, int last, float delay) {
    return AnimateCreator::createAnimate(pattern, first, last, delay);
}

void CommonFunction::randomizedArray(engine::ValueVector& values) { RandomHelper::randomizedArray(values); }
int CommonFunction::getRandInt(int lo, int hi) { return RandomHelper::getRandInt(lo, hi); }

unsigned int CommonFunction::myEffectPlayWithFile(const std::string& file) {
    return SoundManager::getInstance()->playSound(file);
}
void CommonFunction::myEffectSetVolume(float volume) { SoundManager::getInstance()->setSoundVolume(volume); }
void CommonFunction::stopEffect(unsigned int soundId) { SoundManager::getInstance()->stopSound(soundId); }
void CommonFunction::myBackgroundMusicPlayWithFile(const std::string& file) {
    SoundManager::getInstance()->playBackgroundMusic(file, true);
}
void CommonFunction::myBackgroundMusicSetVolume(float volume) {
    SoundManager::getInstance()->setBackgroundMusicVolume(volume);
}
void CommonFunction::stopBackPlayMusic() { SoundManager::getInstance()->stopBackgroundMusic(); }
void CommonFunction::stopAllMyEffects() { SoundManager::getInstance()->stopAllSound(); }

bool CommonFunction::coinToss() { return (RandomHelper::getRandom32() & 1u) == 0; }

// Picks an index with a chance proportional to its weight; zero and negative weights are never
// picked. Null, an empty list or no positive weight gives 0, which looks the same as a real pick
// of the first entry.
int CommonFunction::getRandomByWeight(const int* weights, int count) {
    if (!weights || count <= 0) return 0;
    // A 64-bit total keeps large int weights from overflowing.
    uint64_t sum = 0;
    for (int j = 0; j < count; ++j) sum += weights[j] > 0 ? static_cast<uint64_t>(weights[j]) : 0;
    if (sum == 0) return 0;
    uint64_t r = RandomHelper::getRandom32() % sum;
    for (int j = 0; j < count; ++j) {
        const uint64_t w = weights[j] > 0 ? static_cast<uint64_t>(weights[j]) : 0;
        // Walks the weights, taking each one off r until r falls inside one. With 5, 0, 3 and r =
        // 6, the first leaves 1, the second cannot match, and the third returns 2. As r starts
        // below the sum, the loop always finds an entry.
        if (r < w) return j;
        r -= w;
    }
    return 0;
}

std::string CommonFunction::getFormatTimerString(float seconds) {
    char text[32];
    // Shows whole seconds and hundredths, not minutes: 83.25 gives "83:25". Both parts are cut
    // off, not rounded.
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds), static_cast<int>(seconds * 100) % 100);
    return text;
}

float CommonFunction::getAngle(const engine::Vec2& from, const engine::Vec2& to) {
    const engine::Vec2 d = to - from;
    // With x passed first, the angle is measured from the positive y axis towards positive x: a
    // step of (0, 1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90.
    return std::atan2(d.x, d.y) * 180.0f / static_cast<float>(M_PI);
}

void CommonFunction::setNodeFrameName(engine::Node* node, const std::string& frameName) {
    if (!node) return;
    const auto show = [&frameName](engine::Node* target) {
        if (!dynamic_cast<engine::Sprite*>(target)) return;  // also skips a missing image
        // Each target gets its own action. The new frame stays because the animation does not
        // restore the original one.
        if (engine::Animate* animate = AnimateCreator::createAnimate(std::vector<std::string>{frameName}, 1.0f / 60.0f)) {
            target->runAction(animate);
        }
    };
    // A menu item is tested first because its pictures are separate nodes, and all three states
    // have to change together. Any other node must itself be a sprite, or nothing happens.
    if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node)) {
        show(item->getNormalImage());
        show(item->getSelectedImage());
        show(item->getDisabledImage());
    } else {
        show(node);
    }
}

}  // namespace pelmora
