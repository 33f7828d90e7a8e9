// Temp-file-and-rename writes, whole-file reads and the one-line-per-run log of failed writes.
#include "engine/base/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace engine {
namespace {

// "<path>: <what> (<system reason>)", the form every reader of files reports in.
bool fail(std::string* error, const std::string& what, const std::string& path) {
    if (error) *error = path + ": " + what + " (" + std::strerror(errno) + ")";
    return false;
}

// Every byte, across short writes and signals; false (errno set) on an error.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::mutex& observerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&, std::string_view)>& fileWrittenObserver() {
    static std::function<void(const std::string&, std::string_view)> observer;
    return observer;
}

}  // namespace

void setFileWrittenObserver(std::function<void(const std::string& path, std::string_view bytes)> observer) {
    std::lock_guard<std::mutex> lock(observerMutex());
    fileWrittenObserver() = std::move(observer);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode, std::string* error) {
    if (path.empty()) {
        if (error) *error = "cannot write a file without a name";
        return false;
    }
    // mkostemp creates with O_EXCL: a link or anything else already at the name makes it pick
    // another, so nothing planted beside the file is followed or written through.
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot create a temporary file beside it", path);
    ::fchmod(fd, mode);
    if (!writeAll(fd, bytes)) {
        fail(error, "cannot write", path);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::fsync(fd) != 0) {
        fail(error, "cannot sync", path);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        fail(error, "cannot close", path);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        fail(error, "cannot rename the temporary file onto it", path);
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; failure here leaves the new file in place, so no error.
    const int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    std::lock_guard<std::mutex> lock(observerMutex());
    if (fileWrittenObserver()) fileWrittenObserver()(path, bytes);
    return true;
}

bool writeOutputFile(const std::string& path, std::string_view bytes, mode_t mode, std::string* error) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (error) *error = path + ": not a regular file; not replacing it";
        return false;
    }
    return writeFileAtomically(path, bytes, mode, error);
}

// Opens `path` without blocking (a FIFO with nobody at the other end is not waited on) and keeps
// it only when it is a regular file; -1 (with the reason in `error`) otherwise.
int openRegularFile(const std::string& path, int flags, mode_t mode, struct stat& info, std::string* error) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        fail(error, "cannot open", path);
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error) *error = path + ": not a regular file";
        return -1;
    }
    return fd;
}

bool appendToFile(const std::string& path, std::string_view bytes, mode_t mode, std::string* error) {
    struct stat info;
    const int fd = openRegularFile(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, mode, info, error);
    if (fd < 0) return false;
    const bool written = writeAll(fd, bytes);
    if (!written) fail(error, "cannot append", path);
    ::close(fd);
    return written;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::size_t limit, std::string* error) {
    bytes.clear();
    struct stat info;
    const int fd = openRegularFile(path, O_RDONLY, 0, info, error);
    if (fd < 0) return false;
    if (static_cast<std::size_t>(info.st_size) > limit) {
        ::close(fd);
        if (error) *error = path + ": larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(error, "cannot read", path);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read; the cap holds all the same.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            bytes.clear();
            if (error) *error = path + ": larger than " + std::to_string(limit) + " bytes";
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WriteFailureLog::record(bool ok, const std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok) {
        failing_ = false;
        return true;
    }
    if (!failing_ || error != lastError_) ENGINE_LOG_ERROR("%s: %s", what_.c_str(), error.c_str());
    failing_ = true;
    lastError_ = error;
    return false;
}

}  // namespace engine
