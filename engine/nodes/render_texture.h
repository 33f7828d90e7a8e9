// RenderTexture: draws nodes once into an off-screen picture (through the software backend, so it
// works with any window backend or none) and shows the result as a sprite child.
#pragma once

#include <memory>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/nodes/sprite.h"
#include "engine/render/image.h"

namespace engine {

class Renderer;
class SoftwareRenderBackend;

class RenderTexture : public Node {
public:
    // `width` x `height` points; the picture has that many points times the content scale in
    // pixels. nullptr when the size is not positive or the surface cannot be made.
    static RenderTexture* create(int width, int height);

    RenderTexture();
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    // Starts a picture cleared to the colour (straight alpha). The area covers world points
    // (0, 0) to (width, height): nodes are drawn where they stand in the world.
    void beginWithClear(float r, float g, float b, float a);
    void begin() { beginWithClear(0, 0, 0, 0); }
    // Draws `node` and its subtree (visible or not, it is drawn only if visible).
    void visitNode(Node* node);
    // Finishes the picture and shows it in the sprite.
    void end();
    // begin, visitNode, end in one.
    void renderNode(Node* node, float r = 0, float g = 0, float b = 0, float a = 0);

    Sprite* getSprite() const { return sprite_.get(); }
    const Image& getImage() const { return image_; }
    // Writes the last picture as PNG.
    bool saveToFile(const std::string& path) const;

private:
    RefPtr<Sprite> sprite_;
    std::unique_ptr<SoftwareRenderBackend> backend_;
    std::unique_ptr<Renderer> renderer_;
    Image image_;
    bool drawing_ = false;
};

}  // namespace engine
