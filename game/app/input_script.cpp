// Parser and player of scripted input.
#include "game/app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/atomic_file.h"
#include "engine/base/number_text.h"

namespace pelmora {

// Turns script text into a list of events in frame order and hands them out again as play
// advances. The parser cuts the text into lines and words and appends one event for a good line,
// or two for a tap or press; a bad line adds a message and parsing goes on with the next. Loading
// a file only reads it and passes its text to the parser. Playing moves a cursor forward through
// the list, which works because parsing ends with a sort by frame. Event names given here are the
// script's own words; a value outside the enum gives "?".
const char* scriptEventName(ScriptEvent::Type type) {
    switch (type) {
        case ScriptEvent::Type::Down: return "down";
        case ScriptEvent::Type::Move: return "move";
        case ScriptEvent::Type::Up: return "up";
        case ScriptEvent::Type::Joy: return "joy";
        case ScriptEvent::Type::Background: return "background";
        case ScriptEvent::Type::Foreground: return "foreground";
        case ScriptEvent::Type::Video: return "video";
        case ScriptEvent::Type::Quit: return "quit";
        case ScriptEvent::Type::Press: return "press";
    }
    return "?";
}

namespace {

// Carriage return counts as a blank, so a file with Windows line endings gives the same words.
// Runs of blanks produce no empty words, and a blank line gives an empty list.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The number must fill the whole word: "12x" stops before the end and fails, and so does a value
// too large for int. from_chars takes no leading plus, so "+5" fails too.
bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The finite check keeps infinities and NaN out of event positions, even if the reader accepts
// them.
bool parseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = engine::readFloatingNumber(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// A tap lifts its finger one frame after it went down.
constexpr int kTapLength = 1;

}  // namespace

namespace {

// Count must stay last, because it sizes the per-kind counters in ErrorList.
enum class ErrorKind { Frame, MissingEvent, ArgumentCount, Numbers, TapAtTheEnd, VideoFlag, UnknownEvent, Count };

// A script of a million bad lines must not become a million messages: the first few of each
// kind are kept, the rest counted into one closing line.
class ErrorList {
public:
    // With seven kinds, this bounds the list at 35 messages and the closing line.
    static constexpr int kShownPerKind = 5;

    explicit ErrorList(std::vector<std::string>& out) : out_(out) {}
    // Kinds are counted apart, so a flood of bad frames cannot hide the first unknown event.
    void add(ErrorKind kind, std::string message) {
        int& seen = seen_[static_cast<int>(kind)];
        if (++seen <= kShownPerKind) {
            out_.push_back(std::move(message));
        } else {
            ++unshown_;
        }
    }
    void finish(const std::string& sourceName) {
        if (unshown_ == 0) return;
        // The size is read before this line is added, so it equals the messages shown. Twelve
        // unknown events give 5 shown and "7 more bad lines not shown (12 in all)".
        out_.push_back(sourceName + ": " + std::to_string(unshown_) + " more bad line" + (unshown_ == 1 ? "" : "s") +
                       " not shown (" + std::to_string(out_.size() + unshown_) + " in all)");
    }

private:
    std::vector<std::string>& out_;
    int seen_[static_cast<int>(ErrorKind::Count)] = {};
    long long unshown_ = 0;
};

}  // namespace

InputScript::Result InputScript::parse(std::string_view text, const std::string& sourceName) {
    Result result;
    ErrorList errors(result.errors);
    std::vector<ScriptEvent> events;
    int lineNumber = 0;
    size_t pos = 0;
    // The test is <= so that empty text and the empty piece after a final newline still pass
    // through once and end at the break below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++lineNumber;
        // The cut comes before the split and applies inside a word as well, so no argument can
        // contain '#'.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string> words = splitWords(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }

        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        const auto fail = [&](ErrorKind kind, const std::string& message) { errors.add(kind, where + message); };

        ScriptEvent event;
        event.line = lineNumber;
        if (!parseInt(words[0], event.frame) || event.frame < 0) {
            fail(ErrorKind::Frame, "frame must be a whole number of 0 or more, not \"" + words[0] + "\"");
            continue;
        }
        if (words.size() < 2) {
            fail(ErrorKind::MissingEvent, "event missing after frame " + words[0]);
            continue;
        }
        const std::string& name = words[1];
        const size_t argumentCount = words.size() - 2;
        const auto needArguments = [&](size_t n, const char* form) {
            if (argumentCount == n) return true;
            fail(ErrorKind::ArgumentCount, "\"" + name + "\" takes " + form + ", got " + std::to_string(argumentCount) + " argument" +
                 (argumentCount == 1 ? "" : "s"));
            return false;
        };
        // The count is checked first, since words[2] and words[3] exist only when there are
        // exactly two arguments.
        const auto readPoint = [&](const char* form) {
            if (!needArguments(2, form)) return false;
            if (!parseFloat(words[2], event.x) || !parseFloat(words[3], event.y)) {
                fail(ErrorKind::Numbers, "\"" + name + "\" needs two numbers, not \"" + words[2] + " " + words[3] + "\"");
                return false;
            }
            return true;
        };

        bool tap = false;
        if (name == "tap" || name == "down" || name == "move" || name == "up") {
            if (!readPoint("X Y")) continue;
            tap = name == "tap";
            // Adding the tap length to the largest int would overflow, which is undefined for
            // signed numbers. A tap at 2147483646 lifts at 2147483647 and is accepted; one at
            // 2147483647 is refused.
            if (tap && event.frame > std::numeric_limits<int>::max() - kTapLength) {
                fail(ErrorKind::TapAtTheEnd, "a tap at frame " + words[0] + " would lift after the last frame there can be");
                continue;
            }
            event.type = name == "move" ? ScriptEvent::Type::Move
                         : name == "up" ? ScriptEvent::Type::Up
                                        : ScriptEvent::Type::Down;
        } else if (name == "joy") {
            if (!readPoint("VX VY")) continue;
            event.type = ScriptEvent::Type::Joy;
        } else if (name == "background" || name == "foreground" || name == "quit") {
            if (!needArguments(0, "no arguments")) continue;
            event.type = name == "background"   ? ScriptEvent::Type::Background
                         : name == "foreground" ? ScriptEvent::Type::Foreground
                                                : ScriptEvent::Type::Quit;
        } else if (name == "press") {
            if (!needArguments(1, "the frame name of a button")) continue;
            if (event.frame > std::numeric_limits<int>::max() - kTapLength) {
                fail(ErrorKind::TapAtTheEnd, "a press at frame " + words[0] + " would lift after the last frame there can be");
                continue;
            }
            event.type = ScriptEvent::Type::Press;
            event.button = words[2];
            // A press borrows the tap path below to get its lifting event.
            tap = true;
        } else if (name == "video") {
            if (!needArguments(1, "1 (watched) or 0 (skipped)")) continue;
            // The words are compared as text, so "01" or "true" is refused.
            if (words[2] != "1" && words[2] != "0") {
                fail(ErrorKind::VideoFlag, "\"video\" takes 1 (watched) or 0 (skipped), not \"" + words[2] + "\"");
                continue;
            }
            event.type = ScriptEvent::Type::Video;
            event.watched = words[2] == "1";
        } else {
            fail(ErrorKind::UnknownEvent, "unknown event \"" + name +
                 "\" (expected tap, press, down, move, up, joy, background, foreground, video or quit)");
            continue;
        }
        // Each failed check above has already continued the loop, so a bad line leaves no event
        // behind.
        events.push_back(event);
        if (tap) {
            // The copy keeps the position, source line and button name, so a message about the
            // lift points at the line of the tap or press.
            ScriptEvent up = event;
            up.type = ScriptEvent::Type::Up;
            up.frame = event.frame + kTapLength;
            events.push_back(up);
        }
    }
    errors.finish(sourceName);
    // Lifts are appended right after their tap and can be ahead of their turn: "5 tap 1 1" then "5
    // quit" gives frames 5, 6, 5 and is sorted to down, quit, up. Stability keeps file order
    // within a frame.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // Good lines are kept even when others failed, so a caller that wants all or nothing must
    // check ok() first.
    result.script._events = std::move(events);
    result.script._sourceName = sourceName;
    return result;
}

namespace {
constexpr std::size_t kScriptFileLimit = 64u * 1024u * 1024u;
}  // namespace

InputScript::Result InputScript::load(const std::string& path) {
    // Scripts are a few thousand lines; a larger file (or a FIFO, a device) is refused.
    std::string text, why;
    // On failure the script stays empty and the reason from the reader becomes the single error.
    if (!engine::readWholeFile(path, text, kScriptFileLimit, &why)) {
        Result result;
        result.errors.push_back(path + ": cannot be read (" + why + ")");
        return result;
    }
    return parse(text, path);
}

std::string InputScript::where(const ScriptEvent& event) const {
    return _sourceName + ":" + std::to_string(event.line) + ": ";
}

// Each event is handed out once, because the cursor only moves forward. With events at frames 3,
// 5, 5 and 9, asking for 5 returns three; asking for 5 again returns none.
std::vector<ScriptEvent> InputScript::takeEventsUpTo(int frame) {
    std::vector<ScriptEvent> due;
    while (_next < _events.size() && _events[_next].frame <= frame) due.push_back(_events[_next++]);
    return due;
}

}  // namespace pelmora
