// The process-wide content scale factor.
#include "engine/render/display_scale.h"

namespace engine {

namespace {
float contentScaleFactor = 1.0f;
}

float getContentScaleFactor() { return contentScaleFactor; }

void setContentScaleFactor(float scale) {
    if (scale > 0.0f) contentScaleFactor = scale;
}

}  // namespace engine
