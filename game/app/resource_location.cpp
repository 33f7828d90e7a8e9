// The resource folder's default places, relative to the executable.
#include "game/app/resource_location.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

namespace pelmora {

// Finds the resource folder by asking Linux for the executable's path, deriving two candidate
// folders from its directory and picking the first that exists.
std::string ResourceLocation::executableDirectory() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string text(path, static_cast<size_t>(n));
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos) return ".";
    // An executable directly in the root would otherwise give an empty folder name.
    return slash == 0 ? "/" : text.substr(0, slash);
}

std::vector<std::string> ResourceLocation::candidates(const std::string& executableDir) {
    const std::filesystem::path dir(executableDir.empty() ? "." : executableDir);
    return {(dir / ".." / "share" / "games" / "pelmora").lexically_normal().string(),
            (dir / "resources").lexically_normal().string()};
}

std::optional<std::string> ResourceLocation::find(const std::string& executableDir) {
    for (const std::string& candidate : candidates(executableDir)) {
        std::error_code ec;
        // The error_code form makes a missing or unreadable candidate count as no folder instead
        // of throwing.
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace pelmora
