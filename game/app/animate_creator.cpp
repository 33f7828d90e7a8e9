// Frame animations from the sprite-frame cache.
#include "game/app/animate_creator.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/delay_time.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/base/log.h"
#include "engine/nodes/animate.h"
#include "engine/nodes/animation.h"

namespace pelmora {

// Turns a numbered pattern or a list of names into an animation of cached sprite frames. The
// pattern form expands each number with formatFrameName and passes the names to the list form,
// which does the lookup and sets the playback options. The createAnimate forms wrap that result in
// an action, and createFramesOrPause swaps in a delay when no frame was found.
std::string AnimateCreator::formatFrameName(const std::string& pattern, int number) {
    std::string out;
    // Only the first integer conversion takes the number: "a_%d_%d.png" with 7 gives "a_7_%d.png".
    bool used = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // k looks ahead while i stays on the '%'. If the conversion is refused, only the '%' is
        // written and the loop copies the rest as ordinary text, so "%5s" comes out unchanged.
        size_t k = i + 1;
        const bool zeroPad = k < pattern.size() && pattern[k] == '0';
        if (zeroPad) ++k;
        int width = 0;
        // The bound stops the width at three digits, which keeps it from overflowing. In "%1234d"
        // the scan stops at 123, finds '4' instead of 'd', and the text is copied as it stands.
        while (k < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[k])) && width < 100) {
            width = width * 10 + (pattern[k] - '0');
            ++k;
        }
        if (!used && k < pattern.size() && (pattern[k] == 'd' || pattern[k] == 'i')) {
            // The format is built here from the parsed width, never taken from the pattern.
            char buffer[128];
            // The '*' takes the width as an argument: "%03d" with 7 gives "007". A width beyond
            // the buffer is cut to 127 characters.
            std::snprintf(buffer, sizeof buffer, zeroPad ? "%0*d" : "%*d", width, number);
            out += buffer;
            used = true;
            i = k;
        } else {
            out += '%';
        }
    }
    return out;
}

engine::Animation* AnimateCreator::createAnimation(const std::vector<std::string>& names, float delay) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& name : names) {
        // A missing frame leaves no gap: later frames move up and the animation gets shorter by
        // one delay.
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
            frames.push_back(frame);
        } else {
            ENGINE_LOG_WARN("animation: no sprite frame \"%s\"", name.c_str());
        }
    }
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, delay);
    if (animation) {
        animation->setLoops(1);
        animation->setRestoreOriginalFrame(false);  // the sprite keeps the last frame shown
    }
    return animation;
}

engine::Animation* AnimateCreator::createAnimation(const std::string& pattern, int first, int last, float delay) {
    std::vector<std::string> names;
    const int step = first <= last ? 1 : -1;
    // The wide counter and the test after the push let a range end at the largest int without
    // overflow. From 3 to 1 the names are for 3, 2, 1, and equal ends give one name.
    for (long long n = first;; n += step) {
        names.push_back(formatFrameName(pattern, static_cast<int>(n)));
        if (n == last) break;
    }
    return createAnimation(names, delay);
}

engine::Animate* AnimateCreator::createAnimate(const std::string& pattern, int first, int last, float delay) {
    return engine::Animate::create(createAnimation(pattern, first, last, delay));
}

engine::FiniteTimeAction* AnimateCreator::createFramesOrPause(const std::string& pattern, int first, int last,
                                                              float delay) {
    engine::Animation* animation = createAnimation(pattern, first, last, delay);
    if (animation && !animation->getFrames().empty()) return engine::Animate::create(animation);
    // Both ends count, so 1 to 8 at 0.05 pauses for 0.4 seconds. Widening before the subtraction
    // avoids int overflow.
    const long long count = std::llabs(static_cast<long long>(last) - first) + 1;
    return engine::DelayTime::create(static_cast<float>(count) * delay);
}

engine::Animate* AnimateCreator::createAnimate(const std::vector<std::string>& names, float delay) {
    return engine::Animate::create(createAnimation(names, delay));
}

}  // namespace pelmora
