// Maps GL-style blend factor pairs onto the few compositing modes our backends can draw.
#include "engine/render/blend_func.h"

namespace engine {

BlendKind classifyBlend(const BlendFunc& blend) {
    using namespace blend_factor;
    if (blend.dst == ONE) return BlendKind::Additive;
    if (blend.dst == ZERO && blend.src == ONE) return BlendKind::Opaque;
    if (blend.src == DST_COLOR || blend.dst == SRC_COLOR) return BlendKind::Multiply;
    // (ONE, ONE_MINUS_SRC_ALPHA) is the premultiplied form of ordinary alpha blending; our textures
    // keep straight alpha, so it composites the same way.
    return BlendKind::Alpha;
}

}  // namespace engine
