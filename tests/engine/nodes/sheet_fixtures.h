// Writes small sprite sheets (PNG + property list) into a scratch folder for the node tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/sprite_frame_cache.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/log.h"
#include "engine/render/display_scale.h"
#include "engine/render/image.h"

namespace sheet_fixtures {

// One folder per test process: CTest runs the cases of a program in parallel processes.
inline std::string scratchDir(const std::string& name) {
    std::string dir = std::string(PELMORA_BINARY_DIR) + "/test_scratch/" + name + "_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// A format 2 frame entry.
inline std::string frame2(const std::string& name, const std::string& frame, bool rotated,
                          const std::string& offset, const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>" + sourceSize + "</string></dict>";
}

inline std::string sheet(const std::string& frames, int format, const std::string& texture) {
    return plist("<dict><key>frames</key><dict>" + frames + "</dict><key>metadata</key><dict><key>format</key><integer>" +
                 std::to_string(format) + "</integer><key>textureFileName</key><string>" + texture +
                 "</string></dict></dict>");
}

// A 32x16 sheet: left 16x16 red, right 16x16 split green (top 8 rows) over blue.
inline engine::Image sheetImage() {
    engine::Image img(32, 16, {255, 0, 0, 255});
    img.fillRect(16, 0, 16, 8, {0, 255, 0, 255});
    img.fillRect(16, 8, 16, 8, {0, 0, 255, 255});
    return img;
}

// A node test over files of its own: a scratch folder, the log gathered into log_, and the sheets
// and textures it loaded forgotten again afterwards.
class FilesTest : public ::testing::Test {
protected:
    void openScratch(const std::string& name) {
        engine::setContentScaleFactor(1.0f);
        dir_ = scratchDir(name);
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { log_ += line + "\n"; });
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::setContentScaleFactor(1.0f);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Writes `text` as `name` in the folder; its full path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = dir_ + "/" + name;
        writeText(path, text);
        return path;
    }

    engine::AutoreleasePool pool_;
    std::string dir_;
    std::string log_;
};

}  // namespace sheet_fixtures
