// Off-screen pictures through the software backend.
#include "engine/nodes/render_texture.h"

#include "engine/base/log.h"
#include "engine/core/create_helpers.h"
#include "engine/render/display_scale.h"
#include "engine/render/renderer.h"
#include "engine/render/software_render_backend.h"

namespace engine {

// Draws nodes into a memory image with a private renderer and shows the result through a sprite
// child. After a successful `initWithSize`, a picture takes `beginWithClear`, any number of
// `visitNode` calls, then `end`, which reads the pixels back and gives the sprite a new texture.
// The `drawing_` flag turns `visitNode` and `end` into no-ops outside that sequence.
RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(&RenderTexture::initWithSize, width, height);
}

// Defined here because the header only forward-declares the types held by `unique_ptr`, and
// destroying them needs the full definitions.
RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || !Node::init()) return false;
    const float scale = getContentScaleFactor();
    // Rounds to the nearest pixel: 101 points at scale 1.5 give 152.
    const int pw = static_cast<int>(width * scale + 0.5f), ph = static_cast<int>(height * scale + 0.5f);
    backend_ = std::make_unique<SoftwareRenderBackend>(pw, ph);
    if (!backend_->isValid()) return false;
    backend_->setDesignMapping(static_cast<float>(width), static_cast<float>(height), scale);
    renderer_ = std::make_unique<Renderer>(backend_.get());
    image_ = Image(pw, ph);
    // The blank image gives the sprite a texture before the first picture is finished.
    sprite_ = Sprite::createWithTexture(Texture2D::createWithImage(image_, "render texture"));
    if (!sprite_) return false;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    sprite_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(sprite_.get());
    return true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    renderer_->setClearColor(Color4F(r, g, b, a));
    renderer_->beginFrame();
    drawing_ = true;
}

void RenderTexture::visitNode(Node* node) {
    if (!drawing_ || !node) return;
    Node* parent = node->getParent();
    // `visit` is given the parent's transform, which places the node where it stands in the world;
    // a node without a parent starts from identity.
    node->visit(*renderer_, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    renderer_->endFrame();
    image_ = backend_->readPixels();
    // Blending onto a transparent surface leaves colours multiplied by their coverage; textures
    // keep straight alpha, so divide it back out.
    for (int y = 0; y < image_.getHeight(); ++y) {
        for (int x = 0; x < image_.getWidth(); ++x) {
            Pixel p = image_.getPixel(x, y);
            // Zero alpha would divide by zero, and full alpha needs no change.
            if (p.a == 0 || p.a == 255) continue;
            // A channel of 64 at alpha 128 becomes 127. The cap matters when rounding left a
            // channel just above alpha: 129 at 128 would give 256 and wrap to 0.
            auto un = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255, c * 255 / p.a)); };
            image_.setPixel(x, y, {un(p.r), un(p.g), un(p.b), p.a});
        }
    }
    Texture2D* texture = Texture2D::createWithImage(image_, "render texture");
    // If no texture could be made, the sprite keeps the previous picture, though `image_` already
    // holds the new one.
    if (texture) sprite_->setTexture(texture);
}

void RenderTexture::renderNode(Node* node, float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    visitNode(node);
    end();
}

// Before the first `end` this writes the blank image made in `initWithSize`.
bool RenderTexture::saveToFile(const std::string& path) const { return image_.saveToPng(path); }

}  // namespace engine
