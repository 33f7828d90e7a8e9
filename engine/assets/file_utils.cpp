// FileUtils: search-path lookup, whole-file reads, atomic writes and the writable directory.
#include "engine/assets/file_utils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/atomic_file.h"
#include "engine/base/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty name stays empty instead of becoming "/", so an empty search path means the resource
// root itself. Paths here are joined by plain concatenation and depend on this slash: "hd" becomes
// "hd/", while "hd/" is left alone.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// The error_code overload turns a failed check, such as an unreadable parent folder, into false
// instead of an exception. Directories also give false, so a lookup can't return one.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string defaultResourceRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link can't be read or there is no "resources" folder beside the executable, control
    // falls through to the working directory, and "./" is the last resort.
    if (!ec) {
        fs::path beside = exe.parent_path() / "resources";
        if (fs::is_directory(beside, ec)) return withSlash(beside.string());
    }
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string("./") : withSlash(cwd.string());
}

std::string homeDirectory() {
    // HOME that is set but empty counts as missing, and the user database is asked instead. An
    // empty result means that neither source knew a home.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // The instance is never deleted, so it can still be used by destructors that run at program
    // exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() : resourceRoot_(defaultResourceRoot()) {}

void FileUtils::setResourceRoot(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = withSlash(directory.empty() ? std::string("./") : directory);
    // Cached entries are full paths built from the old root, so they must go in the same locked
    // section that changes it.
    cache_.clear();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), withSlash(path));
    } else {
        searchPaths_.push_back(withSlash(path));
    }
    cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool FileUtils::isDirectoryExist(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The caller must hold mutex_, because this reads the search paths and changes cache_ without
// locking. Locking here would deadlock, since fullPathForFilename already holds the non-recursive
// mutex.
std::string FileUtils::lookup(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : std::string();
    if (auto it = cache_.find(filename); it != cache_.end()) {
        // A hit is checked on disk again. If the file has gone, the entry is dropped and the full
        // search runs, which may find a copy in a later folder.
        if (isRegularFile(it->second)) return it->second;
        cache_.erase(it);
    }
    for (const auto& searchPath : searchPaths_) {
        // With root "/app/resources/" and name "a.png", the search path "hd/" gives
        // "/app/resources/hd/a.png", while "/mods/" gives "/mods/a.png".
        std::string candidate = (isAbsolutePath(searchPath) ? searchPath : resourceRoot_ + searchPath) + filename;
        if (isRegularFile(candidate)) return cache_[filename] = candidate;
    }
    std::string candidate = resourceRoot_ + filename;
    if (isRegularFile(candidate)) return cache_[filename] = candidate;
    // Misses are not cached, so a file created later is found by the next call.
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lookup(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::getContents(const std::string& filename, std::string& out, std::string* error) const {
    // The mutex is held only during the lookup, so a slow read does not block other threads.
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        if (error) *error = filename + ": file not found";
        return false;
    }
    return readWholeFile(path, out, kDefaultReadLimit, error);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string contents, error;
    if (!getContents(filename, contents, &error)) {
        ENGINE_LOG_WARN("%s", error.c_str());
        return {};
    }
    return contents;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string contents = getStringFromFile(filename);
    // Building from iterators keeps zero bytes, so binary files come through whole.
    return std::vector<unsigned char>(contents.begin(), contents.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::string error;
    // Mode 0600 lets only the owning user read and write the file.
    return writeFailures_.record(writeFileAtomically(fullPath, data, 0600, &error), error);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    // The view lets the bytes reach the writer without first being copied into a string. It is
    // valid only while `data` is alive and unchanged.
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    std::string error;
    return writeFailures_.record(writeFileAtomically(fullPath, bytes, 0600, &error), error);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    // ENOENT counts as success because the wanted state, no such file, already holds.
    if (::unlink(fullPath.c_str()) == 0 || errno == ENOENT) return true;
    ENGINE_LOG_WARN("%s: cannot remove (%s)", fullPath.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::createDirectory(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    std::string partial;
    std::stringstream parts(path);
    std::string part;
    if (isAbsolutePath(path)) partial = "/";
    while (std::getline(parts, part, '/')) {
        // Doubled slashes give empty parts, so "/a//b" creates "/a/" and then "/a/b/".
        if (part.empty()) continue;
        partial += part + "/";
        // EEXIST lets the walk pass through parents that are already there; their modes are not
        // changed.
        if (::mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            ENGINE_LOG_ERROR("%s: cannot create directory (%s)", partial.c_str(), std::strerror(errno));
            return false;
        }
    }
    // EEXIST is also reported when a plain file has the name, so the final check decides whether a
    // directory really exists.
    return isDirectoryExist(path);
}

// The caller must hold mutex_, because applicationName_ is read here. Nothing is created on disk.
std::string FileUtils::defaultWritablePath() const {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && isAbsolutePath(xdg))
        return withSlash(xdg) + applicationName_ + "/";
    std::string home = homeDirectory();
    if (home.empty()) return {};
    return withSlash(home) + ".local/share/" + applicationName_ + "/";
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        // The inner block releases the mutex before the logging and directory work below, which
        // need only the local copy of the path.
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    }
    if (path.empty()) {
        ENGINE_LOG_ERROR("FileUtils: no home directory for the writable path");
        return {};
    }
    // This is tested on every call, so a directory deleted while the program runs is made again.
    if (!isDirectoryExist(path)) createDirectory(path, 0700);
    return path;
}

void FileUtils::setWritablePath(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty argument removes the override and brings back the default path.
    writablePath_ = directory.empty() ? std::string() : withSlash(directory);
}

void FileUtils::setApplicationName(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty name is ignored, since it would leave the default path without a folder of its own
    // for the application.
    if (!name.empty()) applicationName_ = name;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.clear();
}

void FileUtils::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = defaultResourceRoot();
    searchPaths_.clear();
    writablePath_.clear();
    // This repeats the initial value in the class declaration, so the two must be changed
    // together.
    applicationName_ = "pelmora";
    cache_.clear();
}

}  // namespace engine
