// BlendFunc: how a drawn pixel combines with what is already there, in the GL factor vocabulary that
// particle files and premultiplied textures speak. Backends map the pairs they can onto their own modes.
#pragma once

#include <cstdint>

namespace engine {

namespace blend_factor {
inline constexpr uint32_t ZERO = 0;
inline constexpr uint32_t ONE = 1;
inline constexpr uint32_t SRC_COLOR = 0x0300;
inline constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr uint32_t SRC_ALPHA = 0x0302;
inline constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr uint32_t DST_ALPHA = 0x0304;
inline constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr uint32_t DST_COLOR = 0x0306;
inline constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend_factor

struct BlendFunc {
    uint32_t src = blend_factor::SRC_ALPHA;
    uint32_t dst = blend_factor::ONE_MINUS_SRC_ALPHA;

    bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc alphaNonPremultiplied() {
        return {blend_factor::SRC_ALPHA, blend_factor::ONE_MINUS_SRC_ALPHA};
    }
    static constexpr BlendFunc alphaPremultiplied() { return {blend_factor::ONE, blend_factor::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {blend_factor::SRC_ALPHA, blend_factor::ONE}; }
    static constexpr BlendFunc disable() { return {blend_factor::ONE, blend_factor::ZERO}; }
};

// The coarse modes every backend understands; a pair outside them falls back to Alpha.
enum class BlendKind { Alpha, Additive, Opaque, Multiply };
BlendKind classifyBlend(const BlendFunc& blend);

}  // namespace engine
