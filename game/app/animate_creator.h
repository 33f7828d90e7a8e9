// Builds frame animations from numbered or listed sprite-sheet frames: one loop, each frame shown
// for the same delay, the last frame kept at the end.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Animation;
class Animate;
class FiniteTimeAction;
}  // namespace engine

namespace pelmora {

class AnimateCreator {
public:
    // Frames named by `pattern` (one integer conversion, such as "main_point_1_%d.png") for each
    // number from `first` to `last` inclusive, counting down when first > last. A name that is not
    // in the sprite-frame cache is left out (and logged); the animation can then be empty.
    static engine::Animation* createAnimation(const std::string& pattern, int first, int last, float delay);
    static engine::Animate* createAnimate(const std::string& pattern, int first, int last, float delay);
    // The same animation for one-shot effects whose timing matters more than their pictures:
    // when none of the frames is in the cache, a pause as long as the frames would have lasted.
    static engine::FiniteTimeAction* createFramesOrPause(const std::string& pattern, int first, int last, float delay);

    // The same from frame names in order.
    static engine::Animation* createAnimation(const std::vector<std::string>& names, float delay);
    static engine::Animate* createAnimate(const std::vector<std::string>& names, float delay);

    // The name the pattern gives for `number`. Only %d and %i (with an optional zero-padded width,
    // "%02d") and "%%" are understood; any other conversion is copied as it stands, so that no
    // pattern can read beyond the one number.
    static std::string formatFrameName(const std::string& pattern, int number);
};

}  // namespace pelmora
