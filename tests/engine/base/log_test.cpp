// The log filters by level and hands formatted lines to the sink.
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Log, FiltersByLevelAndFormats) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, const std::string& text) { lines.push_back(text); });
    engine::setLogLevel(engine::LogLevel::Info);
    ENGINE_LOG_DEBUG("hidden %d", 1);
    ENGINE_LOG_INFO("windowSize %f x %f", 320.0, 569.0);
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "windowSize 320.000000 x 569.000000");
}
