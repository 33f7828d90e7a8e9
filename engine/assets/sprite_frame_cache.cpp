// Property-list sprite sheets into sprite frames.
#include "engine/assets/sprite_frame_cache.h"

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/assets/plist_reader.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"
#include "engine/render/asset_files.h"
#include "engine/render/display_scale.h"

namespace engine {

namespace {

// Reads the numbers of a "{a,b}" or "{{a,b},{c,d}}" text: every number must sit between braces
// and commas, and the braces must balance.
bool parseNumbers(const std::string& text, std::vector<float>& numbers, bool nested) {
    numbers.clear();
    // maxDepth records the deepest nesting seen, which tells "{{1,2},{3,4}}" from "{1,2,3,4}":
    // both hold four numbers, but only the first reaches depth 2 and passes as a rectangle.
    int depth = 0, maxDepth = 0;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipSpace();
    while (i < text.size()) {
        char c = text[i];
        if (c == '{') {
            maxDepth = std::max(maxDepth, ++depth);
            ++i;
        } else if (c == '}') {
            if (--depth < 0) return false;
            ++i;
        } else if (c == ',') {
            ++i;
        } else if (c == ' ' || c == '\t') {
            ++i;
        } else {
            if (depth == 0) return false;
            const char* start = text.c_str() + i;
            char* end = nullptr;
            // strtof sets errno on a range error but does not clear it on success, so a value left
            // from earlier would reject a good number.
            errno = 0;
            float v = std::strtof(start, &end);
            // end equal to start means no number begins here, as with a letter. ERANGE covers
            // values too large or too small for a float, and isfinite refuses the words inf and
            // nan, which strtof accepts.
            if (end == start || errno == ERANGE || !std::isfinite(v)) return false;
            numbers.push_back(v);
            i += static_cast<size_t>(end - start);
        }
    }
    if (depth != 0) return false;
    return nested ? numbers.size() == 4 && maxDepth == 2 : numbers.size() == 2 && maxDepth == 1;
}

// The result points into the map, so it is good only while that entry lives; null means the key is
// absent.
const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

struct FrameData {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// One frame entry of any supported format, in pixels. Returns an error text or "".
std::string readFrame(const std::string& name, const Value& entry, int format, FrameData& out) {
    if (entry.getType() != Value::Type::Map) return "frame \"" + name + "\" is not a dictionary";
    const ValueMap& f = entry.asValueMap();
    out.name = name;
    auto needString = [&](const char* key, std::string& s) -> std::string {
        const Value* v = find(f, key);
        if (!v || v->getType() != Value::Type::String)
            return "frame \"" + name + "\" lacks the text entry \"" + key + "\"";
        s = v->asString();
        return {};
    };
    auto flag = [&](const char* key) {
        const Value* v = find(f, key);
        return v && v->asBool();
    };
    std::string s, error;
    // Format 0 keeps each number in its own entry. All four are proved present first, because the
    // rectangle is then built by dereferencing find without a test.
    if (format == 0) {
        for (const char* key : {"x", "y", "width", "height"})
            if (!find(f, key)) return "frame \"" + name + "\" lacks \"" + key + "\"";
        out.rect = Rect(find(f, "x")->asFloat(), find(f, "y")->asFloat(), find(f, "width")->asFloat(),
                        find(f, "height")->asFloat());
        const Value* ox = find(f, "offsetX");
        const Value* oy = find(f, "offsetY");
        out.offset = Vec2(ox ? ox->asFloat() : 0.0f, oy ? oy->asFloat() : 0.0f);
        const Value* ow = find(f, "originalWidth");
        const Value* oh = find(f, "originalHeight");
        // A missing original size falls back to the frame's own. The sign is dropped, so -32
        // counts as 32 and does not trip the negative-size check at the end.
        out.originalSize = Size(ow ? std::fabs(ow->asFloat()) : out.rect.size.width,
                                oh ? std::fabs(oh->asFloat()) : out.rect.size.height);
    } else if (format == 1 || format == 2) {
        if (!(error = needString("frame", s)).empty()) return error;
        if (!SpriteFrameCache::parseRect(s, out.rect)) return "frame \"" + name + "\" has a malformed frame \"" + s + "\"";
        // A rotated entry is honoured in format 2 only; in format 1 it is ignored.
        out.rotated = format == 2 && flag("rotated");
        if (!(error = needString("offset", s)).empty()) return error;
        if (!SpriteFrameCache::parseVec2(s, out.offset)) return "frame \"" + name + "\" has a malformed offset \"" + s + "\"";
        if (!(error = needString("sourceSize", s)).empty()) return error;
        if (!SpriteFrameCache::parseSize(s, out.originalSize))
            return "frame \"" + name + "\" has a malformed sourceSize \"" + s + "\"";
    } else {
        Size spriteSize;
        Vec2 origin;
        if (!(error = needString("textureRect", s)).empty()) return error;
        Rect textureRect;
        if (!SpriteFrameCache::parseRect(s, textureRect))
            return "frame \"" + name + "\" has a malformed textureRect \"" + s + "\"";
        if (!(error = needString("spriteSize", s)).empty()) return error;
        if (!SpriteFrameCache::parseSize(s, spriteSize))
            return "frame \"" + name + "\" has a malformed spriteSize \"" + s + "\"";
        if (!(error = needString("spriteOffset", s)).empty()) return error;
        if (!SpriteFrameCache::parseVec2(s, out.offset))
            return "frame \"" + name + "\" has a malformed spriteOffset \"" + s + "\"";
        if (!(error = needString("spriteSourceSize", s)).empty()) return error;
        if (!SpriteFrameCache::parseSize(s, out.originalSize))
            return "frame \"" + name + "\" has a malformed spriteSourceSize \"" + s + "\"";
        out.rotated = flag("textureRotated");
        // Position comes from textureRect and size from spriteSize; the size inside textureRect
        // has to parse but is not used.
        out.rect = Rect(textureRect.origin, spriteSize);
    }
    if (out.rect.size.width < 0 || out.rect.size.height < 0 || out.originalSize.width < 0 ||
        out.originalSize.height < 0)
        return "frame \"" + name + "\" has a negative size";
    // This covers the left and top edges; the right and bottom depend on the texture's size and
    // are tested by the caller.
    if (out.rect.origin.x < 0 || out.rect.origin.y < 0) return "frame \"" + name + "\" lies outside the texture";
    return {};
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

// Success from parseNumbers guarantees exactly two numbers, so the indexing is in range. On
// failure out keeps its old value.
bool SpriteFrameCache::parseVec2(const std::string& text, Vec2& out) {
    std::vector<float> n;
    if (!parseNumbers(text, n, false)) return false;
    out = Vec2(n[0], n[1]);
    return true;
}

bool SpriteFrameCache::parseSize(const std::string& text, Size& out) {
    std::vector<float> n;
    if (!parseNumbers(text, n, false)) return false;
    out = Size(n[0], n[1]);
    return true;
}

// Passing true demands the nested form with four numbers, so "{{2,4},{30,40}}" is read as 2, 4,
// 30, 40 in that order.
bool SpriteFrameCache::parseRect(const std::string& text, Rect& out) {
    std::vector<float> n;
    if (!parseNumbers(text, n, true)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return loadSheet(plist, nullptr, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return loadSheet(plist, &textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // loadSheet takes a null texture as a request to find one itself, so a null from the caller is
    // stopped here; otherwise another image would be loaded without a word.
    if (!texture) {
        ENGINE_LOG_ERROR("%s: no texture given for the sheet", plist.c_str());
        return false;
    }
    return loadSheet(plist, nullptr, texture);
}

// Resolves the path, skips a known sheet, checks the plist, settles the texture, adds the frames
// and last records their names. At most one of textureFile and texture is non-null; with both null
// the image name is derived from the sheet. Each failure returns before sheets_ is written, so the
// same sheet can be tried again.
bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string* textureFile, Texture2D* texture) {
    std::string path = resolveAssetPath(plist);
    if (path.empty()) {
        ENGINE_LOG_ERROR("%s: sprite sheet not found", plist.c_str());
        return false;
    }
    // The resolved path is the key, so two spellings that resolve alike count as one sheet. The
    // texture arguments are not looked at in this case.
    if (sheets_.count(path)) return true;
    auto sheet = PlistReader::readDictionaryFromFile(path);
    if (!sheet.ok()) {
        ENGINE_LOG_ERROR("%s", sheet.error().c_str());
        return false;
    }
    // Check the sheet's shape before loading its texture, so the error says what is wrong with it.
    const Value* frames = find(sheet.value(), "frames");
    if (!frames || frames->getType() != Value::Type::Map) {
        ENGINE_LOG_ERROR("%s: no \"frames\" dictionary", path.c_str());
        return false;
    }
    if (!texture) {
        std::string textureName;
        if (textureFile) {
            textureName = *textureFile;
        } else {
            const Value* metadata = find(sheet.value(), "metadata");
            if (metadata && metadata->getType() == Value::Type::Map) {
                const ValueMap& m = metadata->asValueMap();
                const Value* name = find(m, "textureFileName");
                if (!name || name->asString().empty()) name = find(m, "realTextureFileName");
                if (name && !name->asString().empty()) textureName = directoryOf(path) + name->asString();
            }
            // With no usable name in the metadata the extension is swapped, so "ui/hero.plist"
            // leads to "ui/hero.png".
            if (textureName.empty()) {
                size_t dot = path.find_last_of('.');
                textureName = (dot == std::string::npos ? path : path.substr(0, dot)) + ".png";
            }
        }
        texture = TextureCache::getInstance()->addImage(textureName);
        if (!texture) {
            ENGINE_LOG_ERROR("%s: cannot load the sheet's texture %s", path.c_str(), textureName.c_str());
            return false;
        }
    }
    if (!addSpriteFramesWithDictionary(sheet.value(), texture, path)) return false;
    // operator[] creates the entry even when the sheet has no frames, so an empty sheet also
    // counts as loaded.
    std::vector<std::string>& names = sheets_[path];
    for (const auto& [name, value] : frames->asValueMap()) {
        (void)value;
        names.push_back(name);
    }
    return true;
}

// Works in two passes: the first reads and checks the frames into parsed and returns at the first
// problem, and the second fills frames_. Merging them would let a bad sheet leave part of its
// frames behind. sheets_ is not touched here; loadSheet is what ties the names to a file.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture,
                                                     const std::string& nameForErrors) {
    auto fail = [&](const std::string& problem) {
        ENGINE_LOG_ERROR("%s: %s", nameForErrors.c_str(), problem.c_str());
        return false;
    };
    if (!texture) return fail("no texture for the sheet");
    const Value* frames = find(sheet, "frames");
    if (!frames || frames->getType() != Value::Type::Map) return fail("no \"frames\" dictionary");
    int format = 0;
    if (const Value* metadata = find(sheet, "metadata")) {
        if (metadata->getType() != Value::Type::Map) return fail("\"metadata\" is not a dictionary");
        if (const Value* f = find(metadata->asValueMap(), "format")) format = f->asInt();
    }
    if (format < 0 || format > 3) return fail("unsupported sheet format " + std::to_string(format));

    const float scale = getContentScaleFactor();
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    std::vector<FrameData> parsed;
    for (const auto& [name, entry] : frames->asValueMap()) {
        FrameData data;
        std::string error = readFrame(name, entry, format, data);
        if (!error.empty()) return fail(error);
        // The stored pixels of a rotated frame are height x width.
        float w = data.rotated ? data.rect.size.height : data.rect.size.width;
        float h = data.rotated ? data.rect.size.width : data.rect.size.height;
        // A 64x32 frame rotated at x 100 takes 32 pixels across and ends at 132, which fits a
        // texture 132 wide; unrotated it would end at 164 and be refused. The half pixel tolerates
        // small fractions in the coordinates.
        if (data.rect.origin.x + w > texW + 0.5f || data.rect.origin.y + h > texH + 0.5f)
            return fail("frame \"" + name + "\" lies outside the " + std::to_string(int(texW)) + "x" +
                        std::to_string(int(texH)) + " texture");
        parsed.push_back(std::move(data));
    }
    for (const FrameData& d : parsed) {
        // At scale 2 a 64x32 pixel frame at 10,20 becomes 32x16 at 5,10. A frame already stored
        // under the same name is replaced.
        Rect rect(d.rect.origin / scale, d.rect.size / scale);
        frames_[d.name] = SpriteFrame::createWithTexture(texture, rect, d.rotated, d.offset / scale, d.originalSize / scale);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNames() const {
    std::vector<std::string> names;
    names.reserve(frames_.size());
    for (const auto& entry : frames_) names.push_back(entry.first);
    // The hash map's order is unspecified; sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns a plain pointer out of the cache's own reference, so a caller that keeps it beyond a
// removal must hold a reference itself. hasSpriteFrame asks the same question without the warning.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        ENGINE_LOG_WARN("sprite frame cache: no frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string path = resolveAssetPath(plist);
    // When the file no longer resolves, the given text is tried as the key, so a full path still
    // finds a sheet whose file has gone.
    auto it = sheets_.find(path.empty() ? plist : path);
    if (it == sheets_.end()) return;
    for (const std::string& name : it->second) frames_.erase(name);
    sheets_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Both maps must be emptied together: a path left in sheets_ would make loadSheet report success
// without bringing its frames back.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

// Builds the key as removeSpriteFramesFromFile does, so the two agree on which sheet is meant.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string path = resolveAssetPath(plist);
    return sheets_.count(path.empty() ? plist : path) > 0;
}

}  // namespace engine
