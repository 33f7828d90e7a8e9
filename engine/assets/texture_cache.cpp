// Texture cache keyed by the image's full path.
#include "engine/assets/texture_cache.h"

#include "engine/base/log.h"
#include "engine/render/asset_files.h"

namespace engine {

// Hands out shared textures by key, reading and decoding an image file only on a miss. The file
// form of addImage looks under the name as given, then under the resolved path, and only then
// loads and stores a new texture. The map holds a reference to each texture while callers get
// plain pointers. Lookup and removal by key try the same two spellings.
TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

std::string TextureCache::keyFor(const std::string& filename) const {
    std::string path = resolveAssetPath(filename);
    return path.empty() ? filename : path;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) {
        ENGINE_LOG_ERROR("texture cache: empty image file name");
        return nullptr;
    }
    if (auto it = textures_.find(filename); it != textures_.end()) return it->second.get();
    std::string path = resolveAssetPath(filename);
    if (path.empty()) {
        ENGINE_LOG_ERROR("%s: image file not found", filename.c_str());
        return nullptr;
    }
    // This second lookup catches an image loaded earlier under another spelling of the same path.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    std::string bytes, error;
    Image image;
    if (!readAssetBytes(path, bytes, &error) || !image.loadFromMemory(bytes.data(), bytes.size(), path, &error)) {
        ENGINE_LOG_ERROR("%s", error.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image, path);
    if (!texture) {
        ENGINE_LOG_ERROR("%s: image has no pixels", path.c_str());
        return nullptr;
    }
    textures_[path] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(image, key);
    if (!texture) return nullptr;
    // An existing entry under this key is replaced, whereas the file overload would return it.
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (auto it = textures_.find(keyFor(key)); it != textures_.end()) return it->second.get();
    return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 means the cache's own reference is the last, so dropping the entry takes the
    // texture from no other holder.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
