// Reading and writing the stages' ghost files.
#include "game/ghost/ghost_store.h"

#include <cstdio>

#include "engine/assets/file_utils.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"
#include "game/ghost/ghost_codec.h"

namespace pelmora {

namespace {

// Saves and their folders are the player's own.
constexpr unsigned kFolderMode = 0700;
// Files get no execute bit; the folder has one because entering it needs it.
constexpr mode_t kFileMode = 0600;

// Empty without a writable folder: then there is nowhere to keep ghosts (never the current folder).
std::string joinFolder(std::string writableDir) {
    if (writableDir.empty()) return {};
    // "save" and "save/" both end up as "save/ghosts", with no slash at the end, because pathFor
    // adds its own.
    if (writableDir.back() != '/') writableDir += '/';
    return writableDir + GhostStore::kFolder;
}

}  // namespace

GhostStore::GhostStore(std::string writableDir) : folder_(joinFolder(std::move(writableDir))) {}

GhostStore::GhostStore() : GhostStore(engine::FileUtils::getInstance()->getWritablePath()) {}

std::string GhostStore::pathFor(int stage) const {
    char name[32];
    // Stage 7 gives "/stage_07.ghost" and stage 123 gives "/stage_123.ghost", since two digits is
    // a minimum. Even the longest int needs only 25 bytes with the terminator.
    std::snprintf(name, sizeof name, "/stage_%02d.ghost", stage);
    return folder_ + name;
}

std::optional<GhostTrack> GhostStore::load(int stage, std::uint32_t course) const {
    // Without this check an empty folder would turn the path into "/stage_07.ghost", at the root
    // of the file system.
    if (folder_.empty()) return std::nullopt;
    const std::string path = pathFor(stage);
    // A stage without a ghost is an ordinary case, so it leaves before the warnings below.
    if (!engine::fileExists(path)) return std::nullopt;
    std::string bytes;
    std::string error;
    if (!engine::readWholeFile(path, bytes, GhostCodec::kMaxFileBytes, &error)) {
        ENGINE_LOG_WARN("ghost: %s ignored: %s", path.c_str(), error.c_str());
        return std::nullopt;
    }
    GhostCodec::Decoded decoded = GhostCodec::decode(bytes, stage, course);
    if (!decoded.track) {
        ENGINE_LOG_WARN("ghost: %s ignored: %s", path.c_str(), decoded.error.c_str());
        return std::nullopt;
    }
    // The track is a member of a local, which a plain return would copy, poses and all; the move
    // avoids that.
    return std::move(decoded.track);
}

bool GhostStore::save(const GhostTrack& track) const {
    if (folder_.empty()) {
        ENGINE_LOG_WARN("ghost: no writable folder; the run of stage %d is not kept", track.stage);
        return false;
    }
    const std::string path = pathFor(track.stage);
    const std::string bytes = GhostCodec::encode(track);
    // An empty encoding means failure. It is checked before the folder is made or the file
    // touched, so an older ghost stays as it was.
    if (bytes.empty()) {
        ENGINE_LOG_WARN("ghost: the run of stage %d is too long to keep", track.stage);
        return false;
    }
    // The folder is made by the first save that needs it; loading never creates it.
    if (!engine::FileUtils::isDirectoryExist(folder_) && !engine::FileUtils::createDirectory(folder_, kFolderMode)) {
        ENGINE_LOG_ERROR("ghost: the folder %s cannot be made", folder_.c_str());
        return false;
    }
    std::string error;
    if (!engine::writeFileAtomically(path, bytes, kFileMode, &error)) {
        ENGINE_LOG_ERROR("ghost: %s cannot be written: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace pelmora
