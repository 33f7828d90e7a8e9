// Engine log: one line per message, with a level. Tests can capture the lines through a sink.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// printf-style logging. Lines below the minimum level are dropped.
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
#define ENGINE_LOG_DEBUG(...) ::engine::log(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOG_INFO(...) ::engine::log(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_WARN(...) ::engine::log(::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ::engine::log(::engine::LogLevel::Error, __VA_ARGS__)

void setLogLevel(LogLevel minimum);
LogLevel getLogLevel();

// Replaces where lines go (default: stderr). An empty function restores the default.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

}  // namespace engine
