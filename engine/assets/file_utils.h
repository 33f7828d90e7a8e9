// FileUtils: where the game's files are. Content is looked up through search paths under the
// resource root; saved state lives in the writable directory.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/atomic_file.h"

namespace engine {

// Lookup of a relative name tries, in order: each search path (a relative search path is a folder
// of the resource root, an absolute one is used as it is), then the resource root itself. An
// absolute name is used as it is. Every function may be called from any thread.
class FileUtils {
public:
    // The process-wide instance.
    static FileUtils* getInstance();

    // The folder that holds the game's content (default: "resources" beside the executable when it
    // exists, else the working directory).
    void setResourceRoot(const std::string& directory);
    std::string getResourceRoot() const;
    // Replaces the search paths (in lookup order).
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds one search path, last (or first when `front`).
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The full path of an existing regular file found for `filename`, or "" when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    // True when fullPathForFilename finds the file.
    bool isFileExist(const std::string& filename) const;
    // True for a path that starts at the root ("/...").
    static bool isAbsolutePath(const std::string& path);
    // True when `path` (used as given) is a directory.
    static bool isDirectoryExist(const std::string& path);

    // The whole file found for `filename`; false with "<name>: <problem>" in `error` when it is
    // missing or unreadable (an empty file reads as true with empty contents).
    [[nodiscard]] bool getContents(const std::string& filename, std::string& out, std::string* error = nullptr) const;
    // The whole file as text; "" (and a log line) when it cannot be read.
    std::string getStringFromFile(const std::string& filename) const;
    // The whole file as bytes; empty (and a log line) when it cannot be read.
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // Replaces the file at `fullPath` with `data` all at once: written to a temporary file beside
    // it, flushed to disk, then renamed over it, so a crash leaves either the old or the new file.
    [[nodiscard]] bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    [[nodiscard]] bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    // Deletes a file; true when it is gone (or was never there).
    bool removeFile(const std::string& fullPath) const;
    // Creates a directory and its missing parents with the given mode; true when it exists after.
    static bool createDirectory(const std::string& path, unsigned mode = 0700);

    // The directory for saved state, ending in '/'. Default: $XDG_DATA_HOME/<app>, else
    // ~/.local/share/<app>, with <app> = "pelmora"; created with mode 0700 when first asked for.
    std::string getWritablePath() const;
    // Overrides the writable directory (created with mode 0700 when first asked for).
    void setWritablePath(const std::string& directory);
    // The folder name used under the data home for the default writable directory.
    void setApplicationName(const std::string& name);

    // Forgets cached lookups (after files were added to the content folders).
    void purgeCachedEntries();
    // Restores every default (tests).
    void reset();

private:
    FileUtils();
    std::string lookup(const std::string& filename) const;
    std::string defaultWritablePath() const;

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;  // overridden; empty for the default
    std::string applicationName_ = "pelmora";
    mutable std::unordered_map<std::string, std::string> cache_;
    // Files written here are rewritten over and over; a folder that has turned read-only should
    // cost one log line, not one per write.
    mutable WriteFailureLog writeFailures_{"file not written"};
};

}  // namespace engine
