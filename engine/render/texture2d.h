// Texture2D: an image ready to be drawn. Keeps its pixels (straight alpha) so any backend can make
// its own copy on first use, and so a grey-out copy can be made when a program asks for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/size.h"
#include "engine/render/image.h"
#include "engine/render/shader_program.h"

namespace engine {

class RenderBackend;

struct TexParams {
    bool linearFilter = true;  // otherwise nearest
    bool repeatS = false;      // wrap across u (only honoured where a backend can)
    bool repeatT = false;
};

class Texture2D : public Ref {
public:
    // nullptr when the image is empty.
    static Texture2D* createWithImage(const Image& image, const std::string& name = {});
    ~Texture2D() override;

    int getPixelsWide() const { return image_.getWidth(); }
    int getPixelsHigh() const { return image_.getHeight(); }
    // Size in points: pixels divided by the content scale factor.
    Size getContentSize() const;
    Size getContentSizeInPixels() const { return Size(float(getPixelsWide()), float(getPixelsHigh())); }
    // Our images are decoded with straight alpha.
    bool hasPremultipliedAlpha() const { return false; }
    // Where the image came from (the cache key for file textures), for messages.
    const std::string& getName() const { return name_; }

    void setTexParameters(const TexParams& params) { params_ = params; }
    const TexParams& getTexParameters() const { return params_; }
    void setAntiAliasTexParameters() { params_.linearFilter = true; }
    void setAliasTexParameters() { params_.linearFilter = false; }

    const Image& getImage() const { return image_; }
    // The pixels drawn for an effect (the grey copy is made on first request).
    const Image& getImageForEffect(TextureEffect effect) const;

    // Backends keep their own copy of the pixels per texture and effect; the texture tells them
    // when it goes away so they can free it.
    void* getBackendHandle(const RenderBackend* backend, TextureEffect effect) const;
    void setBackendHandle(RenderBackend* backend, TextureEffect effect, void* handle);
    // Called by a backend that is going away: forgets its handles without calling back.
    void forgetBackend(const RenderBackend* backend);

private:
    Texture2D() = default;

    struct Handle {
        RenderBackend* backend;
        TextureEffect effect;
        void* handle;
    };

    Image image_;
    mutable std::unique_ptr<Image> grayImage_;
    std::string name_;
    TexParams params_;
    std::vector<Handle> handles_;
};

}  // namespace engine
