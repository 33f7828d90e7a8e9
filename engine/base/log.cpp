// Engine log: formatting, level filter and the replaceable sink.
#include "engine/base/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Drops messages below an atomic minimum level, formats the rest and passes each to the sink or
// stderr. Formatting happens before the mutex is taken; the mutex keeps setLogSink from replacing
// a sink during its call. The sink runs with this non-recursive mutex held, so it must not call
// log or setLogSink.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}
std::atomic<LogLevel> g_minimum{LogLevel::Info};
LogSink g_sink;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void log(LogLevel level, const char* format, ...) {
    if (level < g_minimum) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it gets a copy and args stays fresh for the real
    // formatting.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        // The measured length excludes the terminator, hence one extra byte.
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);

    std::lock_guard<std::mutex> lock(logMutex());
    if (g_sink) {
        g_sink(level, text);
    } else {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
    }
}

void setLogLevel(LogLevel minimum) { g_minimum = minimum; }
LogLevel getLogLevel() { return g_minimum; }

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    g_sink = std::move(sink);
}

}  // namespace engine
