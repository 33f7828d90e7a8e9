// Tiled TMX reader over pugixml. Object attributes are checked as numbers before they are truncated
// to whole pixels, so a damaged map is refused with its line number instead of building a world
// from zeros.
#include "engine/assets/tmx_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/base/atomic_file.h"
#include "engine/base/number_text.h"

namespace engine {

// Turns TMX text into a TMXMapInfo, with small lookup methods over the result. TMXReader::readFile
// loads the bytes and hands them to parse, which builds a Document and runs a Reader on it. The
// Reader takes the map's sizes first, because every later coordinate depends on them, then walks
// the layers and converts each object after merging it with its template. Helpers report trouble
// by throwing MapError, and parse turns that into a failed ReadResult, so a map is delivered whole
// or not at all.
const Value& TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::Null : it->second;
}

// Compares the final "name" entry, so a custom property called "name" decides the match, and an
// unnamed object is found under the empty string. The caller gets a copy of the map.
ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : objects_) {
        const ValueMap& map = object.asValueMap();
        auto it = map.find("name");
        if (it != map.end() && it->second.asString() == objectName) return map;
    }
    return {};
}

// The pointer refers to an element of objectGroups, so it dangles once that vector is destroyed or
// reallocated.
const TMXObjectGroup* TMXMapInfo::getObjectGroup(const std::string& name) const {
    for (const TMXObjectGroup& group : objectGroups) {
        if (group.getGroupName() == name) return &group;
    }
    return nullptr;
}

namespace {

// Bounds the recursion of readLayers, so a file with endlessly nested groups ends in an error
// rather than a stack overflow.
constexpr int kMaxGroupDepth = 64;

// Carries a finished message from any depth of the reader up to the catch in TMXReader::parse.
struct MapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result is a view into the same characters, so it must not outlive the text passed in. For "
// 12 \n", b is 2 and e is 3, which gives the two characters "12".
std::string_view trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Accepts the text only if the number fills it completely: "12px" leaves characters over and
// yields nullopt, as do empty text, infinity and NaN. Callers can therefore tell a damaged value
// from a real zero.
std::optional<double> readNumber(std::string_view text) {
    text = trimmed(text);
    // A leading plus is dropped by hand because parsers in the style of std::from_chars do not
    // accept one.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [ptr, ec] = readFloatingNumber(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Keeps the trailing slash, so a file name can be appended directly: "maps/a.tmx" gives "maps/",
// and "a.tmx" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Maps and templates are small; anything larger is not one.
constexpr std::size_t kMapFileLimit = 16u * 1024u * 1024u;

bool readMapFile(const std::string& path, std::string& out) { return engine::readWholeFile(path, out, kMapFileLimit); }

// An XML document with the source text kept for line numbers.
struct Document {
    std::string source;
    std::string name;
    pugi::xml_document xml;

    size_t lineOf(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        size_t end = std::min(static_cast<size_t>(offset), source.size());
        size_t line = 1;
        for (size_t i = 0; i < end; ++i) line += source[i] == '\n';
        return line;
    }

    void load(std::string_view text) {
        source.assign(text);
        // load_buffer parses a copy of its own, so source stays unmodified. Fixing the encoding to
        // UTF-8 avoids a conversion, which keeps pugixml's offsets usable as byte positions in
        // source.
        pugi::xml_parse_result parsed = xml.load_buffer(source.data(), source.size(), pugi::parse_default,
                                                       pugi::encoding_utf8);
        if (!parsed) {
            throw MapError(name + ": line " + std::to_string(lineOf(parsed.offset)) + ": malformed XML (" +
                           parsed.description() + ")");
        }
    }

    // Never returns, which is why callers can dereference an optional right after the check that
    // calls this.
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) const {
        throw MapError(name + ": line " + std::to_string(lineOf(node.offset_debug())) + ": " + what);
    }
};

// An object's attributes, properties and point lists, merged from its template and itself.
struct ObjectDescription {
    std::map<std::string, std::string> attributes;
    // A list rather than a map: template properties come first and the instance's follow, and
    // duplicates are settled when readObject writes them out in order.
    std::vector<std::pair<std::string, std::string>> properties;
    // Unset means there is no such element. An element without a points attribute gives an empty
    // string instead, which readPoints refuses.
    std::optional<std::string> polyline;
    std::optional<std::string> polygon;
    pugi::xml_node polylineNode;
    pugi::xml_node polygonNode;
};

// Converts one document. It holds a reference to that Document, which must outlive it, and keeps
// the parsed templates for its own lifetime.
class Reader {
public:
    Reader(Document& document, float contentScaleFactor, std::string baseDirectory)
        : doc_(document), scale_(contentScaleFactor), baseDirectory_(std::move(baseDirectory)) {}

    TMXMapInfo read() {
        // Written as a negated comparison so that NaN is refused too; every object coordinate is
        // later divided by this value.
        if (!(scale_ > 0) || !std::isfinite(scale_)) {
            throw MapError(doc_.name + ": the content scale factor must be positive");
        }
        pugi::xml_node map = doc_.xml.document_element();
        if (!map) throw MapError(doc_.name + ": no root element");
        if (std::string_view(map.name()) != "map") {
            doc_.fail(map, "the root element is <" + std::string(map.name()) + ">, not <map>");
        }
        TMXMapInfo info;
        info.width = positiveInt(doc_, map, "width");
        info.height = positiveInt(doc_, map, "height");
        info.tileWidth = positiveInt(doc_, map, "tilewidth");
        info.tileHeight = positiveInt(doc_, map, "tileheight");
        info.contentScaleFactor = scale_;
        info.orientation = map.attribute("orientation") ? map.attribute("orientation").value() : "orthogonal";
        // These three members must be set before readLayers runs: readGroup multiplies by the tile
        // sizes and readObject flips y against the map height. The product is formed in double
        // because two factors of up to 1e6 each can exceed the range of int.
        mapHeightPixels_ = static_cast<double>(info.height) * info.tileHeight;
        tileWidth_ = info.tileWidth;
        tileHeight_ = info.tileHeight;
        readProperties(doc_, map.child("properties"), info.properties);
        readLayers(map, 0, 0, 0, info);
        return info;
    }

private:
    // The attribute is required, unlike those read through number(). Text such as "32.0" passes
    // because the value is whole, while "32.5", "0" and "-1" are refused. The upper limit of 1e6
    // keeps the cast to int in range.
    static int positiveInt(const Document& doc, const pugi::xml_node& node, const char* attribute) {
        pugi::xml_attribute a = node.attribute(attribute);
        if (!a) doc.fail(node, "<" + std::string(node.name()) + "> has no " + attribute);
        std::optional<double> v = readNumber(a.value());
        if (!v || *v != std::floor(*v) || *v < 1 || *v > 1e6) {
            doc.fail(node, std::string(attribute) + " must be a positive whole number, not '" + a.value() + "'");
        }
        return static_cast<int>(*v);
    }

    static void readProperties(const Document& doc, const pugi::xml_node& properties, ValueMap& out) {
        std::vector<std::pair<std::string, std::string>> list;
        readPropertyList(doc, properties, list);
        // Assignment by name means the last of several properties with the same name is kept.
        for (auto& [name, value] : list) out[name] = Value(value);
    }

    // Appends to the list in file order and accepts a null node, so callers can pass the result of
    // child("properties") without checking that it exists.
    static void readPropertyList(const Document& doc, const pugi::xml_node& properties,
                                 std::vector<std::pair<std::string, std::string>>& out) {
        if (!properties) return;
        for (pugi::xml_node property : properties.children("property")) {
            pugi::xml_attribute name = property.attribute("name");
            if (!name) doc.fail(property, "a property has no name");
            // Class-typed properties hold nested members rather than one text: nothing to deliver.
            if (std::string_view(property.attribute("type").value()) == "class") continue;
            pugi::xml_attribute value = property.attribute("value");
            // Multi-line strings are written as the element's text instead of a value attribute.
            out.emplace_back(name.value(), value ? value.value() : property.child_value());
        }
    }

    // Walks the children in file order and descends into groups on the spot, so the flattened list
    // keeps the order of the file. The offsets passed down are the sums over the enclosing groups,
    // in pixels.
    void readLayers(const pugi::xml_node& parent, double offsetX, double offsetY, int depth, TMXMapInfo& info) {
        // The map itself is depth 0, so 64 nested groups are accepted and the 65th is refused.
        if (depth > kMaxGroupDepth) doc_.fail(parent, "group layers nested too deeply");
        for (pugi::xml_node child : parent.children()) {
            std::string_view kind = child.name();
            if (kind == "objectgroup") {
                info.objectGroups.push_back(readGroup(child, offsetX, offsetY));
            } else if (kind == "group") {
                readLayers(child, offsetX + number(doc_, child, "offsetx", 0), offsetY + number(doc_, child, "offsety", 0),
                           depth + 1, info);
            }
            // Tile layers (CSV, base64, zlib, gzip or zstd data), image layers and tilesets are not
            // used by the game and are not decoded.
        }
    }

    // The fallback applies only when the attribute is absent; one that is present but empty or
    // unreadable fails the whole map.
    static double number(const Document& doc, const pugi::xml_node& node, const char* attribute, double fallback) {
        pugi::xml_attribute a = node.attribute(attribute);
        if (!a) return fallback;
        std::optional<double> v = readNumber(a.value());
        if (!v) doc.fail(node, std::string(attribute) + " is not a number: '" + a.value() + "'");
        return *v;
    }

    // Whole pixels, dropping the fraction as the game's maps expect; refuses values that do not fit.
    static long long truncated(const Document& doc, const pugi::xml_node& node, const std::string& what,
                               const std::string& text) {
        std::optional<double> v = readNumber(text);
        if (!v) doc.fail(node, what + " is not a number: '" + text + "'");
        // Checked before the cast, because converting a double that does not fit an integer type
        // is undefined. The limit also lets readPoints narrow the result to int.
        if (std::fabs(*v) > 1e9) doc.fail(node, what + " is out of range: '" + text + "'");
        // Rounds toward zero, so 12.7 becomes 12 and -3.9 becomes -3.
        return static_cast<long long>(std::trunc(*v));
    }

    TMXObjectGroup readGroup(const pugi::xml_node& node, double parentOffsetX, double parentOffsetY) {
        // The x and y attributes count tiles while offsetx and offsety count pixels. With 32-pixel
        // tiles, x of 1 and offsetx of 5 under a parent offset of 10 give 47.
        double offsetX = parentOffsetX + number(doc_, node, "x", 0) * tileWidth_ + number(doc_, node, "offsetx", 0);
        double offsetY = parentOffsetY + number(doc_, node, "y", 0) * tileHeight_ + number(doc_, node, "offsety", 0);
        ValueMap properties;
        readProperties(doc_, node.child("properties"), properties);
        ValueVector objects;
        for (pugi::xml_node object : node.children("object")) {
            objects.push_back(Value(readObject(object, offsetX, offsetY)));
        }
        return TMXObjectGroup(node.attribute("name").value(), static_cast<float>(offsetX), static_cast<float>(offsetY),
                              std::move(properties), std::move(objects));
    }

    // Collects raw text without checking numbers, so an instance can override a template's value
    // before either is converted. The document is a parameter because errors must name the file
    // the node came from.
    ObjectDescription describe(const Document& doc, const pugi::xml_node& object) {
        ObjectDescription d;
        for (pugi::xml_attribute a : object.attributes()) d.attributes[a.name()] = a.value();
        readPropertyList(doc, object.child("properties"), d.properties);
        if (pugi::xml_node polyline = object.child("polyline")) {
            d.polyline = polyline.attribute("points").value();
            d.polylineNode = polyline;
        }
        if (pugi::xml_node polygon = object.child("polygon")) {
            d.polygon = polygon.attribute("points").value();
            d.polygonNode = polygon;
        }
        return d;
    }

    // The instance's own settings laid over its template's.
    ObjectDescription describeWithTemplate(const pugi::xml_node& object) {
        ObjectDescription own = describe(doc_, object);
        auto templateName = own.attributes.find("template");
        // An object without a template is complete as it stands.
        if (templateName == own.attributes.end()) return own;
        const Document& tx = loadTemplate(object, templateName->second);
        pugi::xml_node base = tx.xml.document_element().child("object");
        if (!base) doc_.fail(object, "template '" + templateName->second + "' holds no object");
        // The template's object is read with describe, so a template attribute on it is not
        // followed and templates do not chain.
        ObjectDescription merged = describe(tx, base);
        // Only attributes the instance actually writes replace the template's, so one that gives
        // just x and y keeps the template's width and height.
        for (auto& [key, value] : own.attributes) merged.attributes[key] = value;
        for (auto& property : own.properties) merged.properties.push_back(property);  // later wins
        if (own.polyline) {
            // Text and node are replaced together, since the node is what errors about these
            // points refer to.
            merged.polyline = own.polyline;
            merged.polylineNode = own.polylineNode;
        }
        if (own.polygon) {
            merged.polygon = own.polygon;
            merged.polygonNode = own.polygonNode;
        }
        return merged;
    }

    // Templates come from beside the map only (its folder or below): a map from elsewhere must not
    // make the game read /dev/zero, a FIFO or a file of the player's.
    static bool isBesideTheMap(const std::string& file) {
        if (file.empty() || file[0] == '/') return false;
        std::size_t start = 0;
        while (start <= file.size()) {
            // When no slash is left, the segment runs to the end of the text; start then becomes
            // size + 1, which ends the loop.
            const std::size_t slash = std::min(file.find('/', start), file.size());
            if (file.compare(start, slash - start, "..") == 0 && slash - start == 2) return false;
            start = slash + 1;
        }
        return true;
    }

    // Parses each template file once per Reader and returns the stored Document afterwards.
    // Failures throw before the emplace, so only templates that loaded completely are kept.
    const Document& loadTemplate(const pugi::xml_node& object, const std::string& file) {
        if (!isBesideTheMap(file)) doc_.fail(object, "template '" + file + "' is not in the map's folder");
        // Plain concatenation, so a non-empty base directory must end with a slash.
        std::string path = baseDirectory_ + file;
        auto found = templates_.find(path);
        if (found != templates_.end()) return *found->second;
        auto tx = std::make_unique<Document>();
        tx->name = path;
        std::string text;
        if (!readMapFile(path, text)) doc_.fail(object, "cannot open template '" + file + "'");
        tx->load(text);
        pugi::xml_node root = tx->xml.document_element();
        if (std::string_view(root.name()) != "template") {
            throw MapError(path + ": the root element is <" + std::string(root.name()) + ">, not <template>");
        }
        // The map owns each Document through a unique_ptr, so the returned reference and the nodes
        // copied into an ObjectDescription stay valid as more templates are added.
        return *templates_.emplace(path, std::move(tx)).first->second;
    }

    // Splits the text at whitespace and each piece at its first comma: "0,0 32,-16" gives the
    // points (0, 0) and (32, -16). The values are neither scaled nor flipped.
    ValueVector readPoints(const pugi::xml_node& node, const std::string& text) {
        ValueVector points;
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (i >= text.size()) break;
            size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
            std::string pair = text.substr(i, end - i);
            size_t comma = pair.find(',');
            if (comma == std::string::npos) doc_.fail(node, "point '" + pair + "' is not of the form x,y");
            long long x = truncated(doc_, node, "point x", pair.substr(0, comma));
            long long y = truncated(doc_, node, "point y", pair.substr(comma + 1));
            ValueMap point;
            point["x"] = Value(static_cast<int>(x));
            point["y"] = Value(static_cast<int>(y));
            points.push_back(Value(std::move(point)));
            i = end;
        }
        if (points.empty()) doc_.fail(node, "a point list is empty");
        return points;
    }

    // Works on the merged description, so defaults such as a size of 0 apply only when neither the
    // instance nor its template gives a value.
    ValueMap readObject(const pugi::xml_node& node, double offsetX, double offsetY) {
        ObjectDescription d = describeWithTemplate(node);
        auto attribute = [&](const char* key) -> const std::string* {
            auto it = d.attributes.find(key);
            return it == d.attributes.end() ? nullptr : &it->second;
        };
        auto whole = [&](const char* key) -> long long {
            const std::string* text = attribute(key);
            return text ? truncated(doc_, node, key, *text) : 0;
        };
        long long x = whole("x");
        long long y = whole("y");
        long long width = whole("width");
        long long height = whole("height");
        if (width < 0 || height < 0) doc_.fail(node, "an object has a negative size");

        ValueMap object;
        const std::string* name = attribute("name");
        const std::string* type = attribute("type");
        // The fallback depends on presence, not content: an empty type attribute still wins over
        // class.
        if (!type) type = attribute("class");
        object["name"] = Value(name ? *name : std::string());
        object["type"] = Value(type ? *type : std::string());
        object["x"] = Value(static_cast<float>((static_cast<double>(x) + offsetX) / scale_));
        // Tiled measures y down from the top to the object's upper edge, so subtracting the height
        // as well gives the lower edge measured from the bottom. A map 320 pixels high with y 64,
        // height 32, no offset and scale 2 gives (320 - 64 - 32) / 2 = 112.
        object["y"] = Value(static_cast<float>(
            (mapHeightPixels_ - static_cast<double>(y) - offsetY - static_cast<double>(height)) / scale_));
        object["width"] = Value(static_cast<float>(static_cast<double>(width) / scale_));
        object["height"] = Value(static_cast<float>(static_cast<double>(height) / scale_));
        if (const std::string* rotation = attribute("rotation")) {
            // The parsed number only validates the text; the text itself is what gets stored.
            if (!readNumber(*rotation)) doc_.fail(node, "rotation is not a number: '" + *rotation + "'");
            object["rotation"] = Value(*rotation);
        }
        // Runs after the built-in keys, so a property may replace them, and before the point
        // lists, so real points replace a property of the same name.
        for (auto& [key, value] : d.properties) object[key] = Value(value);
        // Point lists stay relative to the object: its own x and y already carry the group offset.
        if (d.polyline) object["polylinePoints"] = Value(readPoints(d.polylineNode, *d.polyline));
        if (d.polygon) object["points"] = Value(readPoints(d.polygonNode, *d.polygon));
        return object;
    }

    Document& doc_;
    float scale_;
    std::string baseDirectory_;
    double mapHeightPixels_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    // Keyed by the base directory joined with the file name.
    std::map<std::string, std::unique_ptr<Document>> templates_;
};

}  // namespace

ReadResult<TMXMapInfo> TMXReader::parse(std::string_view xml, const std::string& nameForErrors,
                                        float contentScaleFactor, const std::string& baseDirectory) {
    // Catching std::exception also turns library errors, such as a failed allocation, into a
    // failed result.
    try {
        Document doc;
        doc.name = nameForErrors;
        doc.load(xml);
        Reader reader(doc, contentScaleFactor, baseDirectory);
        return ReadResult<TMXMapInfo>::success(reader.read());
    } catch (const std::exception& e) {
        return ReadResult<TMXMapInfo>::failure(e.what());
    }
}

ReadResult<TMXMapInfo> TMXReader::readFile(const std::string& path, float contentScaleFactor) {
    std::string text;
    if (!readMapFile(path, text)) return ReadResult<TMXMapInfo>::failure(path + ": cannot open the file");
    // The map's own folder becomes the base for its templates, and its path is the name used in
    // errors.
    return parse(text, path, contentScaleFactor, directoryOf(path));
}

}  // namespace engine
