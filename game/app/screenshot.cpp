// Screenshots through the software render backend.
#include "game/app/screenshot.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/math/affine_transform.h"
#include "engine/render/renderer.h"
#include "engine/render/software_render_backend.h"

namespace pelmora {

// Renders a scene once, off screen, into a software surface of the frame's pixel size and saves
// that as a PNG. The sizes are checked first, since the scale below divides by the design width
// and a surface needs at least one pixel each way.
bool Screenshot::write(const std::string& path, engine::Node* scene) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    const engine::Size win = director->getWinSize();
    if (!scene || frame.width < 1 || frame.height < 1 || win.width <= 0 || win.height <= 0) {
        ENGINE_LOG_ERROR("screenshot: nothing to draw for %s", path.c_str());
        return false;
    }
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    engine::SoftwareRenderBackend backend(width, height);
    if (!backend.isValid()) {
        ENGINE_LOG_ERROR("screenshot: no %d x %d surface to draw on", width, height);
        return false;
    }
    // The fixed-width mapping: the design width spans the frame width.
    backend.setDesignMapping(win.width, win.height, frame.width / win.width);
    // The renderer draws through a pointer to the backend, so the backend is declared first and
    // outlives it. The visit has to stand between beginFrame and endFrame, and the picture is
    // saved only after the frame has ended.
    engine::Renderer renderer(&backend);
    renderer.beginFrame();
    scene->visit(renderer, engine::AffineTransform::IDENTITY);
    renderer.endFrame();
    if (!backend.savePng(path)) return false;
    ENGINE_LOG_INFO("screenshot: %s (%d x %d)", path.c_str(), width, height);
    return true;
}

}  // namespace pelmora
