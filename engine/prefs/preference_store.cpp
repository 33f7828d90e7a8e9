// PreferenceStore: the in-memory entries and their line file.
//
// File layout, one entry a line, every key and text percent-escaped so that a line never holds a
// blank or a line break of its own:
//   engine-preferences 1
//   b <key> 0|1
//   i <key> <decimal int>
//   f <key> <shortest round-trip float>
//   s <key> <text>
//   end <entry count>
// The closing line lets a cut-off file be told from a complete one.
#include "engine/prefs/preference_store.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"
#include "engine/base/number_text.h"

namespace engine {
namespace {

// Keeps typed values by key in memory and moves them to and from a line-based text file. The
// constructor loads the file once and keeps whatever lines parse; setters change only the map and
// mark it dirty, and flush writes the whole map, also from the destructor when changes are
// pending. Damage found while loading is only remembered: the next flush sets the old content
// aside before it writes the new file. One mutex guards the shared instance and its path, another
// the entries of each store.
constexpr std::string_view kHeader = "engine-preferences 1";
constexpr char kDefaultFileName[] = "preferences.txt";

// The shared objects are function-local statics, built at first use, so they do not depend on the
// order in which source files initialise their globals.
std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}
std::unique_ptr<PreferenceStore>& sharedStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
std::string& sharedPath() {
    static std::string path;
    return path;
}

// Covers the control characters, the blank, DEL and the percent sign itself. The argument must be
// an unsigned char: as a negative signed value, a byte of UTF-8 text from 0x80 up would pass the
// first test and be escaped too.
bool needsEscape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '%'; }

// Turns "a b%" into "a%20b%25". Since blanks and line breaks vanish from keys and texts,
// parseEntry can split at the first blank after the key and parseFile can split at line ends.
std::string escape(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        } else {
            out += ch;
        }
    }
    return out;
}

// Lower-case digits are accepted too, although escape writes upper case; -1 marks any other
// character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes escape strictly: a percent sign without two hex digits after it fails, and so does a raw
// byte that escape would have encoded, since the writer never leaves one. On failure `out` holds
// the part decoded so far, so callers must drop it.
bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size()) return false;
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (needsEscape(c)) {
            return false;
        } else {
            out += static_cast<char>(c);
        }
    }
    return true;
}

template <std::integral Whole>
bool parseNumber(std::string_view text, Whole& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole field: "12x" stops early and fails, and a value too large for
    // the type comes back as an error instead of being cut down.
    return error == std::errc() && end == text.data() + text.size();
}

bool parseNumber(std::string_view text, float& value) {
    if (text.empty()) return false;
    const auto [end, error] = readFloatingNumber(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string formatNumber(int value) { return std::to_string(value); }
std::string formatNumber(float value) { return formatShortestNumber(value); }

// One entry line into `key` and `value`; false when it is not one.
bool parseEntry(std::string_view line, std::string& key, Value& value) {
    // The search starts at 2 to pass over the blank after the type letter: in "i volume 7" it
    // finds the blank at 8, giving the key "volume" and the field "7".
    const auto keyEnd = line.find(' ', 2);
    if (line.size() < 3 || line[1] != ' ' || keyEnd == std::string_view::npos || !unescape(line.substr(2, keyEnd - 2), key)) {
        return false;
    }
    const std::string_view field = line.substr(keyEnd + 1);
    switch (line[0]) {
        case 'b':
            // Set before the field is checked, so `value` means nothing when the result is false.
            value = Value(field == "1");
            return field == "0" || field == "1";
        case 'i': {
            int number = 0;
            if (!parseNumber(field, number)) return false;
            value = Value(number);
            return true;
        }
        case 'f': {
            float number = 0.0f;
            if (!parseNumber(field, number)) return false;
            value = Value(number);
            return true;
        }
        case 's': {
            std::string text;
            if (!unescape(field, text)) return false;
            value = Value(text);
            return true;
        }
        default: return false;
    }
}

// What reading a file found besides its entries.
struct ReadReport {
    std::vector<std::size_t> skippedLines;  // 1-based numbers of the lines that could not be read
    std::vector<std::string> problems;      // what is wrong with the file as a whole

    bool damaged() const { return !skippedLines.empty() || !problems.empty(); }
    std::string describe() const {
        std::string text;
        if (!skippedLines.empty()) {
            text = std::to_string(skippedLines.size()) + (skippedLines.size() == 1 ? " line" : " lines") +
                   " could not be read (line";
            const std::size_t shown = std::min<std::size_t>(skippedLines.size(), 5);
            for (std::size_t i = 0; i < shown; ++i) text += (i ? ", " : " ") + std::to_string(skippedLines[i]);
            text += shown < skippedLines.size() ? ", ...)" : ")";
        }
        for (const std::string& problem : problems) text += (text.empty() ? "" : "; ") + problem;
        return text;
    }
};

// Reads every entry line that can be read. Lines may end in LF, CRLF or CR and carry trailing
// blanks (another editor's doing: the file itself never writes a blank or a CR inside a line).
// A last line without its line end was cut off mid-write and is not trusted, unless it is the
// closing line.
ReadReport parseFile(std::string_view bytes, ValueMap& entries) {
    ReadReport report;
    std::size_t lineNumber = 0;
    std::size_t entryLines = 0;
    bool sawHeader = false;
    bool sawEnd = false;
    std::size_t promised = 0;
    std::size_t start = 0;
    std::string key;
    while (start < bytes.size()) {
        std::size_t stop = bytes.find_first_of("\r\n", start);
        const bool terminated = stop != std::string_view::npos;
        if (!terminated) stop = bytes.size();
        std::string_view line = bytes.substr(start, stop - start);
        start = stop + 1;
        // Takes CR and LF together as one line end; otherwise each CRLF would add an empty line
        // and throw off the reported line numbers.
        if (terminated && bytes[stop] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
        ++lineNumber;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        if (line.empty()) continue;
        // An empty text ends in the blank after its key; put back the one stripped.
        std::string withEmptyValue;
        // The line "s name " has lost its last blank by now and reads "s name", with no blank
        // after the key. For a number or a flag the restored blank leaves an empty field, which
        // parseEntry still rejects.
        if (line.size() > 2 && line[1] == ' ' && line.find(' ', 2) == std::string_view::npos) {
            // `line` becomes a view into this string, which is why the string is declared outside
            // the block and lives until the end of the pass.
            withEmptyValue = std::string(line) + ' ';
            line = withEmptyValue;
        }
        if (lineNumber == 1 && line == kHeader) {
            sawHeader = true;
            continue;
        }
        // Tested before `terminated` is, so the closing line counts even without its line end. If
        // its number was cut, as in "end 3" from "end 35", the count check below notices.
        if (line.substr(0, 4) == "end ") {
            sawEnd = parseNumber(line.substr(4), promised);
            if (!sawEnd) report.skippedLines.push_back(lineNumber);
            continue;
        }
        Value value;
        // An unterminated entry is refused even if it parses: "i score 12" may be the start of "i
        // score 1200".
        if (!terminated || !parseEntry(line, key, value)) {
            report.skippedLines.push_back(lineNumber);
            continue;
        }
        // Counts lines, not distinct keys, to compare with the number in the closing line; when a
        // key appears twice, the later value wins.
        ++entryLines;
        entries[key] = std::move(value);
    }
    if (!sawHeader) report.problems.push_back(bytes.empty() ? "the file is empty" : "missing header");
    if (!sawEnd) {
        report.problems.push_back("missing end line (file cut off)");
    } else if (promised != entryLines && report.skippedLines.empty()) {
        report.problems.push_back("entry count does not match (lines lost)");
    }
    return report;
}

// Writes the form parseFile reads, with the number of entries in the closing line. Any type other
// than boolean, integer or float is stored as its text under "s".
std::string serialize(const ValueMap& entries) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : entries) {
        switch (value.getType()) {
            case Value::Type::Boolean: out += "b "; break;
            case Value::Type::Integer: out += "i "; break;
            case Value::Type::Float: out += "f "; break;
            default: out += "s "; break;
        }
        out += escape(key);
        out += ' ';
        switch (value.getType()) {
            case Value::Type::Boolean: out += value.asBool() ? "1" : "0"; break;
            case Value::Type::Integer: out += formatNumber(value.asInt()); break;
            case Value::Type::Float: out += formatNumber(value.asFloat()); break;
            default: out += escape(value.asString()); break;
        }
        out += '\n';
    }
    out += "end ";
    out += std::to_string(entries.size());
    out += '\n';
    return out;
}

}  // namespace

// The file is read on the first call, while the shared mutex is held, so two threads cannot build
// two stores. The returned pointer goes stale once setSharedFilePath or destroyInstance drops the
// store.
PreferenceStore* PreferenceStore::getInstance() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    auto& store = sharedStore();
    if (!store) {
        const std::string& path = sharedPath();
        store = std::make_unique<PreferenceStore>(
            path.empty() ? FileUtils::getInstance()->getWritablePath() + kDefaultFileName : path);
    }
    return store.get();
}

// The old store saves pending changes to its own path as it is destroyed, since it keeps a copy of
// that path; the next getInstance then loads from the new one. An empty path brings back the
// default file.
void PreferenceStore::setSharedFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(sharedMutex());
    sharedPath() = path;
    sharedStore().reset();
}

void PreferenceStore::destroyInstance() {
    std::lock_guard<std::mutex> lock(sharedMutex());
    sharedStore().reset();
}

PreferenceStore::PreferenceStore(std::string filePath) : filePath_(std::move(filePath)) { load(); }

PreferenceStore::~PreferenceStore() {
    if (dirty_) flush();
}

// A file that does not exist is a normal first start: the map stays empty and nothing is marked as
// damaged.
void PreferenceStore::load() {
    std::string bytes;
    if (!fileExists(filePath_)) return;
    std::string why;
    if (!readWholeFile(filePath_, bytes, kDefaultReadLimit, &why)) {
        // Nothing can be read, so nothing can be copied: the file itself is set aside.
        damaged_ = Damaged::Unreadable;
        ENGINE_LOG_WARN("preferences %s: %s; starting with defaults and keeping it as %s.damaged", filePath_.c_str(),
                        why.c_str(), filePath_.c_str());
        return;
    }
    const ReadReport report = parseFile(bytes, entries_);
    if (!report.damaged()) return;
    damaged_ = Damaged::Copy;
    // Moving the bytes is fine at this point because the entries and the report own their data and
    // hold no views into them.
    damagedBytes_ = std::move(bytes);
    ENGINE_LOG_WARN("preferences %s: %s; kept the %zu entries that read, and the original as %s.damaged",
                    filePath_.c_str(), report.describe().c_str(), entries_.size(), filePath_.c_str());
}

// Called by flush with mutex_ held, before the new file replaces the old. Content that was read is
// written out again from memory, while an unreadable file can only be renamed.
void PreferenceStore::keepDamagedFileLocked() {
    const std::string aside = filePath_ + ".damaged";
    std::string error;
    bool kept = false;
    if (damaged_ == Damaged::Copy) {
        kept = writeFileAtomically(aside, damagedBytes_, 0600, &error);
    } else {
        // A failed rename still counts as kept if the file has gone in the meantime, as nothing is
        // left to preserve.
        kept = std::rename(filePath_.c_str(), aside.c_str()) == 0 || !fileExists(filePath_);
        if (!kept) error = "cannot rename it";
    }
    if (!kept) ENGINE_LOG_ERROR("preferences: could not keep the damaged file as %s: %s", aside.c_str(), error.c_str());
    // Cleared after one attempt: if Unreadable stayed set, the next flush would rename the newly
    // written file over the original kept aside.
    damaged_ = Damaged::None;
    damagedBytes_.clear();
}

// Takes no lock itself. The caller must hold mutex_ and finish with the pointer before letting go,
// because another thread may then change or erase the entry.
const Value* PreferenceStore::find(const std::string& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// As in the other getters, the default is returned only for a missing key; a value stored under
// another type goes through Value's own conversion.
bool PreferenceStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* value = find(key);
    return value ? value->asBool() : defaultValue;
}

int PreferenceStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* value = find(key);
    return value ? value->asInt() : defaultValue;
}

float PreferenceStore::getFloatForKey(const std::string& key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* value = find(key);
    return value ? value->asFloat() : defaultValue;
}

std::string PreferenceStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* value = find(key);
    return value ? value->asString() : defaultValue;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return find(key) != nullptr;
}

// Marks the store dirty even when the value is unchanged; nothing reaches the disk until flush.
void PreferenceStore::set(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[key] = std::move(value);
    dirty_ = true;
}

void PreferenceStore::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }
void PreferenceStore::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }
void PreferenceStore::setFloatForKey(const std::string& key, float value) { set(key, Value(value)); }
void PreferenceStore::setStringForKey(const std::string& key, const std::string& value) { set(key, Value(value)); }

void PreferenceStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.erase(key) > 0) dirty_ = true;
}

// Writes whether or not anything changed, and holds the lock throughout, so readers and setters
// wait for the disk. After a failed write dirty_ keeps its value, so pending changes are tried
// again by the next flush or the destructor.
bool PreferenceStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (damaged_ != Damaged::None) keepDamagedFileLocked();
    std::string error;
    if (!writeFailures_.record(writeFileAtomically(filePath_, serialize(entries_), 0600, &error), error)) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
