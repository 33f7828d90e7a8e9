// The folder lock: flock on a descriptor of the folder, held until the object goes.
#include "engine/base/directory_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

// Takes an exclusive lock on a folder without waiting and ties it to the returned object. The lock
// is advisory, so it keeps out only those who also flock the folder. A null result with busy set
// means another holder; with busy false, the open or the lock itself failed.
std::unique_ptr<DirectoryLock> DirectoryLock::acquire(const std::string& directory, bool* busy, std::string* error) {
    if (busy) *busy = false;
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open " + directory + ": " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first because close may change errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            if (busy) *busy = true;
            if (error) *error = directory + " is in use by another running copy";
        } else if (error) {
            *error = "cannot lock " + directory + ": " + std::strerror(why);
        }
        return nullptr;
    }
    return std::unique_ptr<DirectoryLock>(new DirectoryLock(directory, fd));
}

// Unlocking explicitly frees the folder even if a forked child still holds a copy of the
// descriptor.
DirectoryLock::~DirectoryLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace engine
