// Texture pixels and the per-backend copies made of them.
#include "engine/render/texture2d.h"

#include "engine/render/display_scale.h"
#include "engine/render/render_backend.h"

namespace engine {

// Holds one image in memory and a list of the copies that backends have made of it, one per
// backend and effect. A backend looks for its handle first; if there is none it takes the pixels
// for the effect, uploads them and stores the new handle. Whichever side is destroyed first has to
// tell the other, because the list holds plain backend pointers.
Texture2D* Texture2D::createWithImage(const Image& image, const std::string& name) {
    if (image.isEmpty()) return nullptr;
    auto* texture = new Texture2D();
    texture->image_ = image;
    texture->name_ = name;
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    // Move out first: a backend may look the texture up while releasing.
    std::vector<Handle> handles = std::move(handles_);
    for (const Handle& h : handles) h.backend->releaseTextureHandle(this, h.handle);
}

Size Texture2D::getContentSize() const {
    float scale = getContentScaleFactor();
    // An image 200 pixels wide at a content scale of 2 is 100 points wide.
    return Size(getPixelsWide() / scale, getPixelsHigh() / scale);
}

const Image& Texture2D::getImageForEffect(TextureEffect effect) const {
    if (effect == TextureEffect::Grayscale) {
        // The grey copy is made once and kept as long as the texture, so the returned reference
        // stays valid for later calls.
        if (!grayImage_) grayImage_ = std::make_unique<Image>(image_.toGrayscale());
        return *grayImage_;
    }
    return image_;
}

void* Texture2D::getBackendHandle(const RenderBackend* backend, TextureEffect effect) const {
    for (const Handle& h : handles_)
        if (h.backend == backend && h.effect == effect) return h.handle;
    return nullptr;
}

void Texture2D::setBackendHandle(RenderBackend* backend, TextureEffect effect, void* handle) {
    // An existing entry is overwritten, so a pair never appears twice and the destructor releases
    // one handle for it. The old handle is not freed here.
    for (Handle& h : handles_) {
        if (h.backend == backend && h.effect == effect) {
            h.handle = handle;
            return;
        }
    }
    handles_.push_back({backend, effect, handle});
}

void Texture2D::forgetBackend(const RenderBackend* backend) {
    // Entries for all effects of this backend go, while copies held by other backends stay.
    std::erase_if(handles_, [backend](const Handle& h) { return h.backend == backend; });
}

}  // namespace engine
