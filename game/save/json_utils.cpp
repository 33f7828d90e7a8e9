// JSONUtils: the compact writer (every byte of its output is fixed, so the save file's plain text
// is reproducible) and the strict reader over RapidJSON.
#include "game/save/json_utils.h"

#include <atomic>
#include <charconv>
#include <mutex>

#include "engine/base/json_document.h"
#include "engine/base/number_text.h"
#include "game/save/json_load.h"

namespace pelmora {
namespace {

// Writes engine values as compact JSON text and reads JSON text back into engine values. Writing
// recurses: the map and vector writers hand each member to appendMember, and appendValue calls
// those writers again for nested containers. Each written member leaves a trailing comma, which
// close turns into the closing bracket. Reading parses the text with RapidJSON first, then
// JSONLoad converts the tree.
std::atomic<JSONUtils*> g_instance{nullptr};
std::mutex g_instanceMutex;

// printf's %.<digits>g, without depending on the C locale's decimal point.
void appendGeneral(std::string& out, double value, int digits) { out += engine::formatGeneralNumber(value, digits); }

void appendValue(const JSONUtils& writer, std::string& out, const engine::Value& value);

// Appends the value followed by a comma; kinds the writer does not know add nothing.
void appendMember(const JSONUtils& writer, std::string& out, const engine::Value& value) {
    // These kinds must match the ones appendValue handles: a kind listed only here would add a
    // bare comma. For the others the output length stays the same, which the map writer relies on.
    switch (value.getType()) {
        case engine::Value::Type::String:
        case engine::Value::Type::Integer:
        case engine::Value::Type::Float:
        case engine::Value::Type::Double:
        case engine::Value::Type::Boolean:
        case engine::Value::Type::Vector:
        case engine::Value::Type::Map:
            appendValue(writer, out, value);
            out += ',';
            break;
        default: break;
    }
}

void appendValue(const JSONUtils& writer, std::string& out, const engine::Value& value) {
    switch (value.getType()) {
        case engine::Value::Type::String:
            out += '"';
            out += convert_string(value.asString());
            out += '"';
            break;
        case engine::Value::Type::Integer: {
            // The longest 32-bit value, "-2147483648", takes 11 characters, so 16 are enough.
            // to_chars writes no terminator, so the text is appended by its range.
            char buffer[16];
            const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.asInt());
            if (error == std::errc()) out.append(buffer, end);
            break;
        }
        // Seven digits hide the noise of widening to double: 0.1f widens to about 0.10000000149
        // and is written as 0.1.
        case engine::Value::Type::Float: appendGeneral(out, value.asFloat(), 7); break;
        case engine::Value::Type::Double: appendGeneral(out, value.asDouble(), 16); break;
        case engine::Value::Type::Boolean: out += value.asBool() ? "true" : "false"; break;
        case engine::Value::Type::Vector: out += writer.JSONStringFromArray(value.asValueVector()); break;
        case engine::Value::Type::Map: out += writer.JSONStringFromDictionary(value.asValueMap()); break;
        default: break;
    }
}

// Replaces the trailing comma by the closing bracket; nothing written at all gives "".
std::string close(std::string out, char closing) {
    // A length of 1 means only the opening bracket is there. Otherwise the last character is a
    // comma: "[1,2," becomes "[1,2]".
    if (out.size() <= 1) return std::string();
    out.back() = closing;
    return out;
}

}  // namespace

std::string convert_string(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 128 up would be negative, fail the test against 32 and
        // be escaped, breaking UTF-8 text.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c != '\\' && c != '"') {
            out += ch;
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

JSONUtils* JSONUtils::getInstance() {
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object and skips the mutex.
    JSONUtils* instance = g_instance.load(std::memory_order_acquire);
    if (instance) return instance;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // Checked again under the mutex, since another thread may have created the instance while this
    // one waited.
    instance = g_instance.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new JSONUtils();
        g_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

void JSONUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // The pointer is cleared before the object is deleted, and deleting null does nothing.
    // Pointers handed out earlier must not be used afterwards; the next getInstance creates a new
    // object.
    delete g_instance.exchange(nullptr);
}

std::string JSONUtils::JSONStringFromDictionary(engine::ValueMap map) const {
    if (map.empty()) return "{}";
    std::string out = "{";
    for (const auto& [key, value] : map) {
        // After {"a":1, the length is 7, and the key "b": brings it to 11. If the value adds
        // nothing, the text is cut back to 7.
        const std::size_t before = out.size();
        out += '"';
        out += key;  // keys go out as they are, unescaped
        out += "\":";
        const std::size_t afterKey = out.size();
        appendMember(*this, out, value);
        if (out.size() == afterKey) out.resize(before);  // skipped kind: drop the key as well
    }
    return close(std::move(out), '}');
}

std::string JSONUtils::JSONStringFromArray(const engine::ValueVector& vector) const {
    if (vector.empty()) return "[]";
    std::string out = "[";
    // Elements of skipped kinds leave no placeholder, so later elements move to a lower index in
    // the text.
    for (const engine::Value& value : vector) appendMember(*this, out, value);
    return close(std::move(out), ']');
}

std::string JSONUtils::JSONStringFromValue(const engine::Value& value) const {
    switch (value.getType()) {
        case engine::Value::Type::Map: return JSONStringFromDictionary(value.asValueMap());
        case engine::Value::Type::Vector: return JSONStringFromArray(value.asValueVector());
        default: return std::string();
    }
}

bool JSONUtils::parseJSONFromString(rapidjson::Document& document, const std::string& text) const {
    // Up to the first NUL, as a C text.
    return engine::parseJsonDocument(document, std::string_view(text.c_str()), JSONLoad::kMaxDepth);
}

engine::Value JSONUtils::valueFromString(const std::string& text) const {
    rapidjson::Document document;
    if (!parseJSONFromString(document, text)) return engine::Value();
    // The root's kind is tested first because the JSONLoad functions return an empty container for
    // the wrong kind, which would look like a real empty object or array.
    if (document.IsObject()) return engine::Value(JSONLoad::toDictionary(document));
    if (document.IsArray()) return engine::Value(JSONLoad::toArray(document));
    return engine::Value();
}

}  // namespace pelmora
