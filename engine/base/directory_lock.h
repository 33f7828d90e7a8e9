// One process at a time in a folder of saved state: an advisory lock (flock) on the folder itself.
// The kernel drops it when the process ends, however it ends, so a crash never leaves the folder
// locked. Processes that honour it never overwrite each other's files.
#pragma once

#include <memory>
#include <string>

namespace engine {

class DirectoryLock {
public:
    // Locks `directory` for this process. Null when it cannot be had; `busy` (when given) then
    // says whether another holder has it (rather than the folder being missing or unreadable),
    // and `error` receives a one-line reason.
    [[nodiscard]] static std::unique_ptr<DirectoryLock> acquire(const std::string& directory, bool* busy = nullptr,
                                                                std::string* error = nullptr);
    ~DirectoryLock();  // releases the lock
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    const std::string& directory() const { return directory_; }

private:
    DirectoryLock(std::string directory, int fd) : directory_(std::move(directory)), fd_(fd) {}

    const std::string directory_;
    const int fd_;
};

}  // namespace engine
