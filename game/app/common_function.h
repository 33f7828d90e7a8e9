// Small shared helpers: the release date the title screen compares with, and convenience forms of
// the layout, animation, random and sound helpers, timer text and angles.
#pragma once

#include <ctime>
#include <string>

#include "engine/base/value.h"
#include "engine/math/vec2.h"

namespace engine {
class Animate;
class Animation;
class Node;
}  // namespace engine

namespace pelmora {

class CommonFunction {
public:
    // 9 September 2013, 00:00:00 local time (daylight saving as the system decides).
    static std::time_t getEntryReleaseDate();

    // The same results as GameViewHelper, AnimateCreator and RandomHelper.
    static engine::Vec2 getBGScaleRate();
    static float getAdHeight();
    static bool isOrientationPortrait();
    static engine::Animation* createAnimation(const std::string& pattern, int first, int last, float delay);
    static engine::Animate* createAnimate(const std::string& pattern, int first, int last, float delay);
    static void randomizedArray(engine::ValueVector& values);
    static int getRandInt(int lo, int hi);

    // Sound through the sound manager (effects as playSound(file, false, 1, 0, 1), music looped).
    static unsigned int myEffectPlayWithFile(const std::string& file);
    static void myEffectSetVolume(float volume);
    static void stopEffect(unsigned int soundId);
    static void myBackgroundMusicPlayWithFile(const std::string& file);
    static void myBackgroundMusicSetVolume(float volume);
    static void stopBackPlayMusic();
    static void stopAllMyEffects();

    // True with probability one half: the random number's lowest bit is 0.
    static bool coinToss();
    // Index j with probability weights[j] / sum, walking (r mod sum) down the weights; 0 when the
    // weights sum to nothing. Negative weights count as 0.
    static int getRandomByWeight(const int* weights, int count);
    // "SS:HH": whole seconds of t, two digits at least, and hundredths ((int)(t * 100)) mod 100.
    static std::string getFormatTimerString(float seconds);
    // The direction from a to b in degrees: 0 straight up, 90 to the right (clockwise rotation).
    static float getAngle(const engine::Vec2& from, const engine::Vec2& to);
    // Shows a sheet frame on a sprite by a one-frame animation of 1/60 s that keeps it; on a sprite
    // menu item, on its normal, selected and disabled images.
    static void setNodeFrameName(engine::Node* node, const std::string& frameName);
};

}  // namespace pelmora
