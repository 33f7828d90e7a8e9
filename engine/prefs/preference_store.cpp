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

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/base/atomic_file.h"
#include "engine/base/log.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "engine-preferences 1";
constexpr char kDefaultFileName[] = "preferences.txt";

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

bool needsEscape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '%'; }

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

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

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

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

template <typename Number>
std::string formatNumber(Number value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Parses the whole file, or fails on the first thing out of place.
bool parseFile(std::string_view bytes, ValueMap& entries, std::string& problem) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto newline = bytes.find('\n', start);
        if (newline == std::string_view::npos) {
            problem = "last line is cut off";
            return false;
        }
        lines.push_back(bytes.substr(start, newline - start));
        start = newline + 1;
    }
    if (lines.empty() || lines.front() != kHeader) {
        problem = "missing header";
        return false;
    }
    if (lines.size() < 2 || lines.back().substr(0, 4) != "end ") {
        problem = "missing end line (file cut off)";
        return false;
    }
    std::size_t count = 0;
    if (!parseNumber(lines.back().substr(4), count) || count != lines.size() - 2) {
        problem = "entry count does not match (file cut off)";
        return false;
    }
    std::string key;
    std::string text;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto keyEnd = line.find(' ', 2);
        if (line.size() < 3 || line[1] != ' ' || keyEnd == std::string_view::npos ||
            !unescape(line.substr(2, keyEnd - 2), key)) {
            problem = "malformed line " + std::to_string(i + 1);
            return false;
        }
        const std::string_view field = line.substr(keyEnd + 1);
        Value value;
        bool ok = false;
        switch (line[0]) {
            case 'b':
                ok = field == "0" || field == "1";
                value = Value(field == "1");
                break;
            case 'i': {
                int number = 0;
                ok = parseNumber(field, number);
                value = Value(number);
                break;
            }
            case 'f': {
                float number = 0.0f;
                ok = parseNumber(field, number);
                value = Value(number);
                break;
            }
            case 's':
                ok = unescape(field, text);
                value = Value(text);
                break;
            default: break;
        }
        if (!ok) {
            problem = "malformed value on line " + std::to_string(i + 1);
            return false;
        }
        entries[key] = std::move(value);
    }
    return true;
}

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

void PreferenceStore::load() {
    std::string bytes;
    if (!fileExists(filePath_)) return;
    std::string problem;
    if (!readWholeFile(filePath_, bytes)) {
        problem = "cannot be read";
    } else {
        ValueMap parsed;
        if (parseFile(bytes, parsed, problem)) {
            entries_ = std::move(parsed);
            return;
        }
    }
    ENGINE_LOG_WARN("preferences %s: %s; starting with defaults", filePath_.c_str(), problem.c_str());
}

const Value* PreferenceStore::find(const std::string& key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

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

bool PreferenceStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string error;
    if (!writeFailures_.record(writeFileAtomically(filePath_, serialize(entries_), 0600, &error), error)) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
