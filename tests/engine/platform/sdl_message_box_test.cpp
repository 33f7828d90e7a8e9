// The message and choice boxes: a handler sees the texts as given; without a window the notice
// lands in the log instead of vanishing, and a choice comes back as none made.
#include "engine/platform/sdl_message_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/sdl_choice_box.h"
#include "engine/platform/sdl_game_window.h"

namespace {

// Exercises the two ways a message or choice box can go: to an installed handler, or into the log
// when there is no game window. Handlers and the log sink are set globally and capture locals of
// the test, so each test clears its own with an empty function once the call is made. The tests
// without a handler rely on that clearing.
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
    // The sink takes lines of every level, so the size check below also shows that nothing else
    // was logged.
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    engine::showMessageBox("Title", "Something went wrong");
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "message box: Title: Something went wrong");
}

TEST(ChoiceBox, AHandlerReceivesTheButtonsAndItsChoiceIsReturned) {
    std::vector<std::string> seen;
    engine::setChoiceBoxHandler([&](const std::string& t, const std::string& m, const std::vector<std::string>& b) {
        // Title, message and buttons go into one list, so a single comparison covers their content
        // and order.
        seen = {t, m};
        seen.insert(seen.end(), b.begin(), b.end());
        return std::optional<int>(1);
    });
    const std::optional<int> choice = engine::showChoiceBox("Rate", "Enjoying it?", {"Yes", "Later", "No"});
    engine::setChoiceBoxHandler({});
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Rate", "Enjoying it?", "Yes", "Later", "No"}));
}

TEST(ChoiceBox, WithoutAWindowNoChoiceIsMadeAndTheQuestionIsLogged) {
    // A precondition: with a game window open, the question would not take the logged path tested
    // here.
    ASSERT_EQ(engine::findGameWindow(), nullptr);
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    // An empty optional cannot be mistaken for a button, so callers can tell that no answer was
    // given.
    EXPECT_EQ(engine::showChoiceBox("Rate", "Enjoying it?", {"Yes", "No"}), std::nullopt);
    engine::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "choice box: Rate: Enjoying it? (no window to ask in)");
}

}  // namespace
