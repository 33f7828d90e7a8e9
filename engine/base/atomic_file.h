// Replacing a file so that readers see either the old content or the new, never a torn mix:
// write a temporary file beside it, sync it to disk, rename it over the old one. Reads open
// regular files only and stop at a size cap, so a FIFO, a device or a huge file planted at a
// known name cannot block the game or eat its memory.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace engine {

// Writes `bytes` to `path` through a temporary file with a unique name in the same directory,
// created exclusively (never through a link planted there) with `mode` (0600 by default:
// preferences and saves are the player's own). The old file is untouched when anything fails;
// the temporary file is removed again. Returns whether `path` now holds `bytes`. `error`, when
// given, receives a one-line reason on failure.
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0600,
                                       std::string* error = nullptr);

// As writeFileAtomically, for files named by the user (a report, a screenshot): refuses to
// replace anything at `path` but a regular file (no device, FIFO, directory or link).
[[nodiscard]] bool writeOutputFile(const std::string& path, std::string_view bytes, mode_t mode = 0644,
                                   std::string* error = nullptr);

// Appends `bytes` to the regular file at `path` (made with `mode` when missing). Refuses a link,
// a FIFO or a device at `path` without waiting on it.
[[nodiscard]] bool appendToFile(const std::string& path, std::string_view bytes, mode_t mode = 0644,
                                std::string* error = nullptr);

// Called on the writing thread after each successful writeFileAtomically with the path written,
// so that a platform whose files live in memory (the browser) can copy them to lasting storage at
// once. One observer at a time; an empty function removes it.
void setFileWrittenObserver(std::function<void(const std::string& path, std::string_view bytes)> observer);

// What a whole-file read takes at most unless told otherwise: far more than any save, setting
// or content file the game has.
inline constexpr std::size_t kDefaultReadLimit = 64u * 1024u * 1024u;

// The whole file as bytes; false (with a one-line reason in `error`) when it is missing, not a
// regular file, larger than `limit` or cannot be read. The file is opened without blocking, so
// a FIFO at `path` is refused rather than waited on.
[[nodiscard]] bool readWholeFile(const std::string& path, std::string& bytes, std::size_t limit = kDefaultReadLimit,
                                 std::string* error = nullptr);

// Whether `path` names a regular file (following links).
bool fileExists(const std::string& path);

// A file written again and again (every flush, every save) that cannot be written fails the same
// way each time; one line per run of failures is enough. A run ends with a success, or with a
// failure for another reason or of another file.
class WriteFailureLog {
public:
    explicit WriteFailureLog(std::string what) : what_(std::move(what)) {}

    // Returns `ok`. A failure logs "<what>: <error>" as an error unless it repeats the last one.
    bool record(bool ok, const std::string& error);

private:
    const std::string what_;
    std::mutex mutex_;
    std::string lastError_;
    bool failing_ = false;
};

}  // namespace engine
