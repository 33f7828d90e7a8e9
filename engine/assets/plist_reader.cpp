// XML property-list reader over pugixml. Conversion is a checked walk: every element must be one the
// format knows, every number must read completely, and nesting is bounded so a hostile file cannot
// exhaust the stack.
#include "engine/assets/plist_reader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/base/atomic_file.h"
#include "engine/base/number_text.h"

namespace engine {

namespace {

// Turns property-list text into engine values. parseDocument has pugixml build a tree and picks
// the single object under the plist element, and Converter then recurses from it, making each
// Value out of its children. Problems are thrown as PlistError, with a line number where one is
// known, and PlistReader::parse catches them, puts the source's name in front and returns a failed
// ReadResult. The file entry points load the bytes and pass them to the in-memory ones. The text
// must stay alive during the walk, because lines are counted from it when an error needs one.
constexpr int kMaxDepth = 256;

struct PlistError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// pugixml counts offsets, people count lines.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    size_t lineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        size_t end = std::min(static_cast<size_t>(offset), text_.size());
        size_t line = 1;
        for (size_t i = 0; i < end; ++i) line += text_[i] == '\n';
        return line;
    }

private:
    std::string_view text_;
};

// Joins the pieces, since a comment or CDATA section can split one value into several nodes. It
// has no line number to report, so Converter calls it through textOf, which adds one.
std::string elementText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            throw PlistError(std::string("<") + node.name() + "> may not contain <" + child.name() + ">");
        }
    }
    return text;
}

// The result is a view into the argument, so it must be used or copied before a temporary passed
// in dies at the end of the expression. Blanks alone give an empty view.
std::string_view trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

class Converter {
public:
    explicit Converter(const LineCounter& lines) : lines_(lines) {}

    // Recurses directly for arrays and through convertDict for dictionaries, one level deeper each
    // time. parseDocument starts at 1, so level 256 is accepted and level 257 is refused before
    // its content is read.
    Value convert(const pugi::xml_node& node, int depth) {
        if (depth > kMaxDepth) fail(node, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        std::string_view name = node.name();
        if (name == "dict") return Value(convertDict(node, depth));
        if (name == "array") {
            ValueVector items;
            for (pugi::xml_node child : node.children()) {
                if (child.type() == pugi::node_element) {
                    items.push_back(convert(child, depth + 1));
                } else if (isStrayText(child)) {
                    fail(child, "text outside an element inside <array>");
                }
            }
            return Value(std::move(items));
        }
        if (name == "string" || name == "date") return Value(textOf(node));
        if (name == "integer") return convertInteger(node);
        if (name == "real") return convertReal(node);
        if (name == "true" || name == "false") {
            if (!trimmed(textOf(node)).empty()) fail(node, std::string("<") + node.name() + "/> must be empty");
            return Value(name == "true");
        }
        if (name == "data") {
            std::optional<std::string> bytes = PlistReader::decodeBase64(textOf(node));
            if (!bytes) fail(node, "<data> is not valid base64");
            return Value(std::move(*bytes));
        }
        fail(node, "unknown element <" + std::string(name) + ">");
    }

private:
    static bool isStrayText(const pugi::xml_node& node) {
        return (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
               !trimmed(node.value()).empty();
    }

    // Alternates between two states: with pendingKey empty the next element must be a key,
    // otherwise it must be that key's value. Holding the node and not just a flag lets the
    // missing-value errors point at the key's line.
    ValueMap convertDict(const pugi::xml_node& node, int depth) {
        ValueMap map;
        pugi::xml_node pendingKey;
        std::string key;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                if (isStrayText(child)) fail(child, "text outside an element inside <dict>");
                continue;
            }
            if (!pendingKey) {
                if (std::string_view(child.name()) != "key") {
                    fail(child, "<dict> expects <key>, found <" + std::string(child.name()) + ">");
                }
                key = textOf(child);
                if (map.count(key)) fail(child, "key '" + key + "' appears twice in one <dict>");
                // An empty key text is accepted, so the state has to live in the node and cannot
                // be read off key.
                pendingKey = child;
            } else {
                if (std::string_view(child.name()) == "key") fail(pendingKey, "key '" + key + "' has no value");
                map.emplace(key, convert(child, depth + 1));
                pendingKey = pugi::xml_node();
            }
        }
        if (pendingKey) fail(pendingKey, "key '" + key + "' has no value");
        return map;
    }

    // Picks the type by range: 2147483647 stays an int, 2147483648 becomes a double, and
    // 99999999999999999999 overflows long long and is read again as a double. Doubles hold every
    // whole number exactly only up to 2^53, so larger ones may be rounded.
    Value convertInteger(const pugi::xml_node& node) {
        std::string text(trimmed(textOf(node)));
        const char* begin = text.data();
        const char* end = begin + text.size();
        // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped
        // over.
        if (begin != end && *begin == '+') ++begin;
        long long value = 0;
        auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec == std::errc::result_out_of_range) {
            // Wider than 64 bits: keep the magnitude as a double rather than refuse the file.
            double wide = 0;
            auto [p2, e2] = readFloatingNumber(begin, end, wide);
            if (e2 == std::errc() && p2 == end) return Value(wide);
        }
        // ptr short of end means trailing characters, as in "12px" or "1.5". An over-wide number
        // that failed the second read also ends here, because ec still holds the range error.
        if (ec != std::errc() || ptr != end || begin == end) fail(node, "<integer> is not a whole number: '" + text + "'");
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
            return Value(static_cast<int>(value));
        }
        return Value(static_cast<double>(value));
    }

    Value convertReal(const pugi::xml_node& node) {
        std::string text(trimmed(textOf(node)));
        const char* begin = text.data();
        const char* end = begin + text.size();
        if (begin != end && *begin == '+') ++begin;
        double value = 0;
        auto [ptr, ec] = readFloatingNumber(begin, end, value);
        if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) {
            fail(node, "<real> is not a finite number: '" + text + "'");
        }
        return Value(value);
    }

    std::string textOf(const pugi::xml_node& node) {
        try {
            return elementText(node);
        } catch (const PlistError& e) {
            fail(node, e.what());
        }
    }

    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) {
        size_t line = lines_.lineOf(node.offset_debug());
        throw PlistError(line ? "line " + std::to_string(line) + ": " + what : what);
    }

    // Held by reference, so the counter and the text behind it must outlive the converter, as they
    // do in parseDocument.
    const LineCounter& lines_;
};

Value parseDocument(std::string_view xml) {
    if (xml.substr(0, 6) == "bplist") throw PlistError("binary property lists are not supported; save as XML");
    pugi::xml_document doc;
    // Whitespace that is an element's only content is kept, so a string of one space survives;
    // indentation between elements is still dropped.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // With the encoding fixed to UTF-8 the text is not converted, so pugixml's offsets count bytes
    // of xml, as LineCounter expects.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    LineCounter lines(xml);
    if (!parsed) {
        throw PlistError("line " + std::to_string(lines.lineOf(parsed.offset)) + ": malformed XML (" +
                         parsed.description() + ")");
    }
    pugi::xml_node root = doc.document_element();
    if (!root) throw PlistError("no root element");
    if (std::string_view(root.name()) != "plist") {
        throw PlistError("the root element is <" + std::string(root.name()) + ">, not <plist>");
    }
    pugi::xml_node top;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (top) throw PlistError("<plist> holds more than one object");
        top = child;
    }
    if (!top) throw PlistError("<plist> is empty");
    Converter converter(lines);
    return converter.convert(top, 1);
}

ReadResult<std::string> readWholeFile(const std::string& path) {
    std::string bytes, why;
    // The qualifier is needed: inside this function the plain name finds this one-argument
    // overload, which hides the outer one.
    if (!engine::readWholeFile(path, bytes, kDefaultReadLimit, &why)) return ReadResult<std::string>::failure(why);
    return ReadResult<std::string>::success(std::move(bytes));
}

}  // namespace

// Each character adds six bits, and a byte leaves as soon as eight are waiting. "TQ==" gives 19
// and 16, twelve bits in all: the top eight are 77, the letter M, and the last four are dropped.
// Empty text gives an empty string, not nullopt.
std::optional<std::string> PlistReader::decodeBase64(std::string_view text) {
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t accumulator = 0;
    int bits = 0;
    int pending = 0;  // characters of the current quartet
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        if (padded) return std::nullopt;  // data after padding
        int v = sextet(c);
        if (v < 0) return std::nullopt;
        // Bits already written move up and off the top of the unsigned accumulator; the 0xFF mask
        // below keeps them out of the next byte.
        accumulator = (accumulator << 6) | static_cast<uint32_t>(v);
        bits += 6;
        pending = (pending + 1) % 4;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    if (pending == 1) return std::nullopt;  // one character cannot carry a byte
    return out;
}

ReadResult<Value> PlistReader::parse(std::string_view xml, const std::string& nameForErrors) {
    try {
        return ReadResult<Value>::success(parseDocument(xml));
    } catch (const std::exception& e) {
        return ReadResult<Value>::failure(nameForErrors + ": " + e.what());
    }
}

ReadResult<ValueMap> PlistReader::parseDictionary(std::string_view xml, const std::string& nameForErrors) {
    ReadResult<Value> root = parse(xml, nameForErrors);
    // parse has already put the name in front of its error, so the text is passed on as it is.
    if (!root.ok()) return ReadResult<ValueMap>::failure(root.error());
    if (root.value().getType() != Value::Type::Map) {
        return ReadResult<ValueMap>::failure(nameForErrors + ": the root object is not a <dict>");
    }
    return ReadResult<ValueMap>::success(std::move(std::move(root).value().asValueMap()));
}

ReadResult<Value> PlistReader::readFile(const std::string& path) {
    ReadResult<std::string> bytes = readWholeFile(path);
    if (!bytes.ok()) return ReadResult<Value>::failure(bytes.error());
    return parse(bytes.value(), path);
}

ReadResult<ValueMap> PlistReader::readDictionaryFromFile(const std::string& path) {
    ReadResult<std::string> bytes = readWholeFile(path);
    if (!bytes.ok()) return ReadResult<ValueMap>::failure(bytes.error());
    return parseDictionary(bytes.value(), path);
}

}  // namespace engine
