// TextureCache: loads each image file once and hands out the same texture for its name.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/ref_ptr.h"
#include "engine/render/image.h"
#include "engine/render/texture2d.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of an image file looked up through the search paths, loaded on first use.
    // nullptr (and one error line naming the file) when it is missing or cannot be decoded.
    Texture2D* addImage(const std::string& filename);
    // Registers a texture made from pixels under `key` (replacing any earlier one).
    Texture2D* addImage(const Image& image, const std::string& key);
    // nullptr when nothing is cached under `key` (a file name as given or its full path).
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& filename) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
