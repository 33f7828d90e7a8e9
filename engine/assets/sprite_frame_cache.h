// SpriteFrameCache: the frames of property-list sprite sheets, looked up by frame name. Reads the
// sheet formats 0 to 3 (2 and 3 carry rotation and trimming); a malformed sheet adds no frame at all
// and logs one line naming the file and the problem.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/base/value.h"
#include "engine/nodes/sprite_frame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads the sheet's frames; its texture is the sheet's metadata textureFileName (next to the
    // plist), or the plist's name with ".png". Loading the same sheet again does nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture named by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Frames from a sheet already read (`nameForErrors` heads any error line).
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& nameForErrors);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr (and a warning naming the frame) when no sheet holds it.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) > 0; }

    // Drops the frames a sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    size_t getSpriteFrameCount() const { return frames_.size(); }
    // Every cached frame name, sorted (tools and reports that look a shown frame up by content).
    std::vector<std::string> getSpriteFrameNames() const;

    // "{x,y}", "{w,h}" and "{{x,y},{w,h}}" as sheets write them; false on anything else.
    static bool parseVec2(const std::string& text, Vec2& out);
    static bool parseSize(const std::string& text, Size& out);
    static bool parseRect(const std::string& text, Rect& out);

private:
    SpriteFrameCache() = default;
    bool loadSheet(const std::string& plist, const std::string* textureFile, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Sheet full path -> the frame names it added.
    std::unordered_map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace engine
