// Content file lookup for the drawing modules.
#include "engine/render/asset_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/file_utils.h"
#include "engine/base/atomic_file.h"

namespace engine {

std::string resolveAssetPath(const std::string& name) {
    if (name.empty()) return {};
    // One spelling per file ("a//b", "a/./b" and "a/b" alike): caches key textures and sheets by it.
    std::string found = FileUtils::getInstance()->fullPathForFilename(name);
    if (!found.empty()) return std::filesystem::path(found).lexically_normal().string();
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return std::filesystem::path(name).lexically_normal().string();
    return {};
}

bool readAssetBytes(const std::string& name, std::string& out, std::string* error) {
    std::string path = resolveAssetPath(name);
    if (path.empty()) {
        if (error) *error = name + ": file not found";
        return false;
    }
    return readWholeFile(path, out, kDefaultReadLimit, error);
}

bool readAssetText(const std::string& name, std::string& out, std::string* error) {
    return readAssetBytes(name, out, error);
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine
