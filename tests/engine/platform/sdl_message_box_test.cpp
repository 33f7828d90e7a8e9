// The message box: a handler sees title and message as given; without a window the notice lands in
// the log instead of vanishing.
#include "engine/platform/sdl_message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"

namespace {

TEST(MessageBox, AHandlerReceivesTheTextsUnchanged) {
    std::vector<std::pair<std::string, std::string>> shown;
    engine::setMessageBoxHandler([&](const std::string& t, const std::string& m) { shown.emplace_back(t, m); });
    engine::showMessageBox("動画を表示できませんでした。", "時間を置いて再度お試しください。");
    engine::setMessageBoxHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "動画を表示できませんでした。");
    EXPECT_EQ(shown[0].second, "時間を置いて再度お試しください。");
}

TEST(MessageBox, WithoutAWindowTheNoticeIsLogged) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    engine::showMessageBox("Title", "Something went wrong");
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "message box: Title: Something went wrong");
}

}  // namespace
