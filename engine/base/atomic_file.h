// Replacing a file so that readers see either the old content or the new, never a torn mix:
// write a temporary file beside it, sync it to disk, rename it over the old one.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace engine {

// Writes `bytes` to `path` through "<path>.tmp" in the same directory, created with `mode`
// (0600 by default: preferences and saves are the player's own). The old file is untouched
// when anything fails; the temporary file is removed again. Returns whether `path` now holds
// `bytes`. `error`, when given, receives a one-line reason on failure.
[[nodiscard]] bool writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0600,
                                       std::string* error = nullptr);

// The whole file as bytes; false when it cannot be opened or read.
[[nodiscard]] bool readWholeFile(const std::string& path, std::string& bytes);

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
